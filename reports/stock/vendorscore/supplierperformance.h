#pragma once

#include "common/search/conditionbuilder.h"
#include "core/money.h"
#include "reports/shell/groupby.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <QDate>

#include <QHash>

#include <functional>
#include <optional>

class DbQuery;

namespace Vendorscore {

// What one run of the supplier performance report covers.
struct PerformanceSelection
{
    QDate start;
    QDate end;
    std::optional<qint64> branchId;  // none: every branch
    GroupByDefinition groupBy;
    PickedGroups groups;
    SearchFilter productFilter;      // conditions on PRODUCTS, each opening with " and "
};

// The figures of one group (or of the overall row): quantities and costs of each stage, the
// costs rounded to cents as they show.
struct PerformanceFigures
{
    qint64 orderedQty = 0;
    Money orderedCost;
    qint64 deliveredQty = 0;
    Money deliveredCost;
    qint64 returnedQty = 0;
    Money returnedCost;
    qint64 soldFullQty = 0;
    Money soldFullCost;
    qint64 soldDiscountQty = 0;
    Money soldDiscountCost;
    qint64 customerReturnQty = 0;   // positive
    Money customerReturnCost;       // positive

    qint64 availableQty() const { return deliveredQty - returnedQty; }
    Money availableCost() const { return deliveredCost - returnedCost; }
    qint64 unsoldQty() const { return availableQty() - soldFullQty - soldDiscountQty + customerReturnQty; }
    Money unsoldCost() const { return availableCost() - soldFullCost - soldDiscountCost + customerReturnCost; }

    PerformanceFigures &operator+=(const PerformanceFigures &other);

    bool operator==(const PerformanceFigures &) const = default;
};

// Vendorscore's grid: a header row, one row per picked group with the goods' stages from
// order to unsold, and the "Overall" row. Column 21 marks the bold rows with "1".
class SupplierPerformanceReport
{
public:
    enum Column {
        Group, OrdQty, OrdCost, DelPercent, DelQty, DelCost, RetPercent, RetQty, RetCost, AvlQty, AvlCost,
        FullPercent, FullQty, FullCost, DiscPercent, DiscQty, DiscCost, CustQty, CustCost, UnsoldQty, UnsoldCost,
        BoldMarker, ColumnCount
    };

    SupplierPerformanceReport(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query);

    // 22 columns, one empty row, the widths of the screen.
    void ResetGrid();
    // The whole run; progress gets each block's name before it runs.
    void Run(const PerformanceSelection &selection, const std::function<void(const QString &)> &progress = {});

    // The figures of the groups the condition admits, by group key (GroupKeyText): each block
    // one query grouped by the key column, restricted to the groups and the product filter. A
    // group without rows in any block is absent (all its figures are 0).
    using FiguresByGroup = QHash<QString, PerformanceFigures>;
    FiguresByGroup Figures(const PerformanceSelection &selection, const SearchFilter &groups,
                           const std::function<void(const QString &)> &progress = {});
    // The blocks of one group alone.
    PerformanceFigures GroupFigures(const PerformanceSelection &selection, const QString &key);

    void WriteHeaderRow(int row, const QString &groupHeader);
    void WriteRow(int row, const QString &label, const PerformanceFigures &figures, bool bold);

private:
    void addOrders(const PerformanceSelection &selection, const SearchFilter &groups, FiguresByGroup &figures);
    void addSupplierReturns(const PerformanceSelection &selection, const SearchFilter &groups, FiguresByGroup &figures);
    void addSales(const PerformanceSelection &selection, const SearchFilter &groups, FiguresByGroup &figures);
    // Runs one block's grouped query; each result row's figures go to its group through add.
    void runBlock(const QString &sums, const QString &fromWhere, const DbParams &params,
                  const PerformanceSelection &selection, const SearchFilter &groups, FiguresByGroup &figures,
                  const std::function<void(const DbQuery &row, PerformanceFigures &group)> &add);

    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_query;
};

} // namespace Vendorscore
