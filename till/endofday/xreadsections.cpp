/*
 * Turns the period's sale lines into label and value rows, letting SQL do the grouping and
 * filtering. Build starts the grid and calls the switched-on groups in a fixed order; most of them
 * describe their sections as data and hand them to listSection, while the totals block reads a
 * single row itself. All share one query object, so a section must finish reading before the next
 * one runs. They also share the row list, whose last row is kept empty as the place for the next
 * write.
 */
#include "till/endofday/xreadsections.h"

#include "common/takings/returnrule.h"

#include "core/formats.h"
#include "core/money.h"
#include "core/tillrecords.h"
#include "platform/db/dbquery.h"

#include <functional>

namespace {

const QString &GiftVoucher = TillRecords::GiftVoucher;

// The line filters. An empty text counts as no value: NULL or ''.
const QString SalesOnly = ReturnRule::sold(QStringLiteral("T."));
// Both rules are built for the alias T, as are the two filters below, so a query that uses them
// must name TRANSACTIONSZREAD as T.
const QString ReturnsOnly = ReturnRule::returned(QStringLiteral("T."));
const QString GiftVouchers = QStringLiteral("T.DESCRIPTION = :GV");
// A comparison with NULL is never true in SQL, so lines without a PLU value drop out here too.
const QString ProductLines = QStringLiteral("T.PLU <> ''");

// The leading space lets the result be joined directly to the SQL before it; no filter means no
// WHERE at all.
QString where(const QString &filter)
{
    return filter.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filter;
}

// Looks for the placeholder in the filter text, so GV is supplied just where the SQL has :GV. A
// filter with a new placeholder needs its own case here.
DbParams paramsFor(const QString &filter)
{
    if (filter.contains(QStringLiteral(":GV")))
        return {{QStringLiteral("GV"), GiftVoucher}};
    return {};
}

} // namespace

// One list section: its title, its query, how an item row is labelled and whether an item
// whose value is 0 is listed. The query gives VALUE (money) and whatever the label reads.
struct XReadSections::Section
{
    QString title;
    QString sql;
    DbParams params;
    std::function<QString(const DbQuery &)> label;
    // Decides on the value of the whole item row, after grouping: a cashier with discounts of 5.00
    // and -5.00 is left out when this is false.
    bool listZero = true;
    // Replaced where the figure is computed from other columns, as for VAT. Sections are filled by
    // position, so giving this one means giving listZero as well.
    std::function<Money(const DbQuery &)> value = [](const DbQuery &row) { return row.money(QStringLiteral("VALUE")); };
};

// The runner is copied but the query is kept by reference, so the query must outlive this object.
XReadSections::XReadSections(const TakingsQueryRunner &runQuery, DbQuery &query)
    : m_runQuery(runQuery)
    , m_query(query)
{
}

// Starts afresh on each call, so an object can build more than once. If a query raises, the rows
// made so far are not returned. With no group switched on, the result is the single empty row.
ReportRows XReadSections::Build(const XZSwitches &switches)
{
    m_rows = {ReportRow()};
    if (switches.cashier)
        cashierSections();
    if (switches.departments)
        departmentSections();
    if (switches.giftVouchers)
        giftVouchersSold();
    if (switches.products)
        productSections();
    if (switches.totals)
        totals();
    if (switches.vat)
        vatReport();
    return m_rows;
}

// Fills the empty last row and appends a new one, so the list must never be empty here. From one
// empty row, a title and a total give title, total, empty.
void XReadSections::add(const QString &label, const QString &value)
{
    m_rows.last() = {label, value};
    m_rows.append(ReportRow());
}

// Expects the query to stand on its first row after running, and reads it through to the end. With
// no rows, the title and a zero total are still written.
void XReadSections::listSection(const Section &section)
{
    m_runQuery(section.sql, section.params, m_query);
    // Without this extra row the title would overwrite the blank that separates it from the
    // section before.
    m_rows.append(ReportRow());  // the section writes into a row of its own
    add(section.title);
    Money total;
    for (; !m_query.eof(); m_query.next()) {
        const Money value = section.value(m_query);
        if (section.listZero || !value.isZero())
            add(section.label(m_query), value.toText());
        // Added whether or not the row was listed; a skipped value is zero, so the total still
        // matches the rows shown.
        total += value;
    }
    add(QStringLiteral("TOTALS:"), total.toText());
    // The empty row the last write appended stays as the section's closing blank.
}

