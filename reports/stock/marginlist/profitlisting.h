#pragma once

#include "core/money.h"
#include "reports/sales/listings/listingparts.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <QDate>

#include <optional>

class DbQuery;

namespace Marginlist {

// The selection of a run.
struct ProfitListingFilter
{
    QDate start;
    QDate end;
    std::optional<qint64> branch;
    std::optional<int> till;
    bool descending = true;
};

// The figures of the listed lines; VAT and profit as the cells show them.
struct ProfitListingTotals
{
    int lines = 0;
    qint64 items = 0;
    Money discount;
    Money sold;
    Money cost;
    Money profit;
    Money vat;
};

// Marginlist's grid: row 0 the headers, one row per sale line of the range (every kind, lines
// without a PLU too) with its VAT and profit, by branch, then date and time in the chosen
// direction; no totals rows.
class ProfitListing
{
public:
    enum Column { Date, Time, Plu, Description, Qty, SoldPrice, Discount, TotalPrice, CostPrice, Vat, Profit, Pos, Branch, ColumnCount };

    ProfitListing(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query);

    static const QList<ListingColumn> &Columns();
    // Tills 0 to 20 and 99.
    static QStringList Tills();

    // Empties the grid, writes the headers and widths, rows + 1 rows.
    static void InitGrid(ReportGrid &grid, int rows = 0);
    // False when no line matched (the grid is left as it was).
    bool Run(const ProfitListingFilter &filter, const std::function<void(const QString &)> &progress = {});
    const ProfitListingTotals &Totals() const { return m_totals; }

    // How the grid draws a cell: the header row, the sign colours of Qty to Total Price, cream
    // elsewhere.
    static CellLook LookOf(const ReportGrid &grid, int column, int row);

private:
    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_query;
    ProfitListingTotals m_totals;
};

} // namespace Marginlist
