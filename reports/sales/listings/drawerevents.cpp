/*
 * Describes the two drawer-event listings as shared records and runs whichever one it is given.
 * Sql and Params build a matching pair from one filter, Run passes them to the supplied query
 * runner, and FillListingGrid walks the result. Its callback counts and totals in the same pass
 * that writes the cells.
 */
#include "reports/sales/listings/drawerevents.h"

#include "platform/db/dbquery.h"

namespace {

QList<ListingColumn> eventColumns(bool withAmount)
{
    // The staff column names no field because its kind reads both name fields itself; the other
    // fields must be in Sql's select list.
    QList<ListingColumn> columns = {
        {QStringLiteral("Date:"), QStringLiteral("DATE"), CellKind::Date},
        {QStringLiteral("Time:"), QStringLiteral("TIME"), CellKind::Time},
        {QStringLiteral("Staff:"), QString(), CellKind::StaffName},
        {QStringLiteral("Transaction:"), QStringLiteral("ID"), CellKind::Integer},
        {QStringLiteral("Reason:"), QStringLiteral("REASON"), CellKind::Text},
    };
    if (withAmount)
        columns << ListingColumn{QStringLiteral("Amount:"), QStringLiteral("AMOUNT"), CellKind::NegatedMoney};
    return columns;
}

} // namespace

const DrawerEventProgram &DrawerEventProgram::Payouts()
{
    // Built on the first call and then shared, so references to it stay valid in the forms that
    // hold them.
    static const DrawerEventProgram program{QStringLiteral("Payouts Reports"), QStringLiteral("Payouts Report"),
                                            QStringLiteral("PAYOUT"), eventColumns(true), 165, true,
                                            {QStringLiteral("Transactions:"), QStringLiteral("Total Amount:")}};
    return program;
}

const DrawerEventProgram &DrawerEventProgram::NoSales()
{
    static const DrawerEventProgram program{QStringLiteral("No Sales Reports"), QStringLiteral("No Sales Report"),
                                            QStringLiteral("NOSALE"), eventColumns(false), 200, false,
                                            {QStringLiteral("No Sales:")}};
    return program;
}

DrawerEvents::DrawerEvents(const DrawerEventProgram &program, ReportGrid &grid, ReportQueryRunner runQuery, DbQuery &query)
    : m_program(program), m_grid(grid), m_runQuery(std::move(runQuery)), m_query(query)
{
}

// The inner join drops events whose staff ID has no STAFF row, from the grid and the totals alike.
// Both end dates are included.
QString DrawerEvents::Sql(const DrawerEventFilter &filter) const
{
    // Only the names are read from STAFF. Events of one date come by time, then by their ID,
    // in the chosen direction.
    QString sql = QStringLiteral(
        "SELECT O.ID, O.DATE, O.TIME, O.REASON, O.AMOUNT, S.SURNAME, S.FIRST_NAME "
        "FROM OPENTILL O JOIN STAFF S ON S.ID = O.STAFF "
        "WHERE O.TYPE = :TYPE AND O.DATE >= :START AND O.DATE <= :END");
    // Params adds STAFF on the same condition; the two must change together, or placeholders and
    // values no longer match.
    if (filter.staff)
        sql += QStringLiteral(" AND O.STAFF = :STAFF");
    // SQLite and PostgreSQL place nulls differently by default. Spelled out, an event without a
    // time comes first ascending and last descending on both.
    const QString direction = filter.descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" ASC NULLS FIRST");
    sql += QStringLiteral(" ORDER BY O.DATE") + direction + QStringLiteral(", O.TIME") + direction + QStringLiteral(", O.ID")
        + (filter.descending ? QStringLiteral(" DESC") : QString());
    return sql;
}

DbParams DrawerEvents::Params(const DrawerEventFilter &filter) const
{
    DbParams params = {{QStringLiteral("TYPE"), m_program.eventType},
                       {QStringLiteral("START"), filter.start},
                       {QStringLiteral("END"), filter.end}};
    if (filter.staff)
        params.append({QStringLiteral("STAFF"), *filter.staff});
    return params;
}

void DrawerEvents::InitReportGrid(int rows)
{
    InitListingGrid(m_grid, m_program.columns, int(m_program.columns.size()), m_program.columnWidth, rows);
}

bool DrawerEvents::Run(const DrawerEventFilter &filter)
{
    m_runQuery(Sql(filter), Params(filter), m_query);
    // The callback adds to these, so they start from zero at each run.
    m_events = 0;
    m_total = Money();
    return FillListingGrid(m_grid, m_query, m_program.columns, int(m_program.columns.size()), m_program.columnWidth, [this] {
        ++m_events;
        // The query still stands on the row just written. Stored amounts of -5.00 and -12.50 total
        // 17.50.
        m_total -= m_query.money(QStringLiteral("AMOUNT"));
    });
}
