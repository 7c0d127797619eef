#include "reports/sales/crewtally/staffsales.h"

#include "core/formats.h"
#include "platform/db/dbquery.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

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

bool StaffSales::IsBoldRow(const QString &firstCell)
{
    return firstCell == QLatin1String("ID:") || firstCell == QLatin1String("TOTALS:")
        || firstCell == QLatin1String("OVERALL TOTALS:");
}

QString StaffSales::Sql()
{
    // One row per day of the cashier; the names beside the group through MIN().
    return QStringLiteral(
        "SELECT T.CASHIER, T.DATE, MIN(S.SURNAME) AS SURNAME, MIN(S.FIRST_NAME) AS FIRST_NAME, "
        "SUM(T.DISCOUNT) AS TOTAL_DISCOUNT, SUM(T.TOTAL_PRICE) AS TOTAL_SOLD, SUM(T.COST_PRICE) AS TOTAL_COST "
        "FROM TRANSACTIONS T JOIN STAFF S ON S.ID = T.CASHIER "
        "WHERE T.CASHIER = :CASHIER AND T.DATE >= :START AND T.DATE <= :END "
        "GROUP BY T.CASHIER, T.DATE ORDER BY T.CASHIER, T.DATE");
}

void StaffSales::InitReportGrid()
{
    m_grid.setColCount(Columns);
    m_grid.setRowCount(1);
    m_grid.clearCells();
    for (int column = 0; column < Columns; ++column)
        m_grid.setColumnWidth(column, 90);
    m_grid.setColumnWidth(0, 120);  // room for "OVERALL TOTALS:" in bold
}

void StaffSales::Run(const QList<int> &staffIds, const QDate &start, const QDate &end)
{
    InitReportGrid();
    m_overall = {};
    ReportGridCursor cursor(m_grid);
    for (int staffId : staffIds) {
        m_runQuery(Sql(),
                   {{QStringLiteral("CASHIER"), staffId}, {QStringLiteral("START"), start}, {QStringLiteral("END"), end}},
                   m_query);
        if (m_query.isEmpty())
            continue;
        cursor.write({QStringLiteral("ID:"), QStringLiteral("SURNAME:"), QStringLiteral("FIRST NAME:"), QStringLiteral("DATE:"),
                      QStringLiteral("DISCOUNTS:"), QStringLiteral("COST:"), QStringLiteral("SOLD:")});
        cursor.moveDown();
        StaffSalesSums cashier;
        for (; !m_query.eof(); m_query.next()) {
            const StaffSalesSums day{m_query.money(QStringLiteral("TOTAL_DISCOUNT")), m_query.money(QStringLiteral("TOTAL_COST")),
                                     m_query.money(QStringLiteral("TOTAL_SOLD"))};
            // The day's ID cell is the cashier's staff ID.
            cursor.write({QString::number(m_query.integer(QStringLiteral("CASHIER"))), m_query.text(QStringLiteral("SURNAME")),
                          m_query.text(QStringLiteral("FIRST_NAME")),
                          QLocale().toString(m_query.date(QStringLiteral("DATE")), QLocale::ShortFormat),
                          Formats::fixed2(day.discount), Formats::fixed2(day.cost), Formats::fixed2(day.sold)});
            cashier += day;
            cursor.moveDown();
        }
        cursor.write(sumCells(QStringLiteral("TOTALS:"), cashier));
        m_overall += cashier;
        cursor.moveDown(3);
        QCoreApplication::processEvents();
    }
    cursor.write(sumCells(QStringLiteral("OVERALL TOTALS:"), m_overall));
}
