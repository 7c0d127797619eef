/*
 * Builds the sell-through grid from three grouped queries, one each for order lines, stock and
 * sales. OrderSummary decides which groups appear and in what order. Fill then fetches stock and
 * sales through sumByGroup and matches them to those groups by GroupKey, so it needs the rows
 * OrderSummary gave for the same selection. The three queries share m_query, which is why each
 * result is read out into a list or hash before the next one runs.
 */
#include "reports/stock/flowrate/sellthrough.h"

#include "core/formats.h"
#include "platform/db/dbquery.h"
#include "reports/shell/reportformats.h"

namespace Flowrate {

const QList<SellThroughGrouping> &Groupings()
{
    // Grouping by the ID column keeps two suppliers with the same name as two rows. PLU and
    // Description have no separate ID, so the same column both groups and shows.
    static const QList<SellThroughGrouping> groupings = {
        {QStringLiteral("Supplier"), QStringLiteral("SUPPLIER_ID"), QStringLiteral("SUPPLIER_NAME")},
        {QStringLiteral("Department"), QStringLiteral("DEPARTMENT_ID"), QStringLiteral("DEPARTMENT_NAME")},
        {QStringLiteral("Category"), QStringLiteral("CATEGORY_ID"), QStringLiteral("CATEGORY_NAME")},
        {QStringLiteral("Brand Label"), QStringLiteral("BRANDLABEL_ID"), QStringLiteral("BRANDLABEL_NAME")},
        {QStringLiteral("Vat Rate"), QStringLiteral("VAT_ID"), QStringLiteral("VAT_NAME")},
        {QStringLiteral("PLU"), QStringLiteral("PLU"), QStringLiteral("PLU")},
        {QStringLiteral("Description"), QStringLiteral("DESCRIPTION"), QStringLiteral("DESCRIPTION")},
    };
    return groupings;
}

SellThroughReport::SellThroughReport(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query)
    : m_grid(grid), m_runQuery(std::move(runQuery)), m_query(query)
{
}

void SellThroughReport::ResetGrid(const QString &groupHeader)
{
    m_grid.setColCount(ColumnCount);
    m_grid.setRowCount(2);
    m_grid.clearCells();
    // The captions follow the order of the Column enum, which Fill's cells follow too; a new
    // column has to go into all three at the same position.
    m_grid.setCells(0, {groupHeader, QStringLiteral("Ordered"), QStringLiteral("Booked In"), QStringLiteral("Outstanding"),
                        QStringLiteral("Sold"), QStringLiteral("Stock"), QStringLiteral("Sell Thru"),
                        QStringLiteral("Sold/BookIn")});
    // Column 0 gets 215, columns 1 to 5 get 120, and the two ratio columns, 6 and 7, get 75.
    for (int column = 0; column < ColumnCount; ++column)
        m_grid.setColumnWidth(column, column == Group ? 215 : column >= SellThru ? 75 : 120);
}

QList<OrderSummaryRow> SellThroughReport::OrderSummary(const SellThroughSelection &selection)
{
    const QString group = QStringLiteral("PRODUCTS.") + selection.grouping.groupColumn;
    const QString shown = QStringLiteral("PRODUCTS.") + selection.grouping.shownColumn;
    // The shown column is not in GROUP BY, hence MIN: a group with differing names shows the
    // lowest. OS is delivered minus ordered, so 10 ordered and 4 delivered give -6. NULLS FIRST is
    // spelled out because databases differ in where they put NULL, and the group value as second
    // key fixes the order of equal names. The filter text can follow the join condition directly,
    // as each of its conditions opens with " and ".
    const QString sql =
        QStringLiteral("SELECT %1 AS GROUP_VALUE, MIN(%2) AS SHOWN, COALESCE(SUM(ORDERS.QTY), 0) AS ORDERED, "
                       "COALESCE(SUM(ORDERS.DELIVERY), 0) AS BOOKED_IN, "
                       "COALESCE(SUM(COALESCE(ORDERS.DELIVERY, 0) - COALESCE(ORDERS.QTY, 0)), 0) AS OS "
                       "FROM ORDERS CROSS JOIN PRODUCTS WHERE PRODUCTS.PLU = ORDERS.PLU%3 "
                       "GROUP BY %1 ORDER BY MIN(%2) NULLS FIRST, %1 NULLS FIRST")
            .arg(group, shown, selection.productFilter.text);
    m_runQuery(sql, selection.productFilter.values, m_query);
    QList<OrderSummaryRow> rows;
    for (; !m_query.eof(); m_query.next()) {
        rows.append({m_query.value(QStringLiteral("GROUP_VALUE")), m_query.text(QStringLiteral("SHOWN")),
                     m_query.integer(QStringLiteral("ORDERED")), m_query.integer(QStringLiteral("BOOKED_IN")),
                     m_query.integer(QStringLiteral("OS"))});
    }
    return rows;
}

// The text arguments are SQL fragments pasted into the statement. extraCondition must be empty or
// open with " AND ", because it lands behind an existing WHERE condition; the branch and the
// filter values travel as parameters.
QHash<QString, qint64> SellThroughReport::sumByGroup(const QString &sum, const QString &table, const QString &branchColumn,
                                                     const QString &extraCondition,
                                                     const SellThroughSelection &selection)
{
    // The lines lead and each finds its product by PLU: the embedded database then reads the
    // table once instead of looking its lines up product by product.
    QString group = QStringLiteral("PRODUCTS.") + selection.grouping.groupColumn;
    QString source = table + QStringLiteral(" CROSS JOIN PRODUCTS");
    QString where = QStringLiteral(" WHERE PRODUCTS.PLU = %1.PLU").arg(table);
    // The column tested against ORDERS below. It has to change together with the source, since
    // PRODUCTS is not in the FROM clause when the join is dropped.
    QString plu = QStringLiteral("PRODUCTS.PLU");
    // By PLU without a product filter the table's own PLU is the group: no join at all (a line
    // whose PLU has no product forms a group no order line has, so it is never shown).
    if (selection.grouping.groupColumn == QLatin1String("PLU") && selection.productFilter.isEmpty()) {
        group = plu = table + QStringLiteral(".PLU");
        // With the join gone its condition goes too; "1 = 1" keeps a WHERE for the " AND ..."
        // parts that follow.
        source = table;
        where = QStringLiteral(" WHERE 1 = 1");
    }
    // A copy, so that the branch can be added without touching the caller's selection.
    DbParams params = selection.productFilter.values;
    if (selection.branchId) {
        where += QStringLiteral(" AND %1 = :BRANCH_ID").arg(branchColumn);
        params.append({QStringLiteral(":BRANCH_ID"), *selection.branchId});
    }
    // A subquery, never a join: each stock row and sale line counts once.
    if (selection.ignoreNotOrdered)
        where += QStringLiteral(" AND %1 IN (SELECT PLU FROM ORDERS)").arg(plu);
    where += extraCondition + selection.productFilter.text;
    // SUM over nothing but NULLs is NULL; COALESCE turns that into 0.
    m_runQuery(QStringLiteral("SELECT %1 AS GROUP_VALUE, COALESCE(%2, 0) AS FIGURE FROM %3%4 GROUP BY %1")
                   .arg(group, sum, source, where),
               params, m_query);
    QHash<QString, qint64> figures;
    for (; !m_query.eof(); m_query.next())
        figures.insert(GroupKey(m_query.value(QStringLiteral("GROUP_VALUE"))), m_query.integer(QStringLiteral("FIGURE")));
    return figures;
}

QHash<QString, qint64> SellThroughReport::StockByGroup(const SellThroughSelection &selection)
{
    return sumByGroup(QStringLiteral("SUM(BRANCHSTOCK.STOCK_QUANTITY)"),
                      QStringLiteral("BRANCHSTOCK"),
                      QStringLiteral("BRANCHSTOCK.BRANCH_ID"), QString(), selection);
}

QHash<QString, qint64> SellThroughReport::SoldByGroup(const SellThroughSelection &selection)
{
    // A sale line with an empty discount counts as undiscounted, so it stays in when discounts are
    // ignored.
    return sumByGroup(QStringLiteral("SUM(TRANSACTIONS.QUANTITY)"),
                      QStringLiteral("TRANSACTIONS"),
                      QStringLiteral("TRANSACTIONS.BRANCH_ID"),
                      selection.ignoreDiscounts ? QStringLiteral(" AND COALESCE(TRANSACTIONS.DISCOUNT, 0) = 0") : QString(),
                      selection);
}

SellThroughTotals SellThroughReport::Fill(const SellThroughSelection &selection, const QList<OrderSummaryRow> &summary,
                                          const std::function<void(int row)> &progress)
{
    // Both lookups are complete before the loop starts, so the loop itself runs no query, however
    // many groups there are.
    const QHash<QString, qint64> stock = StockByGroup(selection);
    const QHash<QString, qint64> sold = SoldByGroup(selection);
    ResetGrid(selection.grouping.item);
    // One row more than the summary, for the header; an empty summary leaves the header alone.
    m_grid.setRowCount(int(summary.size()) + 1);
    SellThroughTotals totals;
    for (int index = 0; index < summary.size(); ++index) {
        if (progress)
            progress(index);
        const OrderSummaryRow &row = summary[index];
        const QString key = GroupKey(row.groupValue);
        // value() gives 0 for a missing key, so a group that was ordered but has no stock or sales
        // still gets its row. The reverse does not hold: stock or sales of a group without order
        // lines appear neither in the grid nor in the totals.
        const qint64 groupStock = stock.value(key);
        const qint64 groupSold = sold.value(key);
        m_grid.setCells(index + 1, {row.shown, QString::number(row.ordered), QString::number(row.bookedIn),
                                    QString::number(row.outstanding), QString::number(groupSold),
                                    QString::number(groupStock), SellThruText(groupSold, groupStock),
                                    SoldPerBookInText(groupSold, row.bookedIn)});
        totals.ordered += row.ordered;
        totals.bookedIn += row.bookedIn;
        totals.outstanding += row.outstanding;
        totals.sold += groupSold;
        totals.stock += groupStock;
    }
    return totals;
}

QString SellThroughReport::GroupKey(const QVariant &value)
{
    // The "=" prefix keeps real values apart from the NULL key: an empty text becomes "=", not the
    // NULL key. Going through text also lets the number 7 and the text "7" meet as "=7".
    return value.isNull() ? QStringLiteral("\x01null") : QStringLiteral("=") + value.toString();
}

QString SellThroughReport::SellThruText(qint64 sold, qint64 stock)
{
    // 30 sold with 10 left is 30 / 40, shown as "75.00".
    return Formats::fixed2(PercentOf(double(sold), double(sold + stock)));
}

QString SellThroughReport::SoldPerBookInText(qint64 sold, qint64 bookedIn)
{
    // This can pass 100: 50 sold against 40 booked in gives "125.00".
    return Formats::fixed2(PercentOf(double(sold), double(bookedIn)));
}

} // namespace Flowrate
