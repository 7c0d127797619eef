#include "reports/stock/buydigest/ordersbysupplier.h"

#include "core/formats.h"
#include "platform/db/dbquery.h"

#include <QLocale>

namespace Buydigest {

OrderFigures &OrderFigures::operator+=(const OrderFigures &other)
{
    cost += other.cost;
    retail += other.retail;
    ordered += other.ordered;
    delivered += other.delivered;
    balance += other.balance;
    return *this;
}

OrdersBySupplierReport::OrdersBySupplierReport(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query)
    : m_grid(grid), m_runQuery(std::move(runQuery)), m_query(query)
{
}

void OrdersBySupplierReport::ResetGrid()
{
    m_grid.setColCount(ColumnCount);
    m_grid.setRowCount(2);
    m_grid.clearCells();
    m_grid.setCells(0, {QStringLiteral("Supplier"), QStringLiteral("Reference"), QStringLiteral("Order Date"),
                        QStringLiteral("Total Cost"), QStringLiteral("Total Retail"), QStringLiteral("Ordered"),
                        QStringLiteral("Delivered"), QStringLiteral("Balance")});
    for (int column = 0; column < ColumnCount; ++column)
        m_grid.setColumnWidth(column, 125);
}

QString OrdersBySupplierReport::MoneyText(const Money &value)
{
    return Formats::fixed2(value);
}

QString OrdersBySupplierReport::CountText(qint64 value)
{
    return QString::number(value);
}

void OrdersBySupplierReport::writeFigures(int row, const OrderFigures &figures)
{
    m_grid.setCell(TotalCost, row, MoneyText(figures.cost));
    m_grid.setCell(TotalRetail, row, MoneyText(figures.retail));
    m_grid.setCell(Ordered, row, CountText(figures.ordered));
    m_grid.setCell(Delivered, row, CountText(figures.delivered));
    m_grid.setCell(Balance, row, CountText(figures.balance));
}

OrderFigures OrdersBySupplierReport::Run(const OrdersSelection &selection,
                                         const std::function<void(const PickedSupplier &)> &progress)
{
    ResetGrid();
    OrderFigures total;
    int row = 1;
    for (const PickedSupplier &supplier : selection.suppliers) {
        if (progress)
            progress(supplier);
        total += appendSupplier(selection, supplier, row);
    }
    const int last = m_grid.rowCount() - 1;
    m_grid.setCell(Supplier, last, QStringLiteral("ALL SUPPLIERS"));
    writeFigures(last, total);
    return total;
}

OrderFigures OrdersBySupplierReport::appendSupplier(const OrdersSelection &selection, const PickedSupplier &supplier,
                                                    int &row)
{
    const QString dateColumn = selection.byDeliveryDate ? QStringLiteral("DELIVERY_DATE") : QStringLiteral("DATE");
    m_runQuery(QStringLiteral("SELECT NO, MIN(REF) AS REF, MIN(DATE) AS ORDER_DATE, "
                              "COALESCE(SUM(QTY), 0) AS TOTAL_ORDERED, COALESCE(SUM(COST), 0) AS TOTAL_COST, "
                              "COALESCE(SUM(RETAIL), 0) AS TOTAL_RETAIL, COALESCE(SUM(DELIVERY), 0) AS TOTAL_DELIVERED, "
                              "COALESCE(SUM(COALESCE(DELIVERY, 0) - COALESCE(QTY, 0)), 0) AS TOTAL_BALANCE "
                              "FROM ORDERS WHERE SUPPLIER = :SUPPLIER AND STATUS = 'ACTIVE' "
                              "AND %1 BETWEEN :START AND :END GROUP BY SUPPLIER, NO ORDER BY MIN(DATE), NO")
                   .arg(dateColumn),
               {{QStringLiteral(":SUPPLIER"), supplier.id},
                {QStringLiteral(":START"), selection.start},
                {QStringLiteral(":END"), selection.end}},
               m_query);
    OrderFigures subtotal;
    if (m_query.isEmpty())
        return subtotal;
    for (; !m_query.eof(); m_query.next()) {
        // The money adds up as shown, to the cent.
        const OrderFigures order{m_query.money(QStringLiteral("TOTAL_COST")).roundedToCents(),
                                 m_query.money(QStringLiteral("TOTAL_RETAIL")).roundedToCents(),
                                 m_query.integer(QStringLiteral("TOTAL_ORDERED")),
                                 m_query.integer(QStringLiteral("TOTAL_DELIVERED")),
                                 m_query.integer(QStringLiteral("TOTAL_BALANCE"))};
        m_grid.setCell(Supplier, row, supplier.name);
        m_grid.setCell(Reference, row, m_query.text(QStringLiteral("REF")));
        m_grid.setCell(OrderDate, row, QLocale().toString(m_query.date(QStringLiteral("ORDER_DATE")), QLocale::ShortFormat));
        writeFigures(row, order);
        subtotal += order;
        m_grid.appendEmptyRow();
        ++row;
    }
    m_grid.setCell(Supplier, row, supplier.name);
    writeFigures(row, subtotal);
    m_grid.appendEmptyRow();
    m_grid.appendEmptyRow();
    row += 2;
    return subtotal;
}

} // namespace Buydigest
