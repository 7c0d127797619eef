/*
 * Fills a ten-column grid with products, their unit prices and their stock, group by group, and
 * returns the overall sums. Run clears the grid, then for each run of picked groups queries the
 * database, files the rows by group key in memory and lets WriteGroups put them out through one
 * cursor that moves on down the grid. Every query goes through the same DbQuery, so one result is
 * read and closed before the next is asked for.
 */
#include "reports/stock/itemstand/itemstock.h"

#include "core/formats.h"
#include "platform/db/dbquery.h"

#include <QHash>

namespace Itemstand {

namespace {

QStringList totalsRow(const QString &caption, const ItemStockTotals &totals)
{
    return {caption,
            QString(),
            QString(),
            QString(),
            QString(),
            QString(),
            Formats::fixed2(totals.cost),
            Formats::fixed2(totals.retail),
            Formats::fixed2(totals.branchPrice),
            QString::number(totals.stock)};
}

} // namespace

ItemStockTotals &ItemStockTotals::operator+=(const ItemStockTotals &other)
{
    cost += other.cost;
    retail += other.retail;
    branchPrice += other.branchPrice;
    stock += other.stock;
    return *this;
}

// The grid and the query are held by reference and must outlive the report.
ItemStockReport::ItemStockReport(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query)
    : m_grid(grid), m_runQuery(std::move(runQuery)), m_query(query)
{
}

void ItemStockReport::ResetGrid()
{
    m_grid.restart(ColumnCount);
    // Wide enough for a PLU, the names, a description and "OVERALL TOTALS:" in the grid's font.
    const int widths[ColumnCount] = {120, 150, 110, 120, 120, 220, 70, 70, 90, 50};
    for (int column = 0; column < ColumnCount; ++column)
        m_grid.setColumnWidth(column, widths[column]);
}

bool ItemStockReport::IsBoldRow(const QString &firstCell)
{
    // Exact matches, colons included: a caption changed in HeaderRow or totalsRow has to change
    // here too, or its row loses the bold face. Product lines have a PLU in this cell and the
    // spacer rows nothing.
    return firstCell == QLatin1String("PLU:") || firstCell == QLatin1String("TOTALS:")
        || firstCell == QLatin1String("OVERALL TOTALS:");
}

QStringList ItemStockReport::HeaderRow(const QString &labelHeader)
{
    return {"PLU:", "Supplier", labelHeader, "Category", "Department", "Description:",
            "Cost:", "Sell:", "AVG Br Sell:", "Qty"};
}

void ItemStockReport::WriteHeaderRow(int row, const QString &labelHeader)
{
    m_grid.setCells(row, HeaderRow(labelHeader));
}

// The picked groups are read a run of groups at a time, one grouped query per run over the
// products with branch stock rows; each group's lines are then written in pick order. An empty
// stock figure or branch price counts as 0, a zero branch price too. Column 8 shows the average
// branch price, or the product's own retail price when that average is 0.
ItemStockTotals ItemStockReport::Run(const ItemStockSelection &selection)
{
    using Line = GroupLine<ItemStockTotals>;
    ResetGrid();
    ReportGridCursor cursor(m_grid);
    ItemStockTotals overall;
    // 1,200 picked groups at 500 per query take three passes; with none picked the overall row
    // below is all there is, with zero sums.
    for (const PickedGroups &run : GroupRuns(selection.groups, m_groupsPerQuery)) {
        const SearchFilter condition = PickedGroupsCondition(selection.groupBy, run);
        DbParams params = condition.values;
        QString branch;
        // The condition and its parameter are added together, so the text does not name a branch
        // parameter that has no value.
        if (selection.branchId) {
            branch = QStringLiteral(" AND BRANCHSTOCK.BRANCH_ID = :BRANCH");
            params.append({QStringLiteral(":BRANCH"), *selection.branchId});
        }
        // Column names cannot be bound as parameters, so arg() puts them into the text; it works
        // on this literal before the condition is added, so a percent sign there stays as it is.
        // Grouping by PLU folds a product's branch rows into one, and MIN lets the product columns
        // stand beside it. No order by group is needed, since the hash below sorts the rows out.
        m_runQuery(QStringLiteral(
                       "SELECT PRODUCTS.PLU AS PLU, MIN(PRODUCTS.%1) AS GROUP_KEY, "
                       "MIN(PRODUCTS.SUPPLIER_NAME) AS SUPPLIER_NAME, "
                       "MIN(PRODUCTS.CATEGORY_NAME) AS CATEGORY_NAME, MIN(PRODUCTS.DEPARTMENT_NAME) AS DEPARTMENT_NAME, "
                       "MIN(PRODUCTS.DESCRIPTION) AS DESCRIPTION, MIN(PRODUCTS.%2) AS GROUP_LABEL, "
                       "COALESCE(SUM(COALESCE(BRANCHSTOCK.STOCK_QUANTITY, 0)), 0) AS STOCK, "
                       "MIN(PRODUCTS.CURRENT_COST_PRICE) AS COST, MIN(PRODUCTS.RETAIL_PRICE) AS RETAIL, "
                       "AVG(COALESCE(BRANCHSTOCK.BSRETAIL_PRICE, 0)) AS BRANCH_PRICE "
                       "FROM PRODUCTS JOIN BRANCHSTOCK ON BRANCHSTOCK.PLU = PRODUCTS.PLU WHERE ")
                           .arg(selection.groupBy.GroupKeyColumn, selection.groupBy.GroupLabelColumn)
                       + condition.text + branch + QStringLiteral(" GROUP BY PRODUCTS.PLU ORDER BY PRODUCTS.PLU"),
                   params, m_query);
        QHash<QString, QList<Line>> linesByGroup;
        for (; !m_query.eof(); m_query.next()) {
            const Money retail = m_query.money(QStringLiteral("RETAIL")).roundedToCents();
            Money branchPrice = m_query.money(QStringLiteral("BRANCH_PRICE")).roundedToCents();
            // Rounding comes first, so an average of 0.004 is 0.00 here and gives way to the
            // retail price.
            if (branchPrice.isZero())
                branchPrice = retail;
            Line line;
            line.figures = {m_query.money(QStringLiteral("COST")).roundedToCents(), retail, branchPrice,
                            m_query.integer(QStringLiteral("STOCK"))};
            // The cells are made from the rounded figures that also go into the sums, so a totals
            // row equals its column added up by hand.
            line.cells = {m_query.text(QStringLiteral("PLU")), m_query.text(QStringLiteral("SUPPLIER_NAME")),
                          m_query.text(QStringLiteral("GROUP_LABEL")), m_query.text(QStringLiteral("CATEGORY_NAME")),
                          m_query.text(QStringLiteral("DEPARTMENT_NAME")), m_query.text(QStringLiteral("DESCRIPTION")),
                          Formats::fixed2(line.figures.cost), Formats::fixed2(line.figures.retail),
                          Formats::fixed2(line.figures.branchPrice), QString::number(line.figures.stock)};
            // Appending keeps the query's PLU order within each group.
            linesByGroup[GroupKeyText(m_query.value(QStringLiteral("GROUP_KEY")))].append(std::move(line));
        }
        m_query.close();
        overall += WriteGroups<QString, ItemStockTotals>(
            cursor, GroupKeys(run), linesByGroup, HeaderRow(selection.groupBy.GroupLabelHeader),
            [](const ItemStockTotals &sums) { return totalsRow(QStringLiteral("TOTALS:"), sums); });
    }
    cursor.write(totalsRow(QStringLiteral("OVERALL TOTALS:"), overall));
    return overall;
}

} // namespace Itemstand
