#pragma once

#include "common/search/conditionbuilder.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class DbQuery;

namespace Flowrate {

// One item of "Sell Thru By:": the PRODUCTS column forming the groups and the one shown.
struct SellThroughGrouping
{
    QString item;
    QString groupColumn;
    QString shownColumn;
};

// The items in list order, "Supplier" first.
const QList<SellThroughGrouping> &Groupings();

// What one run covers.
struct SellThroughSelection
{
    SellThroughGrouping grouping = Groupings().first();
    std::optional<qint64> branchId;  // none: every branch (stock and sales only)
    bool ignoreDiscounts = false;
    bool ignoreNotOrdered = false;
    SearchFilter productFilter;       // conditions on PRODUCTS, each opening with " and "
};

// One group of the order lines: the group value (NULL for products without one), the text
// shown and the order figures.
struct OrderSummaryRow
{
    QVariant groupValue;
    QString shown;
    qint64 ordered = 0;
    qint64 bookedIn = 0;
    qint64 outstanding = 0;  // booked in minus ordered
};

struct SellThroughTotals
{
    qint64 ordered = 0;
    qint64 bookedIn = 0;
    qint64 outstanding = 0;
    qint64 sold = 0;
    qint64 stock = 0;
};

// Flowrate's grid: the header row (headed with the grouping item), one row per group of the
// order lines with what was ordered, booked in, sold and is left, and the two ratios. Stock
// and sales come from one grouped query each, matched to the groups by value.
class SellThroughReport
{
public:
    enum Column { Group, Ordered, BookedIn, Outstanding, Sold, Stock, SellThru, SoldPerBookIn, ColumnCount };

    SellThroughReport(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query);

    // Eight columns, the header row, one empty row, the widths.
    void ResetGrid(const QString &groupHeader);
    // The order lines grouped and ordered by the shown text; every line counts, whatever its
    // status, date or branch.
    QList<OrderSummaryRow> OrderSummary(const SellThroughSelection &selection);
    // Stock (BRANCHSTOCK) and sold quantity (TRANSACTIONS) by group key (GroupKey).
    QHash<QString, qint64> StockByGroup(const SellThroughSelection &selection);
    QHash<QString, qint64> SoldByGroup(const SellThroughSelection &selection);
    // Fills the grid from the summary; progress gets each row's index before it is written.
    SellThroughTotals Fill(const SellThroughSelection &selection, const QList<OrderSummaryRow> &summary,
                           const std::function<void(int row)> &progress = {});

    // A group value as a hash key; NULL (no group value) is a key of its own.
    static QString GroupKey(const QVariant &value);
    // Sold / (sold + stock) x 100 and sold / booked in x 100, "0.00" on a zero divisor.
    static QString SellThruText(qint64 sold, qint64 stock);
    static QString SoldPerBookInText(qint64 sold, qint64 bookedIn);

private:
    QHash<QString, qint64> sumByGroup(const QString &sum, const QString &table, const QString &branchColumn,
                                      const QString &extraCondition, const SellThroughSelection &selection);

    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_query;
};

} // namespace Flowrate
