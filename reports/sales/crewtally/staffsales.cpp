/*
 * Turns transaction lines into the staff sales grid. Run reads the whole period with one grouped
 * query, collects the days by cashier in a hash, then writes a block for each picked cashier in
 * the order of the pick. Day sums add up to the cashier's and those to m_overall, which is
 * complete once Run has returned. Grid and query are held by reference and must outlive the
 * object.
 */
#include "reports/sales/crewtally/staffsales.h"

#include "core/formats.h"
#include "platform/db/dbquery.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>

namespace {

// The three blanks skip the name and date columns, so the sums land under the "DISCOUNTS:",
// "COST:" and "SOLD:" headers.
QStringList sumCells(const QString &label, const StaffSalesSums &sums)
{
    return {label, QString(), QString(), QString(), Formats::fixed2(sums.discount), Formats::fixed2(sums.cost),
            Formats::fixed2(sums.sold)};
}

StaffSalesSums &operator+=(StaffSalesSums &sum, const StaffSalesSums &more)
{
    sum.discount += more.discount;
    sum.cost += more.cost;
    sum.sold += more.sold;
    return sum;
}

} // namespace

StaffSales::StaffSales(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query)
    : m_grid(grid), m_runQuery(std::move(runQuery)), m_query(query)
{
}

// Compares whole texts, so these must stay equal to the labels Run writes. Day rows start with a
// number and spacer rows are empty, so neither matches.
bool StaffSales::IsBoldRow(const QString &firstCell)
{
    return firstCell == QLatin1String("ID:") || firstCell == QLatin1String("TOTALS:")
        || firstCell == QLatin1String("OVERALL TOTALS:");
}

// Both end dates count. The inner join leaves out lines whose cashier has no STAFF row. Run does
// not sort, so it relies on the date order given here.
QString StaffSales::Sql()
{
    // One row per cashier and day of every cashier, read once for all picked; the names beside
    // the group through MIN().
    return QStringLiteral(
        "SELECT T.CASHIER, T.DATE, MIN(S.SURNAME) AS SURNAME, MIN(S.FIRST_NAME) AS FIRST_NAME, "
        "SUM(T.DISCOUNT) AS TOTAL_DISCOUNT, SUM(T.TOTAL_PRICE) AS TOTAL_SOLD, SUM(T.COST_PRICE) AS TOTAL_COST "
        "FROM TRANSACTIONS T JOIN STAFF S ON S.ID = T.CASHIER "
        "WHERE T.DATE >= :START AND T.DATE <= :END "
        "GROUP BY T.CASHIER, T.DATE ORDER BY T.CASHIER, T.DATE");
}

void StaffSales::InitReportGrid()
{
    m_grid.setColCount(Columns);
    m_grid.setRowCount(1);
    // Wipes the one row that is left from an earlier run.
    m_grid.clearCells();
    for (int column = 0; column < Columns; ++column)
        m_grid.setColumnWidth(column, 90);
    m_grid.setColumnWidth(0, 120);  // room for "OVERALL TOTALS:" in bold
}

void StaffSales::Run(const QList<int> &staffIds, const QDate &start, const QDate &end)
{
    InitReportGrid();
    // Starts from zero again, so a second Run on the same object does not add to the first.
    m_overall = {};
    struct Day
    {
        QStringList cells;
        StaffSalesSums sums;
    };
    QHash<qint64, QList<Day>> days;
    m_runQuery(Sql(), {{QStringLiteral("START"), start}, {QStringLiteral("END"), end}}, m_query);
    // The loop reads before its first next(), so it counts on the runner leaving the query on the
    // first row.
    for (; !m_query.eof(); m_query.next()) {
        // The values follow the field order of StaffSalesSums, discount, cost, sold, which differs
        // from the order in the SQL.
        const StaffSalesSums sums{m_query.money(QStringLiteral("TOTAL_DISCOUNT")), m_query.money(QStringLiteral("TOTAL_COST")),
                                  m_query.money(QStringLiteral("TOTAL_SOLD"))};
        // The day's ID cell is the cashier's staff ID.
        days[m_query.integer(QStringLiteral("CASHIER"))].append(
            {{QString::number(m_query.integer(QStringLiteral("CASHIER"))), m_query.text(QStringLiteral("SURNAME")),
              m_query.text(QStringLiteral("FIRST_NAME")),
              QLocale().toString(m_query.date(QStringLiteral("DATE")), QLocale::ShortFormat),
              Formats::fixed2(sums.discount), Formats::fixed2(sums.cost), Formats::fixed2(sums.sold)},
             sums});
    }
    ReportGridCursor cursor(m_grid);
    for (int staffId : staffIds) {
        // A cashier without lines gives an empty list and is skipped before the header, leaving no
        // trace in the grid.
        const QList<Day> cashierDays = days.value(staffId);
        if (cashierDays.isEmpty())
            continue;
        cursor.write({QStringLiteral("ID:"), QStringLiteral("SURNAME:"), QStringLiteral("FIRST NAME:"), QStringLiteral("DATE:"),
                      QStringLiteral("DISCOUNTS:"), QStringLiteral("COST:"), QStringLiteral("SOLD:")});
        cursor.moveDown();
        StaffSalesSums cashier;
        for (const Day &day : cashierDays) {
            cursor.write(day.cells);
            cashier += day.sums;
            cursor.moveDown();
        }
        cursor.write(sumCells(QStringLiteral("TOTALS:"), cashier));
        m_overall += cashier;
        // Leaves two empty rows. With two days starting at row 0 the header is row 0, the days 1
        // and 2, the totals 3, and the next block starts at row 6.
        cursor.moveDown(3);
        // Lets pending events through after each cashier, so the window can repaint during a long
        // run.
        QCoreApplication::processEvents();
    }
    // Written even when no picked cashier had lines; it is then row 0 with zero sums.
    cursor.write(sumCells(QStringLiteral("OVERALL TOTALS:"), m_overall));
}