void XReadSections::cashierSections()
{
    // Grouping is by cashier ID, so two people with the same name stay apart; MIN lets the name be
    // selected without grouping by it. The inner join drops lines whose cashier has no STAFF row,
    // and these sections can then total less than TOTAL NET SALES. COALESCE turns the NULL of a
    // sum without values into 0.
    auto query = [](const QString &valueColumn, const QString &filter) {
        return QStringLiteral("SELECT T.CASHIER, MIN(S.SURNAME) AS SURNAME, MIN(S.FIRST_NAME) AS FIRST_NAME,"
                              " COALESCE(SUM(T.QUANTITY), 0) AS QUANTITY, COALESCE(SUM(T.%1), 0) AS VALUE"
                              " FROM TRANSACTIONSZREAD T JOIN STAFF S ON S.ID = T.CASHIER%2"
                              " GROUP BY T.CASHIER ORDER BY T.CASHIER")
            .arg(valueColumn, where(filter));
    };
    auto name = [](const DbQuery &row) {
        return row.text(QStringLiteral("SURNAME")) + QStringLiteral(", ") + row.text(QStringLiteral("FIRST_NAME"));
    };
    auto withQuantity = [name](const DbQuery &row) {
        return name(row) + QStringLiteral("  ") + QString::number(row.integer(QStringLiteral("QUANTITY")));
    };
    listSection({QStringLiteral("CASHIER NET SALES:"), query(QStringLiteral("TOTAL_PRICE"), QString()), {}, withQuantity});
    listSection({QStringLiteral("CASHIER SALES ONLY:"), query(QStringLiteral("TOTAL_PRICE"), SalesOnly), {}, withQuantity});
    listSection({QStringLiteral("CASHIER RETURNS ONLY:"), query(QStringLiteral("TOTAL_PRICE"), ReturnsOnly), {},
                 withQuantity});
    listSection({QStringLiteral("CASHIER DISCOUNTS ONLY:"), query(QStringLiteral("DISCOUNT"), QString()), {}, name, false});
    listSection({QStringLiteral("CASHIER GIFT VOUCHERS SOLD:"), query(QStringLiteral("TOTAL_PRICE"), GiftVouchers),
                 paramsFor(GiftVouchers), name, false});
}

void XReadSections::departmentSections()
{
    // Groups by the two names and not by ID, so departments that share both names merge into one
    // row. Lines without a matching department are dropped by the join. The TYPE condition keeps a
    // PARAMETERS row of another type with the same ID from matching.
    auto query = [](const QString &valueColumn, const QString &filter) {
        return QStringLiteral("SELECT P.PARENT_NAME, P.NAME, COALESCE(SUM(T.QUANTITY), 0) AS QUANTITY,"
                              " COALESCE(SUM(T.%1), 0) AS VALUE"
                              " FROM TRANSACTIONSZREAD T JOIN PARAMETERS P ON P.ID = T.DEPT_ID AND P.TYPE = :DEPARTMENT%2"
                              " GROUP BY P.PARENT_NAME, P.NAME ORDER BY P.PARENT_NAME NULLS FIRST, P.NAME NULLS FIRST")
            .arg(valueColumn, where(filter));
    };
    const DbParams params = {{QStringLiteral("DEPARTMENT"), QStringLiteral("DEPARTMENT")}};
    auto name = [](const DbQuery &row) {
        return row.text(QStringLiteral("PARENT_NAME")) + QStringLiteral(" - ") + row.text(QStringLiteral("NAME"));
    };
    auto withQuantity = [name](const DbQuery &row) {
        return name(row) + QStringLiteral("  ") + QString::number(row.integer(QStringLiteral("QUANTITY")));
    };
    listSection({QStringLiteral("DEPARTMENT NET SALES:"), query(QStringLiteral("TOTAL_PRICE"), QString()), params,
                 withQuantity});
    listSection({QStringLiteral("DEPARTMENT SALES ONLY:"), query(QStringLiteral("TOTAL_PRICE"), SalesOnly), params,
                 withQuantity});
    listSection({QStringLiteral("DEPARTMENT RETURNS ONLY:"), query(QStringLiteral("TOTAL_PRICE"), ReturnsOnly), params,
                 withQuantity});
    listSection({QStringLiteral("DEPARTMENT DISCOUNTS:"), query(QStringLiteral("DISCOUNT"), QString()), params, name,
                 false});
}

// Lists each voucher line by itself, without grouping: lines of 15.00 and -15.00 both appear here,
// while the cashier section sums them to zero and leaves the cashier out.
void XReadSections::giftVouchersSold()
{
    // In the order the till recorded them.
    listSection({QStringLiteral("GIFT VOUCHERS SOLD:"),
                 QStringLiteral("SELECT T.TOTAL_PRICE AS VALUE FROM TRANSACTIONSZREAD T") + where(GiftVouchers)
                     + QStringLiteral(" ORDER BY T.ID"),
                 paramsFor(GiftVouchers), [](const DbQuery &) { return GiftVoucher; }, false});
}

