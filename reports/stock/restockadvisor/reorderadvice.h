#pragma once

#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"
#include "reports/stock/supplierpick/supplierpick.h"

#include <QList>

#include <functional>

class DbQuery;

namespace Restockadvisor {

// The level branch 1 orders up to.
enum class ReorderTo { MinStock, MaxStock };

// Restockadvisor's grid, no header row: per supplier in list order a caption row, one row per
// product of the supplier (by description) with what branch 1 must order, the supplier's
// "TOTALS:" row and an empty row; last the "OVERALL" "TOTALS:" row.
class ReorderAdviceReport
{
public:
    enum Column { Plu, Supplier, Sku, Serial, Description, Department, Cost, Retail, Order, ColumnCount };

    ReorderAdviceReport(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query);

    // Nine columns, every cell empty, one row, the description column's width.
    void ResetGrid();
    // The whole run over the suppliers given; progress gets each supplier's index before its
    // block is written. Returns the overall quantity to order.
    qint64 Run(const QList<PickedSupplier> &suppliers, ReorderTo level, const std::function<void(int)> &progress = {});

    // Target minus stock when the target is not below the stock, else 0.
    static qint64 QuantityToOrder(qint64 stock, qint64 target);
    // The rows printed bold: captions and totals.
    static bool IsBoldRow(const QStringList &cells);

private:
    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_query;
};

} // namespace Restockadvisor
