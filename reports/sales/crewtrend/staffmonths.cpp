#include "reports/sales/crewtrend/staffmonths.h"

#include "core/formats.h"
#include "platform/db/dbquery.h"

#include <array>

StaffMonths::StaffMonths(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &staff, DbQuery &sales)
    : m_grid(grid), m_runQuery(std::move(runQuery)), m_staff(staff), m_sales(sales)
{
}

QList<QPair<QDate, QDate>> StaffMonths::Months(const QDate &today)
{
    QList<QPair<QDate, QDate>> months = {{QDate(today.year(), today.month(), 1), today}};
    for (int back = 1; back < 6; ++back) {
        const QDate start = months.last().first.addMonths(-1);
        months.append({start, start.addDays(start.daysInMonth() - 1)});
    }
    return months;
}

void StaffMonths::InitReportGrid()
{
    m_grid.setColCount(Columns);
    m_grid.setRowCount(2);
    m_grid.clearCells();
    const QStringList header = {"Staff ID:", "Surname:", "First Name:", "Month 0:", "Month 1:", "Month 2:",
                                "Month 3:", "Month 4:", "Month 5:", "Totals:"};
    for (int column = 0; column < Columns; ++column) {
        m_grid.setColumnWidth(column, 99);
        m_grid.setCell(column, 0, header[column]);
    }
}

Money StaffMonths::MonthSales(int staffId, const QDate &start, const QDate &end)
{
    m_runQuery(QStringLiteral("SELECT SUM(TOTAL_PRICE) AS SOLD FROM TRANSACTIONS "
                              "WHERE CASHIER = :CASHIER AND DATE >= :START AND DATE <= :END"),
               {{QStringLiteral("CASHIER"), staffId}, {QStringLiteral("START"), start}, {QStringLiteral("END"), end}},
               m_sales);
    return m_sales.money(QStringLiteral("SOLD"));  // none sold: NULL, read as 0.00
}

void StaffMonths::Run(const QList<int> &staffIds, const QDate &today)
{
    InitReportGrid();
    const QList<QPair<QDate, QDate>> months = Months(today);
    std::array<Money, 7> sums{};
    int row = 1;
    for (int staffId : staffIds) {
        m_runQuery(QStringLiteral("SELECT ID, SURNAME, FIRST_NAME FROM STAFF WHERE ID = :ID"),
                   {{QStringLiteral("ID"), staffId}}, m_staff);
        if (m_staff.isEmpty())
            continue;
        m_grid.setRowCount(row + 1);
        m_grid.setCell(0, row, m_staff.text(QStringLiteral("ID")));
        m_grid.setCell(1, row, m_staff.text(QStringLiteral("SURNAME")));
        m_grid.setCell(2, row, m_staff.text(QStringLiteral("FIRST_NAME")));
        Money total;
        for (int month = 0; month < months.size(); ++month) {
            const Money sold = MonthSales(staffId, months[month].first, months[month].second);
            m_grid.setCell(3 + month, row, Formats::fixed2(sold));
            sums[month] += sold;
            total += sold;
        }
        m_grid.setCell(9, row, Formats::fixed2(total));
        sums[6] += total;
        ++row;
    }
    // One totals row, under the last staff row.
    m_grid.setRowCount(row + 1);
    m_grid.setCell(0, row, QStringLiteral("TOTALS:"));
    for (int column = 0; column < 7; ++column)
        m_grid.setCell(3 + column, row, Formats::fixed2(sums[column]));
}
