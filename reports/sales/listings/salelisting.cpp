/*
 * Describes five sale-line listings as data and runs each of them through one class. A static
 * program function builds its constant on first call and hands out a reference to it: titles, SQL
 * condition, columns, widths and print slots. SaleListing turns a program and a filter into one
 * parameterised query, has the injected runner execute it, then lets FillListingGrid write the
 * rows while a callback adds up the totals from the same current row. Print slots name grid
 * columns by index, so adding or moving a column means changing the slots too.
 */
#include "reports/sales/listings/salelisting.h"

#include "platform/db/dbquery.h"

#include <QCoreApplication>

namespace {

ListingColumn column(const char *header, const char *field, CellKind kind = CellKind::Text, int width = 0)
{
    // The quantity and money columns are the ones coloured by their sign.
    const bool number = kind == CellKind::Integer && QLatin1String(field) == QLatin1String("QUANTITY");
    // POS_ID and CASHIER are Integer columns as well, but fail the field test and so stay
    // uncoloured.
    return {QString::fromLatin1(header), QString::fromLatin1(field), kind, width, number || kind == CellKind::Money};
}

QList<PrintSlot> centredSlots(const QList<int> &columns)
{
    // Both alignments keep PrintSlot's centred default; an index of -1 gives an empty slot that
    // still takes its place in the list.
    QList<PrintSlot> printSlots;
    for (int column : columns)
        printSlots << PrintSlot{column};
    return printSlots;
}

// The members' columns up to the till (Tokenview has its own between).
QList<ListingColumn> memberColumns(int descriptionWidth, int totalWidth, bool withReason)
{
    QList<ListingColumn> columns = {
        column("Date:", "DATE", CellKind::Date),
        column("Time:", "TIME", CellKind::Time, 60),
        column("Branch:", "BRANCH_NAME"),
        column("Transaction:", "TRANSACTION_NO", CellKind::Text, 94),
        column("PLU:", "PLU"),
        column("Description:", "DESCRIPTION", CellKind::Text, descriptionWidth),
        column("Quantity:", "QUANTITY", CellKind::Integer),
        column("Sold Price:", "EACH_SOLD_PRICE", CellKind::Money),
        column("Discount:", "DISCOUNT", CellKind::Money),
        column("Total Price:", "TOTAL_PRICE", CellKind::Money, totalWidth),
    };
    // Reason goes in before the till, so Till has index 11 with it and 10 without; the programs'
    // print slots count on this.
    if (withReason)
        columns << column("Reason:", "RETURN", CellKind::Text, 95);
    columns << column("Till:", "POS_ID", CellKind::Integer, 50);
    return columns;
}

// Open departments and discounts: the same grid and printSlots.
SaleListingProgram openDepartmentsLike(const char *title, const char *printTitle, const char *condition,
                                       BranchQuery branchQuery, const char *exitImage, bool yieldPerRow)
{
    // The grid has 14 columns but memberColumns returns 11 here, so columns 11 to 13 stay empty.
    // On paper Sold Price (7) comes before Quantity (6), and the first -1 leaves a gap before Till
    // (10).
    return {QString::fromLatin1(title), QString::fromLatin1(printTitle), QString::fromLatin1(condition), true,
            memberColumns(260, 75, false), 14, 71, false, branchQuery, QString::fromLatin1(exitImage), yieldPerRow,
            centredSlots({0, 1, 2, 3, 4, 5, 7, 6, 8, 9, -1, 10, -1, -1})};
}

} // namespace

