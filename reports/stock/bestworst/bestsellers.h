#pragma once

#include "core/money.h"
#include "reports/shell/elevencolumnform.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <QDate>

#include <optional>

class DbQuery;

namespace Bestworst {

// What one run covers.
struct SellersSelection
{
    QDate start;
    QDate end;
    std::optional<qint64> branchId;  // none: every branch
    int rows = 10;
    bool worst = false;
};

// The sums of the listed rows.
struct SellersTotals
{
    Money cost;
    Money sell;
    qint64 quantity = 0;
};

// Builds Bestworst's grid: the header row, the n products (a PLU at a branch) that sold the most
// (or the least) in the range, ties by PLU, then branch; a "TOTALS:" row, two empty rows and
// the "OVERALL TOTALS:" row with the same sums. Lines without a product never count.
class BestSellers
{
public:
    enum Column { Branch, Plu, Supplier, Sku, Department, Brand, Category, Description, Cost, Sell, Quantity, ColumnCount };

    BestSellers(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query);

    // The counts of "Quantity:": 10, 20 ... 200.
    static QStringList RowCounts();

    void InitReportGrid();
    SellersTotals Run(const SellersSelection &selection);

    static BoldRowCaptions BoldRows();

private:
    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_query;
};

} // namespace Bestworst
