#pragma once

#include "core/money.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <QDate>
#include <QList>

class DbQuery;

// Discount, cost and sold value of a set of lines.
struct StaffSalesSums
{
    Money discount;
    Money cost;
    Money sold;
};

// Builds Crewtally's grid: per picked cashier with lines in the range a header row, one row per
// day, a "TOTALS:" row and two empty rows; then the "OVERALL TOTALS:" row, the grid's last.
class StaffSales
{
public:
    static constexpr int Columns = 11;

    StaffSales(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query);

    static QString Sql();
    void InitReportGrid();
    // The staff IDs in the order they were picked.
    void Run(const QList<int> &staffIds, const QDate &start, const QDate &end);
    const StaffSalesSums &Overall() const { return m_overall; }

    // Rows drawn bold on screen; only "TOTALS:" rows print bold.
    static bool IsBoldRow(const QString &firstCell);

private:
    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_query;
    StaffSalesSums m_overall;
};
