/*
 * Runs one query over TRANSACTIONS for the chosen dates, branch and till and writes each record to
 * a grid row, working out VAT and profit on the way. The column list drives headers, widths and
 * the cells that come straight from a field, so the screen layout and the query's field names meet
 * there. Run checks for an empty result before it touches the totals or the grid, then sizes the
 * grid, fills it and adds up the totals in one pass. The query object belongs to the caller and is
 * closed on both of Run's normal returns.
 */
#include "reports/stock/marginlist/profitlisting.h"

#include "common/forms/look.h"
#include "core/formats.h"
#include "office/products/pricemath.h"
#include "platform/db/dbquery.h"
#include "reports/sales/listings/salelistingform.h"

namespace Marginlist {

namespace {

constexpr int DefaultWidth = 70;

} // namespace

ProfitListing::ProfitListing(ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query)
    : m_grid(grid), m_runQuery(std::move(runQuery)), m_query(query)
{
}

const QList<ListingColumn> &ProfitListing::Columns()
{
    // The order must match the Column enum: Run and LookOf use its values as positions here and
    // ColumnCount as the length. An empty field name marks a column without a query field, which
    // Run has to fill itself.
    static const QList<ListingColumn> columns = {
        {QStringLiteral("Date"), QStringLiteral("DATE"), CellKind::Date, 70},
        {QStringLiteral("Time"), QStringLiteral("TIME"), CellKind::Time, 60},
        {QStringLiteral("PLU"), QStringLiteral("PLU"), CellKind::Text, 75},
        {QStringLiteral("Description"), QStringLiteral("DESCRIPTION"), CellKind::Text, 75},
        {QStringLiteral("Qty"), QStringLiteral("QUANTITY"), CellKind::Integer, 30, true},
        {QStringLiteral("Sold Price"), QStringLiteral("EACH_SOLD_PRICE"), CellKind::Money, 70, true},
        {QStringLiteral("Discount"), QStringLiteral("DISCOUNT"), CellKind::Money, 70, true},
        {QStringLiteral("Total Price"), QStringLiteral("TOTAL_PRICE"), CellKind::Money, 75, true},
        {QStringLiteral("Cost Price"), QStringLiteral("COST_PRICE"), CellKind::Money, 75},
        {QStringLiteral("VAT"), QString(), CellKind::Money, 70},
        {QStringLiteral("Profit"), QString(), CellKind::Money, 75},
        {QStringLiteral("POS"), QStringLiteral("POS_ID"), CellKind::Integer, 30},
        {QStringLiteral("Branch"), QStringLiteral("BRANCH_NAME"), CellKind::Text, 70},
    };
    return columns;
}

QStringList ProfitListing::Tills()
{
    QStringList tills;
    for (int till = 0; till <= 20; ++till)
        tills << QString::number(till);
    tills << QStringLiteral("99");
    return tills;
}

void ProfitListing::InitGrid(ReportGrid &grid, int rows)
{
    InitListingGrid(grid, Columns(), ColumnCount, DefaultWidth, rows);
}

bool ProfitListing::Run(const ProfitListingFilter &filter, const std::function<void(const QString &)> &progress)
{
    DbParams params{{QStringLiteral(":START"), filter.start}, {QStringLiteral(":END"), filter.end}};
    // Both ends of the range count, so equal dates give one day. The inner join lists a line when
    // its BRANCH_ID is found in BRANCHES.
    QString sql = QStringLiteral(
        "SELECT T.ID, T.DATE, T.TIME, T.BRANCH_ID, B.NAME AS BRANCH_NAME, T.POS_ID, T.PLU, T.DESCRIPTION, T.QUANTITY, "
        "T.EACH_SOLD_PRICE, T.DISCOUNT, T.TOTAL_PRICE, T.COST_PRICE, T.VAT_RATE "
        "FROM TRANSACTIONS T JOIN BRANCHES B ON B.ID = T.BRANCH_ID WHERE T.DATE >= :START AND T.DATE <= :END");
    // Clause and parameter are added together, so an unset choice leaves no unbound placeholder.
    // The test is for presence and not for value, which is why till 0 still filters by POS_ID = 0.
    if (filter.branch) {
        sql += QStringLiteral(" AND T.BRANCH_ID = :BRANCH");
        params.append({QStringLiteral(":BRANCH"), *filter.branch});
    }
    if (filter.till) {
        sql += QStringLiteral(" AND T.POS_ID = :TILL");
        params.append({QStringLiteral(":TILL"), *filter.till});
    }
    // Lines of one date and time come by their ID, in the chosen direction.
    const QString direction = filter.descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" ASC NULLS FIRST");
    // Branches stay ascending in either direction; date, time and ID turn round together. The
    // place of nulls is spelled out because databases such as PostgreSQL and SQLite differ in
    // their default.
    sql += QStringLiteral(" ORDER BY T.BRANCH_ID, T.DATE") + direction + QStringLiteral(", T.TIME") + direction
        + QStringLiteral(", T.ID") + (filter.descending ? QStringLiteral(" DESC") : QString());
    m_runQuery(sql, params, m_query);
    if (m_query.isEmpty()) {
        m_query.close();
        return false;
    }
    if (progress)
        progress(QStringLiteral("Please wait processing results..."));
    // Reset here and not at the start of Run, so a run without lines keeps the earlier totals
    // together with the earlier grid.
    m_totals = ProfitListingTotals();
    InitGrid(m_grid, m_query.recordCount());
    const QList<ListingColumn> &columns = Columns();
    for (int row = 1; !m_query.eof(); m_query.next(), ++row) {
        for (int column = 0; column < ColumnCount; ++column) {
            if (!columns[column].field.isEmpty())
                m_grid.setCell(column, row, ListingCellText(m_query, columns[column]));
        }
        const Money total = m_query.money(QStringLiteral("TOTAL_PRICE"));
        const Money cost = m_query.money(QStringLiteral("COST_PRICE"));
        const PriceMath::SalesFigures figures =
            PriceMath::salesFigures(cost, total, Money::fromDouble(m_query.number(QStringLiteral("VAT_RATE"))));
        m_grid.setCell(Vat, row, Formats::fixed2(figures.vat));
        m_grid.setCell(Profit, row, Formats::fixed2(figures.profit));
        // A line of quantity 3 adds 1 to lines and 3 to items, while its money comes from the
        // line's own amounts and is not multiplied by the quantity.
        ++m_totals.lines;
        m_totals.items += m_query.integer(QStringLiteral("QUANTITY"));
        m_totals.discount += m_query.money(QStringLiteral("DISCOUNT"));
        m_totals.sold += total;
        m_totals.cost += cost;
        m_totals.profit += figures.profit;
        m_totals.vat += figures.vat;
    }
    m_query.close();
    return true;
}

CellLook ProfitListing::LookOf(const ReportGrid &grid, int column, int row)
{
    if (row == 0)
        return HeaderRowLook();
    CellLook look;
    // The range test relies on Qty, SoldPrice, Discount and TotalPrice standing side by side in
    // the enum. The value is read back from the cell's text, and a cell that holds no number keeps
    // the default look.
    if (column >= Qty && column <= TotalPrice) {
        bool number = false;
        const double value = grid.cell(column, row).toDouble(&number);
        if (number)
            look = SignLook(value);
    } else {
        look.background = vclColour(ListingCream);
    }
    return look;
}

} // namespace Marginlist
