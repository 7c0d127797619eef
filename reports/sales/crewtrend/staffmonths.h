#pragma once

#include "core/money.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>

#include <array>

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
    // The six month sums of every cashier with lines in the six months, in one query.
    QHash<qint64, std::array<Money, 6>> MonthSales(const QList<QPair<QDate, QDate>> &months);

    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_staff;
    DbQuery &m_sales;
};
