/*
 * Lists the products that sold the most or the least in a date range and writes them with their
 * sums into a report grid. A run clears the grid, hands one SQL statement and its parameters to
 * the query runner, then reads the rows off the shared query object, adding up the totals in the
 * same pass. The database groups, ranks and cuts to the n rows. Cells are placed by position, so
 * the header, product and totals rows must all keep the order of the Column enum.
 */
#include "reports/stock/bestworst/bestsellers.h"

#include "core/formats.h"
#include "platform/db/dbquery.h"

namespace Bestworst {

namespace {

// Eleven cells, one per column: the caption stands at index 1, under PLU, and the sums at 8 to 10,
// under COST, SELL and QUANTITY.
QStringList totalsCells(const QString &caption, const SellersTotals &totals)
{
    return {QString(), caption, QString(), QString(), QString(), QString(), QString(), QString(),
            Formats::fixed2(totals.cost), Formats::fixed2(totals.sell), QString::number(totals.quantity)};
}

} // namespace

// The grid and the query are held by reference, so both must outlive this object.
BestSellers::BestSellers(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query)
    : m_grid(grid), m_runQuery(std::move(runQuery)), m_query(query)
{
}

QStringList BestSellers::RowCounts()
{
    QStringList counts;
    for (int count = 10; count <= 200; count += 10)
        counts << QString::number(count);
    return counts;
}

// Names the Plu column and the texts that Run writes there in the header and the two totals rows;
// a caption changed in one place must be changed in the other.
BoldRowCaptions BestSellers::BoldRows()
{
    return {Plu, {QStringLiteral("PLU"), QStringLiteral("TOTALS:"), QStringLiteral("OVERALL TOTALS:")}};
}

void BestSellers::InitReportGrid()
{
    m_grid.restart(ColumnCount);
    for (int column = 0; column < ColumnCount; ++column)
        m_grid.setColumnWidth(column, 90);
    // Set after the loop, which would otherwise put these two back to 90.
    m_grid.setColumnWidth(Plu, 130);
    m_grid.setColumnWidth(Description, 160);
}

SellersTotals BestSellers::Run(const SellersSelection &selection)
{
    InitReportGrid();
    DbParams params{{QStringLiteral(":START"), selection.start},
                    {QStringLiteral(":END"), selection.end},
                    {QStringLiteral(":ROWS"), selection.rows}};
    QString branch;
    // Tests whether an id is present, not its value, so an id of 0 would still filter. The clause
    // and its parameter are added together, which keeps the placeholders and the bound values in
    // step.
    if (selection.branchId) {
        branch = QStringLiteral(" AND TRANSACTIONS.BRANCH_ID = :BRANCH");
        params.append({QStringLiteral(":BRANCH"), *selection.branchId});
    }
    const QString direction = selection.worst ? QStringLiteral("ASC") : QStringLiteral("DESC");
    // Only the quantity changes direction; ties run upwards by PLU and branch in both lists. This
    // inner order decides which rows survive the LIMIT.
    const QString order = QStringLiteral("TOTAL_QTY %1, PLU, BRANCH_ID").arg(direction);
    // The same order again for the outer SELECT, since a join does not promise to keep the order
    // of its subquery.
    const QString outerOrder = QStringLiteral("S.TOTAL_QTY %1, S.PLU, S.BRANCH_ID").arg(direction);
    // The range's lines are summed per branch and PLU first (only lines of a product at a known
    // branch count); the names are joined to the n rows kept.
    m_runQuery(QStringLiteral("SELECT S.BRANCH_ID AS BRANCH_ID, BRANCHES.NAME AS BRANCH_NAME, S.PLU AS PLU, S.SKU AS SKU, "
                              "S.DESCRIPTION AS DESCRIPTION, PRODUCTS.SUPPLIER_NAME AS SUPPLIER_NAME, "
                              "PRODUCTS.DEPARTMENT_NAME AS DEPARTMENT_NAME, PRODUCTS.BRANDLABEL_NAME AS BRANDLABEL_NAME, "
                              "PRODUCTS.CATEGORY_NAME AS CATEGORY_NAME, S.TOTAL_QTY AS TOTAL_QTY, S.AVG_COST AS AVG_COST, "
                              "S.AVG_SELL AS AVG_SELL FROM (SELECT TRANSACTIONS.BRANCH_ID AS BRANCH_ID, "
                              "TRANSACTIONS.PLU AS PLU, MIN(TRANSACTIONS.SKU) AS SKU, "
                              "MIN(TRANSACTIONS.DESCRIPTION) AS DESCRIPTION, COALESCE(SUM(TRANSACTIONS.QUANTITY), 0) AS TOTAL_QTY, "
                              "SUM(TRANSACTIONS.COST_PRICE) AS AVG_COST, SUM(TRANSACTIONS.TOTAL_PRICE) AS AVG_SELL "
                              "FROM TRANSACTIONS WHERE TRANSACTIONS.DATE BETWEEN :START AND :END")
                   + branch
                   + QStringLiteral(" AND TRANSACTIONS.PLU IN (SELECT PLU FROM PRODUCTS) "
                                    "AND TRANSACTIONS.BRANCH_ID IN (SELECT ID FROM BRANCHES) "
                                    "GROUP BY TRANSACTIONS.BRANCH_ID, TRANSACTIONS.PLU ORDER BY ")
                   + order
                   + QStringLiteral(" LIMIT :ROWS) S CROSS JOIN PRODUCTS CROSS JOIN BRANCHES "
                                    "WHERE PRODUCTS.PLU = S.PLU AND BRANCHES.ID = S.BRANCH_ID ORDER BY ")
                   + outerOrder,
               params, m_query);
    ReportGridCursor cursor(m_grid);
    cursor.write({QStringLiteral("BRANCH"), QStringLiteral("PLU"), QStringLiteral("SUPPLIER"), QStringLiteral("SKU"),
                  QStringLiteral("DEPARTMENT"), QStringLiteral("BRAND"), QStringLiteral("CATEGORY"),
                  QStringLiteral("DESCRIPTION"), QStringLiteral("COST"), QStringLiteral("SELL"), QStringLiteral("QUANTITY")});
    cursor.moveDown();
    SellersTotals totals;
    // With no rows the loop is skipped and both totals rows still follow, with zero sums.
    for (; !m_query.eof(); m_query.next()) {
        // AVG_COST and AVG_SELL hold SUMs over the seller's lines, not averages.
        const Money cost = m_query.money(QStringLiteral("AVG_COST"));
        const Money sell = m_query.money(QStringLiteral("AVG_SELL"));
        const qint64 quantity = m_query.integer(QStringLiteral("TOTAL_QTY"));
        cursor.write({m_query.text(QStringLiteral("BRANCH_NAME")), m_query.text(QStringLiteral("PLU")),
                      m_query.text(QStringLiteral("SUPPLIER_NAME")), m_query.text(QStringLiteral("SKU")),
                      m_query.text(QStringLiteral("DEPARTMENT_NAME")), m_query.text(QStringLiteral("BRANDLABEL_NAME")),
                      m_query.text(QStringLiteral("CATEGORY_NAME")), m_query.text(QStringLiteral("DESCRIPTION")),
                      Formats::fixed2(cost), Formats::fixed2(sell), QString::number(quantity)});
        cursor.moveDown();
        // The sums take each figure as its cell shows it.
        totals.cost += cost.roundedToCents();
        // Two rows of 1.004 each show 1.00 and add up to 2.00, where rounding only the final sum
        // would give 2.01.
        totals.sell += sell.roundedToCents();
        totals.quantity += quantity;
    }
    m_query.close();
    cursor.write(totalsCells(QStringLiteral("TOTALS:"), totals));
    // Three down leaves two rows empty: with ten products TOTALS: is in row 11 and OVERALL TOTALS:
    // in row 14.
    cursor.moveDown(3);
    cursor.write(totalsCells(QStringLiteral("OVERALL TOTALS:"), totals));
    return totals;
}

} // namespace Bestworst
