#pragma once

#include "core/money.h"
#include "reports/shell/reportgrid.h"
#include "reports/shell/reportshellform.h"
#include "reports/stock/supplierpick/supplierpick.h"

#include <QDate>
#include <QList>

class DbQuery;

namespace Buydigest {

// What one run covers: the ticked suppliers over a range of order or delivery dates.
struct OrdersSelection
{
    QDate start;
    QDate end;
    bool byDeliveryDate = false;  // "Delivery Date" chosen in "Search By"
    QList<PickedSupplier> suppliers;
};

// The five figures of an order, a supplier or all suppliers; the money as shown (cents).
struct OrderFigures
{
    Money cost;
    Money retail;
    qint64 ordered = 0;
    qint64 delivered = 0;
    qint64 balance = 0;  // delivered minus ordered

    OrderFigures &operator+=(const OrderFigures &other);
    bool operator==(const OrderFigures &) const = default;
};

// Buydigest's grid: the header row, per supplier with active orders in the range one row per
// order, its subtotal row and an empty row, and last the "ALL SUPPLIERS" row.
class OrdersBySupplierReport
{
public:
    enum Column { Supplier, Reference, OrderDate, TotalCost, TotalRetail, Ordered, Delivered, Balance, ColumnCount };

    OrdersBySupplierReport(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query);

    // Eight columns, the header row, two rows.
    void ResetGrid();
    // The whole run; progress gets each supplier before its block. Returns the grand totals.
    OrderFigures Run(const OrdersSelection &selection, const std::function<void(const PickedSupplier &)> &progress = {});

    static QString MoneyText(const Money &value);
    static QString CountText(qint64 value);

private:
    // Appends the supplier's orders and subtotal (nothing without orders); returns its figures.
    OrderFigures appendSupplier(const OrdersSelection &selection, const PickedSupplier &supplier, int &row);
    void writeFigures(int row, const OrderFigures &figures);

    ReportGrid &m_grid;
    ReportQueryRunner m_runQuery;
    DbQuery &m_query;
};

} // namespace Buydigest
