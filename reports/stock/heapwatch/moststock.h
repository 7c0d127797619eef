#pragma once

#include "core/money.h"
#include "reports/shell/elevencolumnform.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"

#include <optional>

class DbQuery;

namespace Heapwatch {

// The sums of the listed stock rows: the values at cost and at retail price, exact, and the
// quantity.
struct StockTotals
{
    Money atCost;
    Money atRetail;
    qint64 quantity = 0;
};

// Builds Heapwatch's grid: the header row, the n branch stock rows with most stock (an empty
// quantity counts as 0; ties by PLU, then branch), a "TOTALS:" row, two empty rows and the
// "OVERALL TOTALS:" row with the same sums.
class MostStock
{
public:
    enum Column { Plu, Branch, Description, Sku, SerialNo, Category, Department, Empty, AtCost, AtRetail, Quantity, ColumnCount };

    MostStock(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query);

    // The counts of "PLUs With Most Stock:": 10, 20 ... 170, 190, 200.
    static QStringList RowCounts();

    void InitReportGrid();
    StockTotals Run(std::optional<qint64> branchId, int rows);

    static BoldRowCaptions BoldRows();

private:
    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_query;
};

} // namespace Heapwatch