void XReadSections::productSections()
{
    // One description names the PLU's row: the lowest, whatever the lines carry.
    auto query = [](const QString &valueColumn, const QString &filter) {
        return QStringLiteral("SELECT T.PLU, MIN(T.DESCRIPTION) AS DESCRIPTION, COALESCE(SUM(T.QUANTITY), 0) AS QUANTITY,"
                              " COALESCE(SUM(T.%1), 0) AS VALUE FROM TRANSACTIONSZREAD T%2"
                              " GROUP BY T.PLU ORDER BY T.PLU")
            .arg(valueColumn, where(filter));
    };
    // The description is cut to 15 characters, so SUMMER DRESS IN PRINTED COTTON shows as SUMMER
    // DRESS IN. The quantity covers all lines the filter lets through, so in the discount section
    // it includes undiscounted ones.
    auto label = [](const DbQuery &row) {
        return row.text(QStringLiteral("PLU")) + QStringLiteral(", ") + row.text(QStringLiteral("DESCRIPTION")).left(15)
               + QStringLiteral("  ") + QString::number(row.integer(QStringLiteral("QUANTITY")));
    };
    const QString salesOnly = ProductLines + QStringLiteral(" AND ") + SalesOnly;
    const QString returnsOnly = ProductLines + QStringLiteral(" AND ") + ReturnsOnly;
    listSection({QStringLiteral("PRODUCTS NET SALES:"), query(QStringLiteral("TOTAL_PRICE"), ProductLines), {}, label});
    listSection({QStringLiteral("PRODUCTS SALES ONLY:"), query(QStringLiteral("TOTAL_PRICE"), salesOnly), {}, label});
    listSection({QStringLiteral("PRODUCTS RETURNS ONLY:"), query(QStringLiteral("TOTAL_PRICE"), returnsOnly), {}, label});
    listSection({QStringLiteral("PRODUCTS DISCOUNTS:"), query(QStringLiteral("DISCOUNT"), ProductLines), {}, label, false});
}

// One pass over the lines gives all six figures. A CASE without ELSE yields NULL for lines that
// don't match, which SUM ignores. COUNT takes lines, returns included, and not transactions: three
// transactions with five lines give 5.
void XReadSections::totals()
{
    m_runQuery(QStringLiteral("SELECT COALESCE(SUM(T.TOTAL_PRICE), 0) AS NET,"
                              " COALESCE(SUM(CASE WHEN ") + SalesOnly + QStringLiteral(" THEN T.TOTAL_PRICE END), 0) AS SALES,"
                              " COUNT(T.TRANSACTION_NO) AS LINES,"
                              " COALESCE(SUM(CASE WHEN ") + ReturnsOnly + QStringLiteral(" THEN T.TOTAL_PRICE END), 0) AS RETURNS,"
                              " COALESCE(SUM(T.DISCOUNT), 0) AS DISCOUNTS,"
                              " COALESCE(SUM(CASE WHEN ") + GiftVouchers + QStringLiteral(" THEN T.TOTAL_PRICE END), 0) AS VOUCHERS"
                              " FROM TRANSACTIONSZREAD T"),
               paramsFor(GiftVouchers), m_query);
    // Keeps the previous blank row, as listSection does for its title.
    m_rows.append(ReportRow());
    // An aggregate without GROUP BY gives one row even for an empty table; should the query still
    // be at its end, zero is shown instead of reading a missing row.
    auto money = [this](const char *column) {
        return m_query.eof() ? Money().toText() : m_query.money(QString::fromLatin1(column)).toText();
    };
    add(QStringLiteral("TOTAL NET SALES:"), money("NET"));
    add(QStringLiteral("TOTAL SALES ONLY:"), money("SALES"));
    add(QStringLiteral("TOTAL SALES COUNT:"), QString::number(m_query.eof() ? 0 : m_query.integer(QStringLiteral("LINES"))));
    add(QStringLiteral("TOTAL RETURNS ONLY:"), money("RETURNS"));
    add(QStringLiteral("TOTAL DISCOUNTS:"), money("DISCOUNTS"));
    add(QStringLiteral("TOTAL GIFT VOUCHERS:"), money("VOUCHERS"));
}

// Lines with a NULL rate form a group of their own, sorted first. A 0 % rate is listed too, with
// 0.00.
void XReadSections::vatReport()
{
    // The VAT held in a VAT-inclusive total: total - total / (1 + rate / 100). It is linear in
    // the total, so it is taken once per rate from the exact sum of the rate's lines.
    listSection({QStringLiteral("VAT REPORT:"),
                 QStringLiteral("SELECT T.VAT_RATE, COALESCE(SUM(T.TOTAL_PRICE), 0) AS TOTAL FROM TRANSACTIONSZREAD T"
                                " GROUP BY T.VAT_RATE ORDER BY T.VAT_RATE NULLS FIRST"),
                 {},
                 [](const DbQuery &row) { return QStringLiteral("@ ") + Formats::fixed2(row.number(QStringLiteral("VAT_RATE"))); },
                 true,
                 [](const DbQuery &row) {
                     const double total = row.money(QStringLiteral("TOTAL")).toDouble();
                     const double rate = row.number(QStringLiteral("VAT_RATE"));
                     // For 75.00 at 20 %: 75 / 1.2 is 62.50, which leaves 12.50 as VAT.
                     return Money::fromDouble(total - total / (1.0 + rate / 100.0));
                 }});
}
