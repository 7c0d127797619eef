#pragma once

#include "core/money.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"
#include "reports/stock/supplierpick/supplierpick.h"

#include <QDate>
#include <QDateTime>
#include <QList>

#include <functional>

class DbQuery;

namespace Staleseek {

// What one run covers: the ticked suppliers' products created in the range.
struct AgedItemsSelection
{
    QDate createdFrom;
    QDate createdTo;
    QList<PickedSupplier> suppliers;
};

// The sums of a supplier or of all suppliers; money as shown (cents).
struct AgedSums
{
    Money cost;
    Money retail;
    qint64 stock = 0;

    AgedSums &operator+=(const AgedSums &other);
    bool operator==(const AgedSums &) const = default;
};

// Staleseek's grid: the header row; per ticked supplier a "SUPPLIER:" row, one row per branch
// stock row above zero of its products created in the range (oldest first, then by falling
// stock), its "TOTALS:" row and an empty row; after the last three empty rows (two after the
// header when none was ticked); last the "ALL SUPPLIERS" row.
class AgedItemsReport
{
public:
    enum Column {
        Plu, Supplier, Sku, Serial, Category, Department, Blank, TotalCost, TotalRetail, Stock, Age, Created, LastDel,
        ColumnCount
    };

    AgedItemsReport(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query);

    // 13 columns, every cell empty, two rows, the header row and the two narrow widths.
    void ResetGrid();
    // The whole run, ages counted to now; progress gets each supplier before its block.
    AgedSums Run(const AgedItemsSelection &selection, const QDateTime &now,
                 const std::function<void(const PickedSupplier &)> &progress = {});

    // Whole months between the creation date and now: the days apart, the time of day
    // included, over the average month of 30.4375 days, truncated.
    static int AgeInMonths(const QDate &created, const QDateTime &now);

private:
    AgedSums appendSupplier(const AgedItemsSelection &selection, const PickedSupplier &supplier, const QDateTime &now,
                            ReportGridCursor &cursor);
    void writeSums(ReportGridCursor &cursor, const QString &caption, const QString &name, const AgedSums &sums);

    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_query;
};

} // namespace Staleseek
