/*
 * Turns ticked VAT rates into the sections of the report grid and the overall totals.
 * LoadVatRateList builds the text entries for the check list, and Run parses the rate back out of
 * them, queries the transactions once per distinct rate and writes each section through writeRow.
 * Day figures add up into the rate's sums and those into m_totals. Both queries share m_query, so
 * one result must be read to its end before the next is started. The grid and the query are held
 * by reference and must outlive the object.
 */
#include "reports/sales/taxtally/vatsales.h"

#include "core/nameid.h"
#include "platform/db/dbquery.h"
#include "core/formats.h"
#include "reports/shell/reportformats.h"

#include <QLocale>

namespace {

// A line counts under a rate when its stored rate lies within half a hundredth of it (19.999
// is 20.00, as the list shows it).
constexpr double RateTolerance = 0.005;

// A field added to VatSalesTotals has to be added here too, or its totals stay at zero.
VatSalesTotals &operator+=(VatSalesTotals &sum, const VatSalesTotals &row)
{
    sum.vatPaid += row.vatPaid;
    sum.gross += row.gross;
    sum.cost += row.cost;
    sum.discount += row.discount;
    sum.net += row.net;
    return sum;
}

} // namespace

VatSales::VatSales(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query)
    : m_grid(grid), m_runQuery(std::move(runQuery)), m_query(query)
{
}

QStringList VatSales::LoadVatRateList()
{
    // The subquery keeps the lowest ID of each name. Two NULL names never compare equal in SQL, so
    // the IS NULL pair is what folds unnamed rows into one entry. NULLS FIRST is spelled out
    // because PostgreSQL and SQLite place NULLs differently by default.
    m_runQuery(QStringLiteral("SELECT P.ID, P.RATE FROM PARAMETERS P WHERE P.TYPE = :TYPE AND P.ID = "
                              "(SELECT MIN(Q.ID) FROM PARAMETERS Q WHERE Q.TYPE = :SAME_TYPE "
                              "AND (Q.NAME = P.NAME OR (Q.NAME IS NULL AND P.NAME IS NULL))) "
                              "ORDER BY P.NAME NULLS FIRST, P.ID"),
               {{QStringLiteral("TYPE"), QStringLiteral("VAT")}, {QStringLiteral("SAME_TYPE"), QStringLiteral("VAT")}},
               m_query);
    QStringList entries;
    for (; !m_query.eof(); m_query.next())
        entries << NameIdItem::format(Formats::fixed2(m_query.number(QStringLiteral("RATE"))), m_query.text(QStringLiteral("ID")));
    return entries;
}

void VatSales::InitReportGrid()
{
    m_grid.clearCells();
    m_grid.setColCount(Columns);
    m_grid.setRowCount(1);
    for (int column = 0; column < Columns; ++column)
        m_grid.setColumnWidth(column, 90);
    // Room for "OVERALL TOTALS:" and "GROSS SALES:" in bold.
    m_grid.setColumnWidth(0, 125);
    m_grid.setColumnWidth(3, 105);
}

// Grows the grid when the row lies beyond its end, so rows that Run skips over come out blank.
// Columns 7 to 10 are left empty.
void VatSales::writeRow(int row, const QString &label, const QString &date, const VatSalesTotals &figures)
{
    if (m_grid.rowCount() <= row)
        m_grid.setRowCount(row + 1);
    m_grid.setCell(0, row, label);
    m_grid.setCell(1, row, date);
    m_grid.setCell(2, row, Formats::fixed2(figures.vatPaid));
    m_grid.setCell(3, row, Formats::fixed2(figures.gross));
    m_grid.setCell(4, row, Formats::fixed2(figures.cost));
    m_grid.setCell(5, row, Formats::fixed2(figures.discount));
    m_grid.setCell(6, row, Formats::fixed2(figures.net));
}