const SaleListingProgram &SaleListingProgram::Transactions()
{
    // Built in a lambda because some slot alignments are changed before the program becomes const.
    static const SaleListingProgram program = [] {
        QList<PrintSlot> printSlots = centredSlots({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10, -1, -1, -1});
        // These are places on paper, not grid columns: place 10 carries CID (column 11), 11
        // carries POS (column 10) and 12 is empty.
        for (int slot : {10, 11, 12})
            printSlots[slot].alignment = printSlots[slot].detailAlignment = Qt::AlignRight;
        // The PLU cells go left while their header stays centred.
        printSlots[4].detailAlignment = Qt::AlignLeft;
        return SaleListingProgram{
            QStringLiteral("Transactions Report"), QStringLiteral("Transactions Report"), QString(), true,
            {column("Date", "DATE", CellKind::Date, 68), column("Time", "TIME", CellKind::Time, 54),
             column("Branch", "BRANCH_NAME", CellKind::Text, 82), column("Transaction", "TRANSACTION_NO", CellKind::Text, 94),
             column("PLU", "PLU", CellKind::Text, 82), column("Description", "DESCRIPTION", CellKind::Text, 270),
             column("Qty", "QUANTITY", CellKind::Integer, 30), column("Sold Price", "EACH_SOLD_PRICE", CellKind::Money, 82),
             column("Discount", "DISCOUNT", CellKind::Money, 82), column("Total Price", "TOTAL_PRICE", CellKind::Money, 75),
             column("POS", "POS_ID", CellKind::Integer, 30), column("CID", "CASHIER", CellKind::Integer, 30)},
            12, 64, true, BranchQuery::Grossview, QStringLiteral("ImageExit"), false, printSlots};
    }();
    return program;
}

const SaleListingProgram &SaleListingProgram::GiftVouchers()
{
    static const SaleListingProgram program{
        QStringLiteral("Gift Vouchers Sold Report"), QStringLiteral("Gift Vouchers Sold Report"),
        QStringLiteral("(T.FULL_PLU_STRING IS NULL OR T.FULL_PLU_STRING = '') AND T.DESCRIPTION = 'GIFT VOUCHER'"), false,
        {column("Date:", "DATE", CellKind::Date), column("Time:", "TIME", CellKind::Time, 60),
         column("Branch:", "BRANCH_NAME"), column("Transaction:", "TRANSACTION_NO", CellKind::Text, 94),
         column("PLU:", "FULL_PLU_STRING"), column("Description:", "DESCRIPTION"), column("Style:", "SUPPLIER_STYLE"),
         column("Colour:", "COLOUR"), column("Size:", "SIZE"), column("Quantity:", "QUANTITY", CellKind::Integer),
         column("Sold Price:", "EACH_SOLD_PRICE", CellKind::Money), column("Discount:", "DISCOUNT", CellKind::Money),
         column("Total Price:", "TOTAL_PRICE", CellKind::Money, 75), column("Till:", "POS_ID", CellKind::Integer, 50)},
        14, 71, false, BranchQuery::Grossview, QStringLiteral("ImageExit"), false,
        centredSlots({0, 1, 2, 3, 4, 5, 7, 6, 8, 9, 11, 10, 12, 13})};
    return program;
}

const SaleListingProgram &SaleListingProgram::Returns()
{
    // The total width of 0 falls back to the default of 64. Twelve columns are listed for a grid
    // of 15, and on paper Till (11) comes before Reason (10).
    static const SaleListingProgram program{
        QStringLiteral("Returns Reports"), QStringLiteral("Returns Report"),
        QStringLiteral("T.RETURN IS NOT NULL AND T.RETURN <> ''"), true, memberColumns(260, 0, true), 15, 64, true,
        BranchQuery::Heapwatch, QStringLiteral("ImageExit"), false,
        centredSlots({0, 1, 2, 3, 4, 5, 7, 6, 8, 9, 11, 10, -1, -1, -1})};
    return program;
}

const SaleListingProgram &SaleListingProgram::OpenDepartments()
{
    // "<>" alone would drop a line without a description (NULL): it is still an open department.
    static const SaleListingProgram program = openDepartmentsLike(
        "Open Departments Reports", "Open Departments Report",
        "(T.PLU IS NULL OR T.PLU = '') AND (T.DESCRIPTION IS NULL OR T.DESCRIPTION <> 'GIFT VOUCHER')",
        BranchQuery::Heapwatch, "Image1", true);
    return program;
}

const SaleListingProgram &SaleListingProgram::Discounts()
{
    // Negative discounts are listed like positive ones; a NULL discount is not, because NULL <> 0
    // is not true in SQL.
    static const SaleListingProgram program = openDepartmentsLike(
        "Discounts Reports", "Discounts Report", "T.DISCOUNT <> 0", BranchQuery::Grossview, "ImageExit", false);
    return program;
}

// The program, the grid and the query are held by reference and must outlive the listing.
SaleListing::SaleListing(const SaleListingProgram &program, ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query)
    : m_program(program), m_grid(grid), m_runQuery(std::move(runQuery)), m_query(query)
{
}

