/*
 * Fills the grid with a row per picked staff member: six months of sales, their total, and a
 * totals row below. Months lists the ranges newest first, and a month's position there is its
 * index in the SQL names, the sums per cashier and the grid columns. MonthSales reads the sales of
 * all cashiers at once; Run then looks up each name and joins the two by staff ID.
 */
#include "reports/sales/crewtrend/staffmonths.h"

#include "core/formats.h"
#include "platform/db/dbquery.h"

#include <array>

StaffMonths::StaffMonths(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &staff, DbQuery &sales)
    : m_grid(grid), m_runQuery(std::move(runQuery)), m_staff(staff), m_sales(sales)
{
}

// For 15 March 2024 this gives 1 to 15 March, then 1 to 29 February, 1 to 31 January and so on
// back to 1 to 31 October 2023, with no gap or overlap.
QList<QPair<QDate, QDate>> StaffMonths::Months(const QDate &today)
{
    QList<QPair<QDate, QDate>> months = {{QDate(today.year(), today.month(), 1), today}};
    for (int back = 1; back < 6; ++back) {
        // Counting back from the first of a month avoids the shortening of dates such as the 31st.
        const QDate start = months.last().first.addMonths(-1);
        months.append({start, start.addDays(start.daysInMonth() - 1)});
    }
    return months;
}

void StaffMonths::InitReportGrid()
{
    m_grid.setColCount(Columns);
    // The caption row and one blank row, which stays until Run sets the count itself.
    m_grid.setRowCount(2);
    m_grid.clearCells();
    const QStringList header = {"Staff ID:", "Surname:", "First Name:", "Month 0:", "Month 1:", "Month 2:",
                                "Month 3:", "Month 4:", "Month 5:", "Totals:"};
    for (int column = 0; column < Columns; ++column) {
        m_grid.setColumnWidth(column, 99);
        m_grid.setCell(column, 0, header[column]);
    }
}

// Builds one conditional sum per month, so a single pass over the lines gives all six figures.
// ELSE 0 makes a month without sales zero instead of NULL.
QHash<qint64, std::array<Money, 6>> StaffMonths::MonthSales(const QList<QPair<QDate, QDate>> &months)
{
    QString sql = QStringLiteral("SELECT CASHIER");
    DbParams params;
    for (int month = 0; month < months.size(); ++month) {
        const QString number = QString::number(month);
        // arg() replaces every %1, so month 2 gets START2, END2 and MONTH2.
        sql += QStringLiteral(", SUM(CASE WHEN DATE >= :START%1 AND DATE <= :END%1 THEN TOTAL_PRICE ELSE 0 END) AS MONTH%1")
                   .arg(number);
        params.append({QStringLiteral("START") + number, months[month].first});
        params.append({QStringLiteral("END") + number, months[month].second});
    }
    sql += QStringLiteral(" FROM TRANSACTIONS WHERE DATE >= :FIRST AND DATE <= :LAST GROUP BY CASHIER");
    // The list runs backwards in time: its last range holds the earliest day and its first range
    // ends today.
    params.append({QStringLiteral("FIRST"), months.last().first});
    params.append({QStringLiteral("LAST"), months.first().second});
    m_runQuery(sql, params, m_sales);
    QHash<qint64, std::array<Money, 6>> sales;
    for (; !m_sales.eof(); m_sales.next()) {
        // Grouping gives each cashier one row, so no entry is filled twice. The array has six
        // places, which is the most ranges this method can take.
        std::array<Money, 6> &cashier = sales[m_sales.integer(QStringLiteral("CASHIER"))];
        for (int month = 0; month < months.size(); ++month)
            cashier[month] = m_sales.money(QStringLiteral("MONTH") + QString::number(month));
    }
    return sales;
}

void StaffMonths::Run(const QList<int> &staffIds, const QDate &today)
{
    InitReportGrid();
    const QList<QPair<QDate, QDate>> months = Months(today);
    const QHash<qint64, std::array<Money, 6>> sales = MonthSales(months);
    // Places 0 to 5 add up the months and place 6 the row totals.
    std::array<Money, 7> sums{};
    int row = 1;
    for (int staffId : staffIds) {
        m_runQuery(QStringLiteral("SELECT ID, SURNAME, FIRST_NAME FROM STAFF WHERE ID = :ID"),
                   {{QStringLiteral("ID"), staffId}}, m_staff);
        // An ID not found in STAFF gets no row and adds nothing to the totals; row stays put, so
        // no gap appears.
        if (m_staff.isEmpty())
            continue;
        // The count is one more than the row's index: the first staff member is row 1 of 2.
        m_grid.setRowCount(row + 1);
        m_grid.setCell(0, row, m_staff.text(QStringLiteral("ID")));
        m_grid.setCell(1, row, m_staff.text(QStringLiteral("SURNAME")));
        m_grid.setCell(2, row, m_staff.text(QStringLiteral("FIRST_NAME")));
        Money total;
        for (int month = 0; month < months.size(); ++month) {
            const Money sold = sales.value(staffId)[month];  // none sold: 0.00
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
    // With nobody listed this is row 1, right under the captions, with zero sums.
    m_grid.setCell(0, row, QStringLiteral("TOTALS:"));
    // Sums 0 to 6 go to grid columns 3 to 9, the last being "Totals:".
    for (int column = 0; column < 7; ++column)
        m_grid.setCell(3 + column, row, Formats::fixed2(sums[column]));
}
