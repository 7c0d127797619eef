#pragma once

#include "common/search/conditionbuilder.h"
#include "core/money.h"
#include "reports/shell/groupby.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <functional>
#include <optional>

class DbQuery;

namespace Shelfworth {

// What one run of the stock evaluation covers: every group, at one branch or all of them.
struct StockEvaluationSelection
{
    std::optional<qint64> branchId;
    GroupByDefinition groupBy;
    SearchFilter productFilter;  // conditions on PRODUCTS, each opening with " and "
};

// The bottom totals of a run.
struct StockEvaluationTotals
{
    Money units;
    Money cost;
    Money retail;
    Money grossProfit() const { return retail - cost; }
};

// Shelfworth's grid: the header row, one row per branch and group (ordered by the group's
// label, branches interleaved), an empty row and the "TOTALS:" row.
class StockEvaluationReport
{
public:
    enum Column { Branch, Group, Units, UnitCost, UnitRetail, TotalCost, TotalRetail, GrossProfit, ColumnCount };

    StockEvaluationReport(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query);

    // 8 columns, the header row (headed with the group-by text) and its widths.
    void ResetGrid(const QString &groupByText = QString());
    // One query over every group; progress gets the rows filled and the rows in all.
    StockEvaluationTotals Run(const StockEvaluationSelection &selection,
                              const std::function<void(int done, int all)> &progress = {});

    // A row's group label: the label column's value, for departments the first 5 characters of
    // the category, " / " and the first 10 of the department.
    static QString GroupLabel(const GroupByDefinition &groupBy, const QString &label, const QString &category,
                              const QString &department);

private:
    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_query;
};

} // namespace Shelfworth
