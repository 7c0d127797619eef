/*
 * Works out the supplier performance figures per product group and writes them to the grid, one
 * line per picked group and an overall line. Run asks Figures for a map from group key to figures,
 * which three grouped queries fill in turn: orders, returns to suppliers and sales. Each goes
 * through runBlock, which adds the group and product conditions and passes every result row to a
 * small function that stores it. The queries share one DbQuery, so a block is read to its end
 * before the next one starts. WriteRow derives percentages, available and unsold amounts only when
 * a line is written.
 */
#include "reports/stock/vendorscore/supplierperformance.h"

#include "core/formats.h"
#include "platform/db/dbquery.h"

namespace Vendorscore {

namespace {

// In column order, the same order as the cells in WriteRow. The first text is replaced by the
// group heading, and the closing "1" fills BoldMarker, which marks the header row as bold.
const char *const Headers[] = {"", "Ord Qty", "Ord Cost", "Del %", "Del Qty", "Del Cost", "Ret %", "Ret Qty",
                               "Ret Cost", "Avl Qty", "Avl Cost", "SFull %", "SFull Qty", "SFull Cost", "SDisc %",
                               "SDisc Qty", "SDisc Cost", "RCust Qty", "RCust Cost", "USold Qty", "USold Cost", "1"};

QString percent(qint64 part, qint64 whole)
{
    return Formats::fixed2(PercentOf(double(part), double(whole)));
}

// The group condition and the product filter after a query's own conditions.
DbParams withFilter(DbParams params, const SearchFilter &group, const SearchFilter &filter)
{
    params += group.values;
    params += filter.values;
    return params;
}

} // namespace

// Adds amounts only. WriteRow derives the percentages anew from the totals, so Overall is not an
// average of the lines: 8 delivered of 10 and 0 of 20 give 8 of 30, about 26.67 percent, and not
// 40.
PerformanceFigures &PerformanceFigures::operator+=(const PerformanceFigures &other)
{
    orderedQty += other.orderedQty;
    orderedCost += other.orderedCost;
    deliveredQty += other.deliveredQty;
    deliveredCost += other.deliveredCost;
    returnedQty += other.returnedQty;
    returnedCost += other.returnedCost;
    soldFullQty += other.soldFullQty;
    soldFullCost += other.soldFullCost;
    soldDiscountQty += other.soldDiscountQty;
    soldDiscountCost += other.soldDiscountCost;
    customerReturnQty += other.customerReturnQty;
    customerReturnCost += other.customerReturnCost;
    return *this;
}

SupplierPerformanceReport::SupplierPerformanceReport(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query)
    : m_grid(grid), m_runQuery(std::move(runQuery)), m_query(query)
{
}

void SupplierPerformanceReport::ResetGrid()
{
    m_grid.restart(ColumnCount);
    m_grid.setColumnWidth(Group, 120);
    for (int column : {OrdQty, DelQty, RetQty, AvlQty, FullQty, DiscQty, CustQty, UnsoldQty})
        m_grid.setColumnWidth(column, 56);
    for (int column : {DelPercent, RetPercent, FullPercent, DiscPercent})
        m_grid.setColumnWidth(column, 48);
    for (int column : {OrdCost, DelCost, RetCost, AvlCost, FullCost, DiscCost, CustCost, UnsoldCost})
        m_grid.setColumnWidth(column, 72);
    // Hidden by its width, yet still filled: the screen and the print form read the row's weight
    // from it.
    m_grid.setColumnWidth(BoldMarker, 0);
}

void SupplierPerformanceReport::Run(const PerformanceSelection &selection,
                                    const std::function<void(const QString &)> &progress)
{
    ResetGrid();
    WriteHeaderRow(0, selection.groupBy.GroupLabelHeader);
    m_grid.appendEmptyRow();
    // Without picked groups no query runs and no group condition is built; the grid then gets just
    // the header and an Overall line.
    const FiguresByGroup byGroup =
        selection.groups.isEmpty()
            ? FiguresByGroup()
            : Figures(selection, PickedGroupsCondition(selection.groupBy, selection.groups), progress);
    // Row 0 is the header. A row is appended before it is written, and the loop leaves one empty
    // row behind for Overall: three groups take rows 1 to 3 and Overall row 4.
    int row = 1;
    PerformanceFigures overall;
    for (const PickedGroup &group : selection.groups) {
        // A group that no query returned is missing from the map; value() then gives default
        // figures, so the group still gets its line.
        const PerformanceFigures figures = byGroup.value(GroupKeyText(group.key));
        WriteRow(row, group.name, figures, false);
        // These costs are already rounded to cents per group, so the Overall costs match the sum
        // of the lines above.
        overall += figures;
        m_grid.appendEmptyRow();
        ++row;
    }
    WriteRow(row, QStringLiteral("Overall"), overall, true);
}

// The three blocks fill different fields of the same map entries, so a group found by just one of
// them is kept as well. The progress function may be empty.
SupplierPerformanceReport::FiguresByGroup SupplierPerformanceReport::Figures(
    const PerformanceSelection &selection, const SearchFilter &groups, const std::function<void(const QString &)> &progress)
{
    FiguresByGroup figures;
    if (progress)
        progress(QStringLiteral("Orders"));
    addOrders(selection, groups, figures);
    if (progress)
        progress(QStringLiteral("Returns"));
    addSupplierReturns(selection, groups, figures);
    if (progress)
        progress(QStringLiteral("Sales"));
    addSales(selection, groups, figures);
    return figures;
}

// Takes the same queries as Run, narrowed to a single key, and leaves the grid alone.
PerformanceFigures SupplierPerformanceReport::GroupFigures(const PerformanceSelection &selection, const QString &key)
{
    return Figures(selection, GroupCondition(selection.groupBy, key)).value(GroupKeyText(key));
}

// Builds and runs one grouped query and hands its rows to add. The group condition is joined on
// directly, so fromWhere has to end in WHERE or AND and the group condition must not be empty; the
// product filter has to bring its own leading AND or be empty.
void SupplierPerformanceReport::runBlock(const QString &sums, const QString &fromWhere, const DbParams &params,
                                         const PerformanceSelection &selection, const SearchFilter &groups,
                                         FiguresByGroup &figures,
                                         const std::function<void(const DbQuery &row, PerformanceFigures &group)> &add)
{
    // A column name cannot be bound as a parameter, so it becomes part of the SQL text.
    const QString key = QStringLiteral("PRODUCTS.") + selection.groupBy.GroupKeyColumn;
    m_runQuery(QStringLiteral("SELECT ") + key + QStringLiteral(" AS GROUP_KEY, ") + sums + u' ' + fromWhere
                   + groups.text + selection.productFilter.text + QStringLiteral(" GROUP BY ") + key,
               withFilter(params, groups, selection.productFilter), m_query);
    // figures[] creates the entry when a group first turns up and finds it again in later blocks.
    // GroupKeyText brings the database value into the form under which Run looks it up.
    for (; !m_query.eof(); m_query.next())
        add(m_query, figures[GroupKeyText(m_query.value(QStringLiteral("GROUP_KEY")))]);
}

// Every order line ever raised, cancelled ones too. A line with QTY 0 adds no delivered cost
// (it would divide by zero).
void SupplierPerformanceReport::addOrders(const PerformanceSelection &selection, const SearchFilter &groups,
                                          FiguresByGroup &figures)
{
    // COST is the total of the line, so the delivered part is taken in proportion: 100.00 for 10
    // pieces with 8 delivered counts 80.00, and 33.00 for 6 with 7 delivered counts 38.50. The
    // factor 1.0 avoids a whole-number division. Neither the dates nor the branch of the selection
    // narrow this block.
    runBlock(QStringLiteral(
                 "COALESCE(SUM(ORDERS.QTY), 0) AS ORDERED_QTY, COALESCE(SUM(ORDERS.COST), 0) AS ORDERED_COST, "
                 "COALESCE(SUM(ORDERS.DELIVERY), 0) AS DELIVERED_QTY, "
                 "COALESCE(SUM(CASE WHEN ORDERS.QTY <> 0 THEN ORDERS.COST * 1.0 * COALESCE(ORDERS.DELIVERY, 0) / ORDERS.QTY "
                 "ELSE 0 END), 0) AS DELIVERED_COST"),
             QStringLiteral("FROM ORDERS JOIN PRODUCTS ON PRODUCTS.PLU = ORDERS.PLU WHERE "), {}, selection, groups,
             figures, [](const DbQuery &row, PerformanceFigures &group) {
                 // Plain assignment will do, as GROUP BY returns one row per group.
                 group.orderedQty = row.integer(QStringLiteral("ORDERED_QTY"));
                 // Rounded after the sum, so fractions of a cent count within a group: three lines
                 // of 0.004 make 0.012 and give 0.01, where rounding each line first would give 0.
                 group.orderedCost = row.money(QStringLiteral("ORDERED_COST")).roundedToCents();
                 group.deliveredQty = row.integer(QStringLiteral("DELIVERED_QTY"));
                 group.deliveredCost = row.money(QStringLiteral("DELIVERED_COST")).roundedToCents();
             });
}

// Returns to suppliers of every date, from the chosen branch only when one is chosen.
void SupplierPerformanceReport::addSupplierReturns(const PerformanceSelection &selection, const SearchFilter &groups,
                                                   FiguresByGroup &figures)
{
    DbParams params;
    QString branch;
    // Condition and value are added together, so the placeholder is there only when it has a
    // value. The closing AND leads on to the group condition.
    if (selection.branchId) {
        branch = QStringLiteral("RETURNS.SOURCE = :BRANCH AND ");
        params.append({QStringLiteral(":BRANCH"), *selection.branchId});
    }
    runBlock(QStringLiteral("COALESCE(SUM(RETURNS.QTY), 0) AS RETURNED_QTY, "
                            "COALESCE(SUM(RETURNS.COST), 0) AS RETURNED_COST"),
             QStringLiteral("FROM RETURNS JOIN PRODUCTS ON PRODUCTS.PLU = RETURNS.PLU WHERE ") + branch, params,
             selection, groups, figures, [](const DbQuery &row, PerformanceFigures &group) {
                 group.returnedQty = row.integer(QStringLiteral("RETURNED_QTY"));
                 group.returnedCost = row.money(QStringLiteral("RETURNED_COST")).roundedToCents();
             });
}

// The sales blocks in one pass over the groups' sale lines of the range: sold at full price
// (no discount), sold with a discount, and returned by customers (negative quantities). The
// range's sale lines lead the join (CROSS JOIN keeps that order on the embedded database).
void SupplierPerformanceReport::addSales(const PerformanceSelection &selection, const SearchFilter &groups,
                                         FiguresByGroup &figures)
{
    // BETWEEN takes in both bounds, so sales dated on the start or end date count.
    DbParams params{{QStringLiteral(":START"), selection.start}, {QStringLiteral(":END"), selection.end}};
    QString branch;
    if (selection.branchId) {
        branch = QStringLiteral("TRANSACTIONS.BRANCH_ID = :BRANCH AND ");
        params.append({QStringLiteral(":BRANCH"), *selection.branchId});
    }
    // The three conditions exclude each other, so a sale line is counted once at most. An empty
    // discount reads as 0 and means full price; a line with quantity 0 falls in none of them.
    const QString full = QStringLiteral("TRANSACTIONS.QUANTITY > 0 AND COALESCE(TRANSACTIONS.DISCOUNT, 0) = 0");
    const QString discount = QStringLiteral("TRANSACTIONS.QUANTITY > 0 AND COALESCE(TRANSACTIONS.DISCOUNT, 0) <> 0");
    const QString customer = QStringLiteral("TRANSACTIONS.QUANTITY < 0");
    // Makes the quantity and cost sums for one condition; the name "FULL" gives the columns
    // FULL_QTY and FULL_COST, which the function below reads by these names.
    const auto sums = [](const QString &condition, const QString &name) {
        return QStringLiteral("COALESCE(SUM(CASE WHEN %1 THEN TRANSACTIONS.QUANTITY ELSE 0 END), 0) AS %2_QTY, "
                              "COALESCE(SUM(CASE WHEN %1 THEN TRANSACTIONS.COST_PRICE ELSE 0 END), 0) AS %2_COST")
            .arg(condition, name);
    };
    runBlock(sums(full, QStringLiteral("FULL")) + QStringLiteral(", ") + sums(discount, QStringLiteral("DISCOUNT"))
                 + QStringLiteral(", ") + sums(customer, QStringLiteral("CUSTOMER")),
             QStringLiteral("FROM TRANSACTIONS CROSS JOIN PRODUCTS "
                            "WHERE PRODUCTS.PLU = TRANSACTIONS.PLU AND TRANSACTIONS.DATE BETWEEN :START AND :END AND ")
                 + branch,
             params, selection, groups, figures, [](const DbQuery &row, PerformanceFigures &group) {
                 group.soldFullQty = row.integer(QStringLiteral("FULL_QTY"));
                 group.soldFullCost = row.money(QStringLiteral("FULL_COST")).roundedToCents();
                 group.soldDiscountQty = row.integer(QStringLiteral("DISCOUNT_QTY"));
                 group.soldDiscountCost = row.money(QStringLiteral("DISCOUNT_COST")).roundedToCents();
                 // Returned goods are summed as negative quantities; with the sign turned, -2 is
                 // shown as 2. The cost has its sign turned the same way.
                 group.customerReturnQty = -row.integer(QStringLiteral("CUSTOMER_QTY"));
                 group.customerReturnCost = -row.money(QStringLiteral("CUSTOMER_COST")).roundedToCents();
             });
}

void SupplierPerformanceReport::WriteHeaderRow(int row, const QString &groupHeader)
{
    for (int column = 0; column < ColumnCount; ++column)
        m_grid.setCell(column, row, QLatin1String(Headers[column]));
    // Has to follow the loop, which writes an empty text into this cell.
    m_grid.setCell(Group, row, groupHeader);
}

// Each percentage has its own base, and all are taken from quantities, not costs: delivered
// against ordered, returned against delivered, both kinds of sales against available. With 10
// ordered, 8 delivered and 2 returned, the returned share is 2 of 8, or 25 percent, not 20.
void SupplierPerformanceReport::WriteRow(int row, const QString &label, const PerformanceFigures &f, bool bold)
{
    const auto number = [](qint64 value) { return QString::number(value); };
    const QStringList cells{
        label,
        number(f.orderedQty),
        Formats::fixed2(f.orderedCost),
        percent(f.deliveredQty, f.orderedQty),
        number(f.deliveredQty),
        Formats::fixed2(f.deliveredCost),
        percent(f.returnedQty, f.deliveredQty),
        number(f.returnedQty),
        Formats::fixed2(f.returnedCost),
        number(f.availableQty()),
        Formats::fixed2(f.availableCost()),
        percent(f.soldFullQty, f.availableQty()),
        number(f.soldFullQty),
        Formats::fixed2(f.soldFullCost),
        percent(f.soldDiscountQty, f.availableQty()),
        number(f.soldDiscountQty),
        Formats::fixed2(f.soldDiscountCost),
        number(f.customerReturnQty),
        Formats::fixed2(f.customerReturnCost),
        number(f.unsoldQty()),
        Formats::fixed2(f.unsoldCost()),
        bold ? QStringLiteral("1") : QString(),
    };
    // Cells are placed by position, so the list needs exactly ColumnCount entries. A new column
    // needs its place here, in Headers and in the print form's widths.
    for (int column = 0; column < ColumnCount; ++column)
        m_grid.setCell(column, row, cells[column]);
}

} // namespace Vendorscore
