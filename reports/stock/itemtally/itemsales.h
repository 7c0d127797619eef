#pragma once

#include "core/money.h"
#include "reports/shell/groupby.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <QDate>

#include <optional>

class DbQuery;

namespace Itemtally {

// What one run of the item sales report covers.
struct ItemSalesSelection
{
    QDate start;
    QDate end;
    std::optional<qint64> branchId;  // none: every branch
    GroupByDefinition groupBy;
    PickedGroups groups;
};

// The sums of a group or of the whole run; each figure as the lines show it, rounded to cents.
struct ItemSalesTotals
{
    qint64 quantity = 0;
    Money cost;
    Money net;
    Money vat;
    Money sales;
    Money profit;

    ItemSalesTotals &operator+=(const ItemSalesTotals &other);
};

// Itemtally's grid: for each picked group with sales in the range, a header row, one line per
// product and VAT rate (net of returns) and a "TOTALS" row, two empty rows after it; at the end
// the "OVERALL TOTALS" row.
class ItemSalesReport
{
public:
    enum Column { Plu, Label, Description, Category, VatRate, Qty, Cost, NetSales, VatSold, Sold, Profit, Margin, ColumnCount };

    // The groups one query reads: their lines are held until written in pick order.
    static constexpr int GroupsPerQuery = 500;
    void setGroupsPerQuery(int groups) { m_groupsPerQuery = groups; }

    ItemSalesReport(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query);

    void ResetGrid();
    // The whole run; the overall sums.
    ItemSalesTotals Run(const ItemSalesSelection &selection);
    void WriteHeaderRow(int row, const QString &labelHeader);
    // The cells of a group's header row.
    static QStringList HeaderRow(const QString &labelHeader);

    // Whether a grid row prints and shows bold: its column 0 is a caption.
    static bool IsBoldRow(const QString &firstCell);

private:
    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_query;
    int m_groupsPerQuery = GroupsPerQuery;
};

} // namespace Itemtally
