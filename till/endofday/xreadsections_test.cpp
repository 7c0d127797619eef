/*
 * Checks the X read row by row against a database filled with the ZReadDay figures. Each group's
 * expected rows are held once as a constant, and report joins them in the order Build writes them,
 * so the same constants serve the single-group cases and the combined ones. A change to the
 * amounts in ZReadDay therefore has to be carried through these constants.
 */
#include "till/endofday/xreadsections.h"

#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"
#include "testsupport/qstringprinter.h"
#include "till/endofday/testing/zreadday.h"

#include <gtest/gtest.h>

namespace {

using Rows = ReportRows;

// ANNA nets 2 + 1 - 1 = 2 items and 50.00 + 40.00 - 25.00 = 65.00. TOM is missing from the returns
// because no line of his passes the filter, but from the discounts because his sum is zero and
// zero items are not listed there.
const Rows Cashiers = {
    {"CASHIER NET SALES:", ""}, {"SMITH, ANNA  2", "65.00"}, {"JONES, TOM  2", "25.00"}, {"TOTALS:", "90.00"}, {},
    {"CASHIER SALES ONLY:", ""}, {"SMITH, ANNA  3", "90.00"}, {"JONES, TOM  2", "25.00"}, {"TOTALS:", "115.00"}, {},
    {"CASHIER RETURNS ONLY:", ""}, {"SMITH, ANNA  -1", "-25.00"}, {"TOTALS:", "-25.00"}, {},
    {"CASHIER DISCOUNTS ONLY:", ""}, {"SMITH, ANNA", "5.00"}, {"TOTALS:", "5.00"}, {},
    {"CASHIER GIFT VOUCHERS SOLD:", ""}, {"JONES, TOM", "15.00"}, {"TOTALS:", "15.00"}, {},
};

// The net total is 75.00 and not 90.00 because the 15.00 voucher has no department. SHIRTS takes
// in the open-department line: 50.00 + 10.00 - 25.00 = 35.00. Order is by parent name, so
// LADIESWEAR comes first despite its higher ID.
const Rows Departments = {
    {"DEPARTMENT NET SALES:", ""}, {"LADIESWEAR - DRESSES  1", "40.00"}, {"MENSWEAR - SHIRTS  2", "35.00"},
    {"TOTALS:", "75.00"}, {},
    {"DEPARTMENT SALES ONLY:", ""}, {"LADIESWEAR - DRESSES  1", "40.00"}, {"MENSWEAR - SHIRTS  3", "60.00"},
    {"TOTALS:", "100.00"}, {},
    {"DEPARTMENT RETURNS ONLY:", ""}, {"MENSWEAR - SHIRTS  -1", "-25.00"}, {"TOTALS:", "-25.00"}, {},
    {"DEPARTMENT DISCOUNTS:", ""}, {"LADIESWEAR - DRESSES", "5.00"}, {"TOTALS:", "5.00"}, {},
};

const Rows GiftVouchers = {
    {"GIFT VOUCHERS SOLD:", ""}, {"GIFT VOUCHER", "15.00"}, {"TOTALS:", "15.00"}, {},
};

// The open-department line and the voucher have no PLU, which leaves 90.00 - 10.00 - 15.00 =
// 65.00.
const Rows Products = {
    {"PRODUCTS NET SALES:", ""}, {"1000012301, LINEN SHIRT  1", "25.00"}, {"1000045602, SUMMER DRESS IN  1", "40.00"},
    {"TOTALS:", "65.00"}, {},
    {"PRODUCTS SALES ONLY:", ""}, {"1000012301, LINEN SHIRT  2", "50.00"}, {"1000045602, SUMMER DRESS IN  1", "40.00"},
    {"TOTALS:", "90.00"}, {},
    {"PRODUCTS RETURNS ONLY:", ""}, {"1000012301, LINEN SHIRT  -1", "-25.00"}, {"TOTALS:", "-25.00"}, {},
    {"PRODUCTS DISCOUNTS:", ""}, {"1000045602, SUMMER DRESS IN  1", "5.00"}, {"TOTALS:", "5.00"}, {},
};

// Net is sales plus returns, 115.00 - 25.00 = 90.00, with the voucher included in sales.
const Rows Totals = {
    {"TOTAL NET SALES:", "90.00"}, {"TOTAL SALES ONLY:", "115.00"}, {"TOTAL SALES COUNT:", "5"},
    {"TOTAL RETURNS ONLY:", "-25.00"}, {"TOTAL DISCOUNTS:", "5.00"}, {"TOTAL GIFT VOUCHERS:", "15.00"}, {},
};

// The 20 % lines sum to 50.00 + 40.00 + 10.00 - 25.00 = 75.00, which holds 12.50 VAT; the voucher
// is the 0 % line.
const Rows Vat = {
    {"VAT REPORT:", ""}, {"@ 0.00", "0.00"}, {"@ 20.00", "12.50"}, {"TOTALS:", "12.50"}, {},
};

// Clears the four groups that are on by default; the other two are expected to be off already. A
// further group that defaults to on must be cleared here, or the single-group cases get extra
// rows.
XZSwitches none()
{
    XZSwitches switches;
    switches.departments = switches.products = switches.totals = switches.vat = false;
    return switches;
}

// Supplies the empty first row of the grid. Each part must end with its own blank row, since none
// is added between parts.
Rows report(std::initializer_list<Rows> parts)
{
    Rows rows = {ReportRow()};
    for (const Rows &part : parts)
        rows += part;
    return rows;
}

class XReadSectionsTest : public SchemaDatabaseTest
{
protected:
    // The runner calls the query directly, without the till's data module. Query and builder are
    // new for each call, so cases share nothing but the stored data.
    Rows build(const XZSwitches &switches)
    {
        DbQuery query(session());
        XReadSections sections([](const QString &sql, const DbParams &params, DbQuery &q) { q.run(sql, params); }, query);
        return sections.Build(switches);
    }
};

} // namespace

