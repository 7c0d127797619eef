#pragma once

#include "core/money.h"
#include "reports/shell/groupby.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <optional>

class DbQuery;

namespace Itemstand {

// What one run of the item stock report covers: the stock of now, no dates.
struct ItemStockSelection
{
    std::optional<qint64> branchId;  // none: every branch
    GroupByDefinition groupBy;
    PickedGroups groups;
};

// The sums of a group or of the whole run: plain sums of the listed unit prices (not weighted
// by stock) and the stock.
struct ItemStockTotals
{
    Money cost;
    Money retail;
    Money branchPrice;
    qint64 stock = 0;

    ItemStockTotals &operator+=(const ItemStockTotals &other);
};

// Itemstand's grid: for each picked group with stock rows, a header row, one line per product
// that has branch stock rows (in PLU order) and a "TOTALS:" row, two empty rows after it; at
// the end the "OVERALL TOTALS:" row.
class ItemStockReport
{
public:
    enum Column { Plu, Supplier, Label, Category, Department, Description, Cost, Sell, AvgBranchSell, Qty, ColumnCount };

    // The groups one query reads: their lines are held until written in pick order.
    static constexpr int GroupsPerQuery = 500;
    void setGroupsPerQuery(int groups) { m_groupsPerQuery = groups; }

    ItemStockReport(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query);

    void ResetGrid();
    ItemStockTotals Run(const ItemStockSelection &selection);
    void WriteHeaderRow(int row, const QString &labelHeader);
    // The cells of a group's header row.
    static QStringList HeaderRow(const QString &labelHeader);

    static bool IsBoldRow(const QString &firstCell);

private:
    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_query;
    int m_groupsPerQuery = GroupsPerQuery;
};

} // namespace Itemstand
