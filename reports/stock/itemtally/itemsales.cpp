/*
 * Fills a twelve-column grid with the sales of a date range, group by group, and returns the
 * overall sums. Run queries one run of picked groups at a time, splits each line's sales into net,
 * VAT and profit with PriceMath, files the lines by group key and hands them to WriteGroups, whose
 * sums build up to the closing row. The passes share the grid cursor and the DbQuery, so each
 * result is closed before the next query.
 */
#include "reports/stock/itemtally/itemsales.h"

#include "core/formats.h"
#include "office/products/pricemath.h"
#include "platform/db/dbquery.h"

#include <QHash>

namespace Itemtally {

namespace {

// The margin is worked out from the summed profit and net sales, as percentages cannot be added:
// 10.00 profit on 20.00 and 10.00 on 80.00 make 20.00 on 100.00, or 20%, not the 31.25% average of
// 50% and 12.5%.
QStringList totalsRow(const QString &caption, const ItemSalesTotals &totals)
{
    return {caption,
            QString(),
            QString(),
            QString(),
            QString(),
            QString::number(totals.quantity),
            Formats::fixed2(totals.cost),
            Formats::fixed2(totals.net),
            Formats::fixed2(totals.vat),
            Formats::fixed2(totals.sales),
            Formats::fixed2(totals.profit),
            Formats::fixed2(PercentOf(totals.profit.toDouble(), totals.net.toDouble()))};
}

} // namespace

ItemSalesTotals &ItemSalesTotals::operator+=(const ItemSalesTotals &other)
{
    quantity += other.quantity;
    cost += other.cost;
    net += other.net;
    vat += other.vat;
    sales += other.sales;
    profit += other.profit;
    return *this;
}

// Grid and query are references that must stay alive as long as the report does.
ItemSalesReport::ItemSalesReport(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query)
    : m_grid(grid), m_runQuery(std::move(runQuery)), m_query(query)
{
}

void ItemSalesReport::ResetGrid()
{
    m_grid.restart(ColumnCount);
    // Wide enough for a PLU, a description and "OVERALL TOTALS" in the grid's font.
    const int widths[ColumnCount] = {110, 120, 200, 120, 60, 40, 75, 75, 75, 75, 75, 60};
    for (int column = 0; column < ColumnCount; ++column)
        m_grid.setColumnWidth(column, widths[column]);
}

bool ItemSalesReport::IsBoldRow(const QString &firstCell)
{
    // These captions carry no colon and must stay equal to the first cells of HeaderRow and
    // totalsRow, or those rows lose their bold face on paper.
    return firstCell == QLatin1String("PLU") || firstCell == QLatin1String("TOTALS")
        || firstCell == QLatin1String("OVERALL TOTALS");
}

QStringList ItemSalesReport::HeaderRow(const QString &labelHeader)
{
    // The order follows the Column enum; the print form picks its cells by these numbers, so
    // moving a column here means changing its slots too.
    return {"PLU", labelHeader, "Description", "Category", "VAT Rate", "Qty",
            "Cost", "Sold - VAT", "VAT Sold", "Sold", "Profit", "Margin"};
}

void ItemSalesReport::WriteHeaderRow(int row, const QString &labelHeader)
{
    m_grid.setCells(row, HeaderRow(labelHeader));
}

// One grouped query per run of picked groups: a line per product and VAT rate, in description
// order; each group's lines are then written in pick order. The range's sale lines lead the
// join (CROSS JOIN keeps that order on the embedded database, whose planner would otherwise
// walk every product of the picked groups). A line has one rate, so its sales
// without VAT are its sales sum x 100 / (100 + rate), worked out exactly with the product
// file's price arithmetic.
ItemSalesTotals ItemSalesReport::Run(const ItemSalesSelection &selection)
{
    using Line = GroupLine<ItemSalesTotals>;
    ResetGrid();
    ReportGridCursor cursor(m_grid);
    ItemSalesTotals overall;
    for (const PickedGroups &run : GroupRuns(selection.groups, m_groupsPerQuery)) {
        const SearchFilter condition = PickedGroupsCondition(selection.groupBy, run);
        // BETWEEN takes in both ends of the range, and an end before the start matches no line.
        DbParams params{{QStringLiteral(":START"), selection.start}, {QStringLiteral(":END"), selection.end}};
        params += condition.values;
        QString branch;
        if (selection.branchId) {
            branch = QStringLiteral(" AND TRANSACTIONS.BRANCH_ID = :BRANCH");
            params.append({QStringLiteral(":BRANCH"), *selection.branchId});
        }
        // Grouping by rate as well gives a product sold at 20% and at 0% two lines, each with a
        // single rate for taking the VAT out. NULLS FIRST is spelled out because SQLite and
        // PostgreSQL place nulls differently by default, and the PLU settles the order of equal
        // descriptions.
        m_runQuery(QStringLiteral(
                       "SELECT PRODUCTS.PLU AS PLU, MIN(PRODUCTS.%1) AS GROUP_KEY, MIN(PRODUCTS.SKU) AS SKU, "
                       "MIN(PRODUCTS.DEPARTMENT_NAME) AS DEPARTMENT_NAME, "
                       "MIN(PRODUCTS.BRANDLABEL_NAME) AS BRANDLABEL_NAME, MIN(PRODUCTS.CATEGORY_NAME) AS CATEGORY_NAME, "
                       "MIN(PRODUCTS.DESCRIPTION) AS DESCRIPTION, MIN(PRODUCTS.%2) AS GROUP_LABEL, "
                       "TRANSACTIONS.VAT_RATE AS VAT_RATE, SUM(TRANSACTIONS.QUANTITY) AS QUANTITY, "
                       "SUM(TRANSACTIONS.COST_PRICE) AS COST, SUM(TRANSACTIONS.TOTAL_PRICE) AS SALES "
                       "FROM TRANSACTIONS CROSS JOIN PRODUCTS "
                       "WHERE PRODUCTS.PLU = TRANSACTIONS.PLU AND TRANSACTIONS.DATE BETWEEN :START AND :END AND ")
                           .arg(selection.groupBy.GroupKeyColumn, selection.groupBy.GroupLabelColumn)
                       + condition.text + branch
                       + QStringLiteral(" GROUP BY PRODUCTS.PLU, TRANSACTIONS.VAT_RATE "
                                        "ORDER BY MIN(PRODUCTS.DESCRIPTION) NULLS FIRST, PRODUCTS.PLU, "
                                        "TRANSACTIONS.VAT_RATE NULLS FIRST"),
                   params, m_query);
        QHash<QString, QList<Line>> linesByGroup;
        for (; !m_query.eof(); m_query.next()) {
            const Money rate = Money::fromDouble(m_query.number(QStringLiteral("VAT_RATE")));
            const Money cost = m_query.money(QStringLiteral("COST"));
            const Money sales = m_query.money(QStringLiteral("SALES"));
            // Cost and sales go in as read, before they are rounded to cents. At a rate of 20,
            // sales of 120.00 give 120 x 100 / 120 = 100.00 net.
            const PriceMath::SalesFigures figures = PriceMath::salesFigures(cost, sales, rate);
            Line line;
            // The sums are taken from these figures, the ones the cells below show, so a column
            // adds up to its totals row.
            line.figures = {m_query.integer(QStringLiteral("QUANTITY")), cost.roundedToCents(), figures.net,
                            figures.vat, sales.roundedToCents(), figures.profit};
            line.cells = {m_query.text(QStringLiteral("PLU")), m_query.text(QStringLiteral("GROUP_LABEL")),
                          m_query.text(QStringLiteral("DESCRIPTION")), m_query.text(QStringLiteral("CATEGORY_NAME")),
                          Formats::fixed2(rate), QString::number(line.figures.quantity),
                          Formats::fixed2(line.figures.cost), Formats::fixed2(line.figures.net),
                          Formats::fixed2(line.figures.vat), Formats::fixed2(line.figures.sales),
                          Formats::fixed2(line.figures.profit), figures.margin.toText()};
            // Appending keeps the description order inside each group; the hash itself has no
            // order, so the picked keys supply that of the groups.
            linesByGroup[GroupKeyText(m_query.value(QStringLiteral("GROUP_KEY")))].append(std::move(line));
        }
        m_query.close();
        overall += WriteGroups<QString, ItemSalesTotals>(
            cursor, GroupKeys(run), linesByGroup, HeaderRow(selection.groupBy.GroupLabelHeader),
            [](const ItemSalesTotals &sums) { return totalsRow(QStringLiteral("TOTALS"), sums); });
    }
    // Written even when no group had sales; its sums are then 0.
    cursor.write(totalsRow(QStringLiteral("OVERALL TOTALS"), overall));
    return overall;
}

} // namespace Itemtally