TEST_P(XReadSectionsTest, EachGroupAloneAndTogether)
{
    ZReadDay::addStaffAndDepartments(session());
    ZReadDay::addDay(session());

    struct Case
    {
        // Shown through SCOPED_TRACE, so a failure tells which case it belongs to.
        const char *name;
        std::function<void(XZSwitches &)> set;
        Rows expected;
    };
    // Each setter starts from none(), except that "defaults" replaces the switches altogether and
    // so pins which groups a new XZSwitches turns on.
    const std::vector<Case> cases = {
        {"defaults", [](XZSwitches &s) { s = XZSwitches(); }, report({Departments, Products, Totals, Vat})},
        {"all off", [](XZSwitches &) {}, report({})},
        {"cashier", [](XZSwitches &s) { s.cashier = true; }, report({Cashiers})},
        {"departments", [](XZSwitches &s) { s.departments = true; }, report({Departments})},
        {"gift vouchers", [](XZSwitches &s) { s.giftVouchers = true; }, report({GiftVouchers})},
        {"products", [](XZSwitches &s) { s.products = true; }, report({Products})},
        {"totals", [](XZSwitches &s) { s.totals = true; }, report({Totals})},
        {"vat", [](XZSwitches &s) { s.vat = true; }, report({Vat})},
        {"all on",
         [](XZSwitches &s) { s.cashier = s.departments = s.giftVouchers = s.products = s.totals = s.vat = true; },
         report({Cashiers, Departments, GiftVouchers, Products, Totals, Vat})},
    };
    // Building only reads, so one filled database serves all the cases.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        XZSwitches switches = none();
        c.set(switches);
        EXPECT_EQ(build(switches), c.expected);
    }
}

// No rows are inserted. List sections then have no item rows, while the totals query still returns
// its single row, with zeros from COALESCE and COUNT.
TEST_P(XReadSectionsTest, AnEmptyPeriodGivesTitlesAndZeroTotals)
{
    const Rows expected = report({
        {{"DEPARTMENT NET SALES:", ""}, {"TOTALS:", "0.00"}, {}, {"DEPARTMENT SALES ONLY:", ""}, {"TOTALS:", "0.00"}, {},
         {"DEPARTMENT RETURNS ONLY:", ""}, {"TOTALS:", "0.00"}, {}, {"DEPARTMENT DISCOUNTS:", ""}, {"TOTALS:", "0.00"}, {}},
        {{"PRODUCTS NET SALES:", ""}, {"TOTALS:", "0.00"}, {}, {"PRODUCTS SALES ONLY:", ""}, {"TOTALS:", "0.00"}, {},
         {"PRODUCTS RETURNS ONLY:", ""}, {"TOTALS:", "0.00"}, {}, {"PRODUCTS DISCOUNTS:", ""}, {"TOTALS:", "0.00"}, {}},
        {{"TOTAL NET SALES:", "0.00"}, {"TOTAL SALES ONLY:", "0.00"}, {"TOTAL SALES COUNT:", "0"},
         {"TOTAL RETURNS ONLY:", "0.00"}, {"TOTAL DISCOUNTS:", "0.00"}, {"TOTAL GIFT VOUCHERS:", "0.00"}, {}},
        {{"VAT REPORT:", ""}, {"TOTALS:", "0.00"}, {}},
    });
    EXPECT_EQ(build(XZSwitches()), expected);
}

INSTANTIATE_DATABASE_TEST(XReadSectionsTest);
