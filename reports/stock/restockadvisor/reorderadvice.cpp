#include "reports/stock/restockadvisor/reorderadvice.h"

#include "core/formats.h"
#include "platform/db/dbquery.h"

#include <QHash>

namespace Restockadvisor {

namespace {

// One product with its branch-1 figures (empty figures read 0).
struct ProductLine
{
    QStringList cells;  // columns 0 to 7
    qint64 stock = 0;
    qint64 minimum = 0;
    qint64 maximum = 0;
};

} // namespace

ReorderAdviceReport::ReorderAdviceReport(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query)
    : m_grid(grid), m_runQuery(std::move(runQuery)), m_query(query)
{
}

void ReorderAdviceReport::ResetGrid()
{
    m_grid.setColCount(ColumnCount);
    m_grid.setRowCount(1);
    m_grid.clearCells();
    for (int column = 0; column < ColumnCount; ++column)
        m_grid.setColumnWidth(column, column == Description ? 152 : 96);
}

qint64 ReorderAdviceReport::QuantityToOrder(qint64 stock, qint64 target)
{
    return target >= stock ? target - stock : 0;
}

bool ReorderAdviceReport::IsBoldRow(const QStringList &cells)
{
    return cells.value(Retail) == QLatin1String("TOTALS:") || cells.value(Order) == QLatin1String("ORDER:");
}

qint64 ReorderAdviceReport::Run(const QList<PickedSupplier> &suppliers, ReorderTo level,
                                const std::function<void(int)> &progress)
{
    // Every product of a listed supplier with its branch-1 stock row, in one query.
    m_runQuery(QStringLiteral(
                   "SELECT PRODUCTS.SUPPLIER_ID, PRODUCTS.PLU, PRODUCTS.SUPPLIER_NAME, PRODUCTS.SKU, PRODUCTS.SERIAL_NO, "
                   "PRODUCTS.DESCRIPTION, PRODUCTS.DEPARTMENT_NAME, PRODUCTS.CURRENT_COST_PRICE, PRODUCTS.RETAIL_PRICE, "
                   "COALESCE(BRANCHSTOCK.STOCK_QUANTITY, 0) AS STOCK, "
                   "COALESCE(BRANCHSTOCK.MIN_STOCK_QUANTITY, 0) AS MIN_STOCK, "
                   "COALESCE(BRANCHSTOCK.MAX_STOCK_QUANTITY, 0) AS MAX_STOCK "
                   "FROM PRODUCTS LEFT JOIN BRANCHSTOCK ON BRANCHSTOCK.PLU = PRODUCTS.PLU AND BRANCHSTOCK.BRANCH_ID = :BRANCH "
                   "WHERE PRODUCTS.SUPPLIER_ID IN (SELECT ID FROM PARAMETERS WHERE TYPE = :TYPE) "
                   "ORDER BY PRODUCTS.SUPPLIER_ID, PRODUCTS.DESCRIPTION NULLS FIRST, PRODUCTS.PLU"),
               {{QStringLiteral(":BRANCH"), 1}, {QStringLiteral(":TYPE"), QStringLiteral("SUPPLIER")}}, m_query);
    QHash<qint64, QList<ProductLine>> bySupplier;
    for (; !m_query.eof(); m_query.next()) {
        bySupplier[m_query.integer(QStringLiteral("SUPPLIER_ID"))].append(
            {{m_query.text(QStringLiteral("PLU")), m_query.text(QStringLiteral("SUPPLIER_NAME")),
              m_query.text(QStringLiteral("SKU")), m_query.text(QStringLiteral("SERIAL_NO")),
              m_query.text(QStringLiteral("DESCRIPTION")), m_query.text(QStringLiteral("DEPARTMENT_NAME")),
              Formats::fixed2(m_query.money(QStringLiteral("CURRENT_COST_PRICE"))),
              Formats::fixed2(m_query.money(QStringLiteral("RETAIL_PRICE")))},
             m_query.integer(QStringLiteral("STOCK")),
             m_query.integer(QStringLiteral("MIN_STOCK")),
             m_query.integer(QStringLiteral("MAX_STOCK"))});
    }
    m_query.close();

    ResetGrid();
    ReportGridCursor cursor(m_grid);
    qint64 overall = 0;
    for (int index = 0; index < suppliers.size(); ++index) {
        if (progress)
            progress(index);
        cursor.write({QStringLiteral("PLU:"), QStringLiteral("SUPPLIER:"), QStringLiteral("SKU:"),
                      QStringLiteral("SERIAL NO:"), QStringLiteral("DESC:"), QStringLiteral("DEPT:"),
                      QStringLiteral("COST:"), QStringLiteral("RETAIL:"), QStringLiteral("ORDER:")});
        cursor.moveDown();
        qint64 total = 0;
        for (const ProductLine &line : bySupplier.value(suppliers[index].id)) {
            const qint64 quantity =
                QuantityToOrder(line.stock, level == ReorderTo::MinStock ? line.minimum : line.maximum);
            cursor.write(line.cells + QStringList{QString::number(quantity)});
            total += quantity;
            cursor.moveDown();
        }
        cursor.write({QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                      QStringLiteral("TOTALS:"), QString::number(total)});
        overall += total;
        cursor.moveDown(2);
    }
    cursor.write({QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("OVERALL"),
                  QStringLiteral("TOTALS:"), QString::number(overall)});
    return overall;
}

} // namespace Restockadvisor