void VatSales::Run(const QStringList &tickedEntries, const QDate &start, const QDate &end, int salesPercent)
{
    InitReportGrid();
    // Starting from zero keeps a second run on the same object from adding to the first.
    m_totals = VatSalesTotals();
    QStringList rates;
    for (const QString &entry : tickedEntries) {
        // Duplicates are judged by the rate text alone: "20.00=40" and "20.00=44" both give
        // "20.00". Querying it twice would count the same lines twice in the overall totals.
        const QString rate = NameIdItem::parse(entry).name;
        if (!rates.contains(rate))
            rates << rate;
    }

    int row = 0;
    for (const QString &rateText : rates) {
        const double rate = rateText.toDouble();
        // The upper bound is exclusive: 20.00 covers 19.995 up to but not including 20.005, so
        // neighbouring rates a hundredth apart do not share a line.
        m_runQuery(QStringLiteral("SELECT DATE, SUM(QUANTITY) AS TOTAL_QTY, SUM(DISCOUNT) AS TOTAL_DISCOUNT, "
                                  "SUM(TOTAL_PRICE) AS TOTAL_SOLD, SUM(COST_PRICE) AS TOTAL_COST FROM TRANSACTIONS "
                                  "WHERE VAT_RATE >= :LOW_RATE AND VAT_RATE < :HIGH_RATE "
                                  "AND DATE >= :START_DATE AND DATE <= :END_DATE GROUP BY DATE ORDER BY DATE"),
                   {{QStringLiteral("LOW_RATE"), rate - RateTolerance},
                    {QStringLiteral("HIGH_RATE"), rate + RateTolerance},
                    {QStringLiteral("START_DATE"), start},
                    {QStringLiteral("END_DATE"), end}},
                   m_query);
        // A rate without sales gets no header and no totals, and row stays where it is for the
        // next rate.
        if (m_query.isEmpty())
            continue;
        if (m_grid.rowCount() <= row)
            m_grid.setRowCount(row + 1);
        const QStringList headers = {"VAT RATE:", "DATE:", "VAT PAID:", "GROSS SALES:", "COST:", "DISCOUNT:", "NET SALES:"};
        for (int column = 0; column < headers.size(); ++column)
            m_grid.setCell(column, row, headers[column]);
        ++row;
        VatSalesTotals rateSums;
        for (; !m_query.eof(); m_query.next()) {
            VatSalesTotals day;
            day.gross = m_query.money(QStringLiteral("TOTAL_SOLD")).toDouble();
            day.cost = m_query.money(QStringLiteral("TOTAL_COST")).toDouble();
            day.discount = m_query.money(QStringLiteral("TOTAL_DISCOUNT")).toDouble();
            // Only a day that sold more than it took back is scaled.
            if (day.gross > 0) {
                day.gross = day.gross * salesPercent / 100;
                day.cost = day.cost * salesPercent / 100;
                day.discount = day.discount * salesPercent / 100;
            }
            // Gross includes the VAT, so the net is divided out: 120.00 at 20 % gives 100.00 net
            // and 20.00 VAT. This comes after the scaling, so at 50 % the same day shows 60.00,
            // 50.00 and 10.00. At rate 0 the net equals the gross.
            day.net = rate > 0 ? day.gross / (1 + rate / 100) : day.gross;
            day.vatPaid = day.gross - day.net;
            writeRow(row++, rateText, QLocale().toString(m_query.date(QStringLiteral("DATE")), QLocale::ShortFormat), day);
            rateSums += day;
        }
        writeRow(row++, QStringLiteral("TOTALS:"), QString(), rateSums);
        m_totals += rateSums;
        // Leaves two blank rows. A first section with two days has its header in row 0, days in 1
        // and 2, totals in 3, and the next section starts at row 6.
        row += 2;
    }
    // Written even when no rate had sales; it is then the only row, at row 0.
    writeRow(row, QStringLiteral("OVERALL TOTALS:"), QString(), m_totals);
}
