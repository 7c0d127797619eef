/*
 * Values the stock with one SQL query and writes the result to a grid as finished texts. Run
 * resets the grid, builds the query from the selection, fills a row for each branch and group,
 * then adds the blank and totals rows and returns the totals. The query does the grouping, summing
 * and ordering; rounding, gross profit and totals are worked out here. The grid and the query are
 * held by reference and have to outlive the object.
 */
#include "reports/stock/shelfworth/stockevaluation.h"

#include "core/formats.h"
#include "platform/db/dbquery.h"

namespace Shelfworth {

StockEvaluationReport::StockEvaluationReport(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query)
    : m_grid(grid), m_runQuery(std::move(runQuery)), m_query(query)
{
}

void StockEvaluationReport::ResetGrid(const QString &groupByText)
{
    m_grid.restart(ColumnCount);
    for (int column = 0; column < ColumnCount; ++column)
        m_grid.setColumnWidth(column, 120);
    // A branch's full name and a group's label fit.
    m_grid.setColumnWidth(Branch, 180);
    m_grid.setColumnWidth(Group, 180);
    const QStringList headers{"Branch", groupByText, "Units", "AVG Unit Cost", "AVG Unit Retail",
                              "Total Cost", "Total Retail", "Total G.Profit"};
    for (int column = 0; column < ColumnCount; ++column)
        m_grid.setCell(column, 0, headers[column]);
}

QString StockEvaluationReport::GroupLabel(const GroupByDefinition &groupBy, const QString &label,
                                          const QString &category, const QString &department)
{
    // Decides by the key column, not by the text shown in the header.
    if (groupBy.GroupKeyColumn == QLatin1String("DEPARTMENT_ID"))
        return category.left(5) + QStringLiteral(" / ") + department.left(10);
    return label;
}

// Prices are the product file's (not the branch prices); the averages are plain averages over
// the group's stock rows, not weighted by stock. An empty stock figure counts as 0.
StockEvaluationTotals StockEvaluationReport::Run(const StockEvaluationSelection &selection,
                                                 const std::function<void(int, int)> &progress)
{
    const GroupByDefinition &groupBy = selection.groupBy;
    ResetGrid(groupBy.GroupByText);
    DbParams params;
    QString branch;
    // Without a branch there is no condition, and rows of all branches are read.
    if (selection.branchId) {
        branch = QStringLiteral(" AND BRANCHSTOCK.BRANCH_ID = :BRANCH");
        params.append({QStringLiteral(":BRANCH"), *selection.branchId});
    }
    // The filter's values follow the branch parameter, in the order in which the conditions are
    // added to the SQL below; a condition and its values must go in together.
    params += selection.productFilter.values;
    // %1 and %2 are column names from groupBy, since names cannot be bound as parameters; by
    // department, %1 is DEPARTMENT_ID. The names go through MIN because they are not in GROUP BY.
    // Ordering by key after label keeps groups with the same label apart, and NULLS FIRST is
    // spelled out because databases differ in where nulls go by default.
    m_runQuery(QStringLiteral(
                   "SELECT BRANCHSTOCK.BRANCH_ID AS BRANCH_ID, MIN(BRANCHSTOCK.BRANCH_NAME) AS BRANCH_NAME, "
                   "MIN(PRODUCTS.DEPARTMENT_NAME) AS DEPARTMENT_NAME, MIN(PRODUCTS.CATEGORY_NAME) AS CATEGORY_NAME, "
                   "PRODUCTS.%1 AS GROUP_KEY, MIN(PRODUCTS.%2) AS GROUP_LABEL, "
                   "COALESCE(SUM(PRODUCTS.CURRENT_COST_PRICE * COALESCE(BRANCHSTOCK.STOCK_QUANTITY, 0)), 0) AS TOTAL_COST, "
                   "COALESCE(SUM(PRODUCTS.RETAIL_PRICE * COALESCE(BRANCHSTOCK.STOCK_QUANTITY, 0)), 0) AS TOTAL_RETAIL, "
                   "AVG(PRODUCTS.RETAIL_PRICE) AS UNIT_RETAIL, AVG(PRODUCTS.CURRENT_COST_PRICE) AS UNIT_COST, "
                   "COALESCE(SUM(COALESCE(BRANCHSTOCK.STOCK_QUANTITY, 0)), 0) AS UNITS "
                   "FROM BRANCHSTOCK JOIN PRODUCTS ON PRODUCTS.PLU = BRANCHSTOCK.PLU WHERE BRANCHSTOCK.PLU IS NOT NULL")
                       .arg(groupBy.GroupKeyColumn, groupBy.GroupLabelColumn)
                   + branch + selection.productFilter.text
                   + QStringLiteral(" GROUP BY BRANCHSTOCK.BRANCH_ID, PRODUCTS.%1 "
                                    "ORDER BY MIN(PRODUCTS.%2) NULLS FIRST, PRODUCTS.%1 NULLS FIRST, BRANCHSTOCK.BRANCH_ID")
                         .arg(groupBy.GroupKeyColumn, groupBy.GroupLabelColumn),
               params, m_query);

    const int resultRows = m_query.recordCount();
    m_grid.setRowCount(resultRows + 1);
    StockEvaluationTotals totals;
    Money unitCosts;
    Money unitRetails;
    int row = 1;
    for (; !m_query.eof(); m_query.next(), ++row) {
        // Money counts in ten-thousandths here, so 3 units become 30000 and are shown as "3".
        const Money units = Money::fromUnits(m_query.integer(QStringLiteral("UNITS")) * 10000);
        const Money unitCost = m_query.money(QStringLiteral("UNIT_COST")).roundedToCents();
        const Money unitRetail = m_query.money(QStringLiteral("UNIT_RETAIL")).roundedToCents();
        // Rounded before adding up, so the totals row equals the sum of the figures shown above
        // it.
        const Money cost = m_query.money(QStringLiteral("TOTAL_COST")).roundedToCents();
        const Money retail = m_query.money(QStringLiteral("TOTAL_RETAIL")).roundedToCents();
        // In the order of the Column enum, since the loop below uses the position as the column.
        const QStringList cells{m_query.text(QStringLiteral("BRANCH_NAME")),
                                GroupLabel(groupBy, m_query.text(QStringLiteral("GROUP_LABEL")),
                                           m_query.text(QStringLiteral("CATEGORY_NAME")),
                                           m_query.text(QStringLiteral("DEPARTMENT_NAME"))),
                                Formats::shortest(units),
                                Formats::thousands(unitCost),
                                Formats::thousands(unitRetail),
                                Formats::thousands(cost),
                                Formats::thousands(retail),
                                Formats::thousands(retail - cost)};
        for (int column = 0; column < ColumnCount; ++column)
            m_grid.setCell(column, row, cells[column]);
        totals.units += units;
        totals.cost += cost;
        totals.retail += retail;
        unitCosts += unitCost;
        unitRetails += unitRetail;
        // The callback is optional; the first figure runs from 1 to resultRows.
        if (progress)
            progress(row, resultRows);
    }

    // An empty row, then the totals; the average columns are the mean of the rows' averages.
    m_grid.setRowCount(resultRows + 3);
    // With 4 result rows the header is row 0, the data rows 1 to 4, the blank row 5 and the totals
    // row 6, 7 rows in all.
    const int last = resultRows + 2;
    m_grid.setCell(Group, last, QStringLiteral("TOTALS:"));
    m_grid.setCell(Units, last, Formats::shortest(totals.units));
    // resultRows is 0 when nothing matched, and the average is then zero instead of a division by
    // zero. Row averages of 2.00 and 4.00 give 3.00.
    m_grid.setCell(UnitCost, last, Formats::thousands(resultRows ? unitCosts / resultRows : Money()));
    m_grid.setCell(UnitRetail, last, Formats::thousands(resultRows ? unitRetails / resultRows : Money()));
    m_grid.setCell(TotalCost, last, Formats::thousands(totals.cost));
    m_grid.setCell(TotalRetail, last, Formats::thousands(totals.retail));
    m_grid.setCell(GrossProfit, last, Formats::thousands(totals.grossProfit()));
    return totals;
}

} // namespace Shelfworth
