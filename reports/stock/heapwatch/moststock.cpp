/*
 * Fills the grid with the n stock rows of highest quantity and their value at cost and at retail.
 * The database does the sorting and cutting; Run makes one pass over the result, writing each row
 * and adding it to the totals as it goes, and then writes the sums twice below. BoldRows names the
 * captions by which those special rows are recognised later.
 */
#include "reports/stock/heapwatch/moststock.h"

#include "core/formats.h"
#include "platform/db/dbquery.h"

namespace Heapwatch {

namespace {

QStringList totalsCells(const QString &caption, const StockTotals &totals)
{
    // Seven empty cells follow the caption, so that the sums land in AtCost, AtRetail and
    // Quantity.
    return {caption, QString(), QString(), QString(), QString(), QString(), QString(), QString(),
            Formats::fixed2(totals.atCost), Formats::fixed2(totals.atRetail), QString::number(totals.quantity)};
}

} // namespace

MostStock::MostStock(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query)
    : m_grid(grid), m_runQuery(std::move(runQuery)), m_query(query)
{
}

QStringList MostStock::RowCounts()
{
    QStringList counts;
    // Twenty steps of ten less the skipped 180 leave nineteen counts.
    for (int count = 10; count <= 200; count += 10) {
        if (count != 180)
            counts << QString::number(count);
    }
    return counts;
}

BoldRowCaptions MostStock::BoldRows()
{
    // Rows are matched by their text in the Plu column, so these captions must stay the same as
    // those Run writes.
    return {Plu, {QStringLiteral("PLU:"), QStringLiteral("TOTALS:"), QStringLiteral("OVERALL TOTALS:")}};
}

void MostStock::InitReportGrid()
{
    m_grid.restart(ColumnCount);
    // 90 is the width for all columns first; the four wider ones are set afterwards and would be
    // lost in the other order.
    for (int column = 0; column < ColumnCount; ++column)
        m_grid.setColumnWidth(column, 90);
    m_grid.setColumnWidth(Plu, 130);
    m_grid.setColumnWidth(Branch, 170);
    m_grid.setColumnWidth(Description, 230);
    m_grid.setColumnWidth(Category, 120);
}

// Explicit columns: PLU and ID are in both tables. The index on the ordering expression lets
// the server read the first n stock rows without sorting every row.
StockTotals MostStock::Run(std::optional<qint64> branchId, int rows)
{
    InitReportGrid();
    DbParams params{{QStringLiteral(":ROWS"), rows}};
    QString branch;
    // The condition and its parameter are added together, so the statement has no placeholder
    // without a value.
    if (branchId) {
        branch = QStringLiteral(" AND BRANCHSTOCK.BRANCH_ID = :BRANCH");
        params.append({QStringLiteral(":BRANCH"), *branchId});
    }
    // The WHERE makes the cross join an inner one: stock rows without a product are left out.
    // COALESCE in the ordering places an empty quantity among the zeros, ahead of negative stock.
    // PLU and branch settle ties, so the LIMIT cuts at the same row each time.
    m_runQuery(QStringLiteral("SELECT BRANCHSTOCK.PLU AS PLU, BRANCHSTOCK.BRANCH_ID AS BRANCH_ID, "
                              "BRANCHSTOCK.BRANCH_NAME AS BRANCH_NAME, BRANCHSTOCK.STOCK_QUANTITY AS STOCK_QUANTITY, "
                              "PRODUCTS.DESCRIPTION AS DESCRIPTION, PRODUCTS.SKU AS SKU, PRODUCTS.SERIAL_NO AS SERIAL_NO, "
                              "PRODUCTS.CATEGORY_NAME AS CATEGORY_NAME, PRODUCTS.DEPARTMENT_NAME AS DEPARTMENT_NAME, "
                              "PRODUCTS.CURRENT_COST_PRICE AS CURRENT_COST_PRICE, PRODUCTS.RETAIL_PRICE AS RETAIL_PRICE "
                              "FROM BRANCHSTOCK CROSS JOIN PRODUCTS WHERE PRODUCTS.PLU = BRANCHSTOCK.PLU")
                   + branch
                   + QStringLiteral(" ORDER BY COALESCE(BRANCHSTOCK.STOCK_QUANTITY, 0) DESC, BRANCHSTOCK.PLU, "
                                    "BRANCHSTOCK.BRANCH_ID LIMIT :ROWS"),
               params, m_query);
    ReportGridCursor cursor(m_grid);
    cursor.write({QStringLiteral("PLU:"), QStringLiteral("BRANCH:"), QStringLiteral("DESCRIPTION:"), QStringLiteral("SKU:"),
                  QStringLiteral("SERIAL NO:"), QStringLiteral("CATEGORY:"), QStringLiteral("DEPARTMENT:"), QString(),
                  QStringLiteral("TOTAL@COST:"), QStringLiteral("TOTAL@SELL:"), QStringLiteral("QUANTITY:")});
    cursor.moveDown();
    StockTotals totals;
    for (; !m_query.eof(); m_query.next()) {
        const qint64 quantity = m_query.integer(QStringLiteral("STOCK_QUANTITY"));
        // Negative stock lowers the sums: -2 pieces at 20.00 add -40.00.
        const Money atCost = m_query.money(QStringLiteral("CURRENT_COST_PRICE")) * quantity;
        const Money atRetail = m_query.money(QStringLiteral("RETAIL_PRICE")) * quantity;
        cursor.write({m_query.text(QStringLiteral("PLU")), m_query.text(QStringLiteral("BRANCH_NAME")),
                      m_query.text(QStringLiteral("DESCRIPTION")), m_query.text(QStringLiteral("SKU")),
                      m_query.text(QStringLiteral("SERIAL_NO")), m_query.text(QStringLiteral("CATEGORY_NAME")),
                      m_query.text(QStringLiteral("DEPARTMENT_NAME")), QString(), Formats::fixed2(atCost),
                      Formats::fixed2(atRetail), QString::number(quantity)});
        cursor.moveDown();
        // The amounts are added as Money, not as the two-decimal texts shown in the cells.
        totals.atCost += atCost;
        totals.atRetail += atRetail;
        totals.quantity += quantity;
    }
    m_query.close();
    cursor.write(totalsCells(QStringLiteral("TOTALS:"), totals));
    // The cursor is still on the "TOTALS:" row, so three steps down leave two empty rows between.
    cursor.moveDown(3);
    cursor.write(totalsCells(QStringLiteral("OVERALL TOTALS:"), totals));
    return totals;
}

} // namespace Heapwatch