QString SaleListing::Sql(const SaleListingFilter &filter) const
{
    // The inner join leaves out lines whose BRANCH_ID has no row in BRANCHES. Both date bounds are
    // inclusive. The result names, BRANCH_NAME among them, are the ones the programs' columns and
    // the totals in Run look up.
    QString sql = QStringLiteral(
        "SELECT T.ID, T.DATE, T.TIME, B.NAME AS BRANCH_NAME, T.TRANSACTION_NO, T.PLU, T.DESCRIPTION, T.QUANTITY, "
        "T.EACH_SOLD_PRICE, T.DISCOUNT, T.TOTAL_PRICE, T.POS_ID, T.CASHIER, T.RETURN, T.FULL_PLU_STRING, "
        "T.SUPPLIER_STYLE, T.COLOUR, T.SIZE "
        "FROM TRANSACTIONS T JOIN BRANCHES B ON B.ID = T.BRANCH_ID "
        "WHERE T.DATE >= :START AND T.DATE <= :END");
    // AND binds tighter than OR, so a condition with an OR needs its own parentheses, as in
    // "(T.PLU IS NULL OR T.PLU = '')"; without them the OR would let in lines outside the date
    // range.
    if (!m_program.condition.isEmpty())
        sql += QStringLiteral(" AND ") + m_program.condition;
    // Params tests the same optionals and supplies the value for each placeholder added here, so
    // the two must change together.
    if (filter.branch)
        sql += QStringLiteral(" AND T.BRANCH_ID = :BRANCH");
    if (filter.till)
        sql += QStringLiteral(" AND T.POS_ID = :TILL");
    // Lines of one date (and time) come by time, then by their ID, in the chosen direction.
    const QString direction = filter.descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" ASC NULLS FIRST");
    sql += QStringLiteral(" ORDER BY ");
    // The branch carries no direction: branches come in ascending ID order even when the dates run
    // backwards.
    if (m_program.branchFirst)
        sql += QStringLiteral("T.BRANCH_ID, ");
    // Descending with branchFirst gives "T.BRANCH_ID, T.DATE DESC NULLS LAST, T.TIME DESC NULLS
    // LAST, T.ID DESC". The place of NULLs is spelled out because databases differ in their
    // default: PostgreSQL sorts NULL as the largest value, SQLite as the smallest.
    sql += QStringLiteral("T.DATE") + direction + QStringLiteral(", T.TIME") + direction + QStringLiteral(", T.ID")
        + (filter.descending ? QStringLiteral(" DESC") : QString());
    return sql;
}

DbParams SaleListing::Params(const SaleListingFilter &filter) const
{
    DbParams params = {{QStringLiteral("START"), filter.start}, {QStringLiteral("END"), filter.end}};
    // The test is whether a value is present, so a branch or till of 0 would still narrow the
    // query.
    if (filter.branch)
        params.append({QStringLiteral("BRANCH"), *filter.branch});
    if (filter.till)
        params.append({QStringLiteral("TILL"), *filter.till});
    return params;
}

void SaleListing::InitReportGrid(int rows)
{
    InitListingGrid(m_grid, m_program.columns, m_program.columnCount, m_program.defaultWidth, rows);
}

bool SaleListing::Run(const SaleListingFilter &filter)
{
    m_runQuery(Sql(filter), Params(filter), m_query);
    // Reset after the query and before the fill: if the runner throws, the earlier totals survive,
    // while an empty result leaves them at zero beside a grid that still shows the earlier run.
    m_totals = {};
    return FillListingGrid(m_grid, m_query, m_program.columns, m_program.columnCount, m_program.defaultWidth, [this] {
        // The row's cells are written by now but its figures are not yet added, so code run by
        // these events sees totals that are one row behind.
        if (m_program.yieldPerRow)
            QCoreApplication::processEvents();
        ++m_totals.lines;
        // Summed from the stored values rather than the cell texts, so the way a column is written
        // has no effect on the totals.
        m_totals.items += m_query.integer(QStringLiteral("QUANTITY"));
        m_totals.discount += m_query.money(QStringLiteral("DISCOUNT"));
        m_totals.sold += m_query.money(QStringLiteral("TOTAL_PRICE"));
    });
}
