#pragma once

#include "core/money.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <QDate>
#include <QList>
#include <QPair>

class DbQuery;

// Builds Crewtrend's grid: per picked member of staff the value sold in the current month so
// far and in each of the five months before it, with the six months' total; then one "TOTALS:"
// row over all of them.
class StaffMonths
{
public:
    static constexpr int Columns = 10;

    StaffMonths(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &staff, DbQuery &sales);

    // Month 0 from its first day to today, then the five whole months before it.
    static QList<QPair<QDate, QDate>> Months(const QDate &today);

    void InitReportGrid();
    // The staff IDs in the order they were picked; an ID no longer in STAFF gives no row.
    void Run(const QList<int> &staffIds, const QDate &today);

private:
    Money MonthSales(int staffId, const QDate &start, const QDate &end);

    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_staff;
    DbQuery &m_sales;
};
