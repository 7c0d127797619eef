/*
 * Holds a small set of hand-written shop rows and offers them twice: to the database, through
 * StockReportTest::SetUp, and to the tests, as plain arrays from which they work out the expected
 * figures. Because both sides read the same arrays, a changed row changes the data and the
 * expectation together. The free functions help with that reading: they look up products, form
 * groups in the pick list's order and round figures. The class's static helpers script the pick
 * dialog and turn a grid into text lines for comparison.
 */
#pragma once

// The small shop every stock report test runs on, and the test's own reading of it: the
// figures a report must show are worked out here from these rows, never through a report's
// code or SQL.

#include "core/money.h"
#include "platform/db/dbquery.h"
#include "platform/messages/messages.h"
#include "reports/shell/groupby.h"
#include "reports/shell/testing/reportdatabasetest.h"

#include <QDate>
#include <QDialog>
#include <QListWidget>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace StockFixture {

// One grouping value of a product. Without an ID the name is an empty text, never nullptr, as it
// is passed straight on to QString.
struct Key
{
    std::optional<int> id;
    const char *name;
};

// Prices are kept as text and go through money(), so the database and the tests start from the
// same written amount.
struct Product
{
    const char *plu;
    const char *description;
    const char *sku;
    Key supplier;
    Key category;
    Key department;
    Key brand;
    Key colour;
    Key season;
    const char *cost;
    const char *retail;

    // The product's key and name for a "Group By:" item.
    Key key(const QString &item) const
    {
        if (item == QLatin1String("Brand"))
            return brand;
        if (item == QLatin1String("Category"))
            return category;
        if (item == QLatin1String("Colour"))
            return colour;
        if (item == QLatin1String("Season"))
            return season;
        if (item == QLatin1String("Supplier"))
            return supplier;
        // Reached for "Department" and equally for an item not named above, so a misspelt item
        // silently groups by department.
        return department;
    }
    QString field(const char *value) const { return QString::fromLatin1(value); }
};

// Short for a missing ID or quantity in the tables below; it is stored as NULL.
constexpr std::optional<int> None = std::nullopt;

// P5 has no key of any kind; P6 has no stock rows; P3's supplier name holds "=".
const Product Products[] = {
    {"0000000101", "ARAN JUMPER", "NK-1", {10, "NORDKNIT"}, {20, "WOMENSWEAR"}, {30, "KNITWEAR TOPS"}, {40, "FJELL"},
     {50, "RED"}, {60, "AW26"}, "20.00", "60.00"},
    {"0000000102", "CABLE SCARF", "NK-2", {10, "NORDKNIT"}, {21, "ACCESSORIES"}, {31, "SCARVES"}, {40, "FJELL"},
     {51, "BLUE"}, {60, "AW26"}, "5.50", "18.00"},
    {"0000000103", "DENIM JACKET", "OD-1", {11, "OSTRAND=DENIM"}, {22, "MENSWEAR"}, {32, "JACKETS"}, {41, "OSTRAND"},
     {51, "BLUE"}, {61, "SS26"}, "30.00", "89.99"},
    {"0000000104", "KIDS TEE", "OD-2", {11, "OSTRAND=DENIM"}, {23, "CHILDRENSWEAR"}, {33, "KIDS TOPS"}, {41, "OSTRAND"},
     {50, "RED"}, {61, "SS26"}, "3.00", "8.00"},
    {"0000000105", "LOOSE BUTTONS", "", {None, ""}, {None, ""}, {None, ""}, {None, ""}, {None, ""}, {None, ""}, "0.40",
     "1.20"},
    {"0000000106", "WOOL SOCKS", "NK-3", {10, "NORDKNIT"}, {20, "WOMENSWEAR"}, {30, "KNITWEAR TOPS"}, {42, "HEARTH"},
     {50, "RED"}, {60, "AW26"}, "2.00", "6.50"},
};

struct Branch
{
    int id;
    const char *name;
};
// IDs must run from 1 without gaps, because names are looked up as Branches[id - 1]: branch 3
// reads entry 2, KELSTON.
const Branch Branches[] = {{1, "HARBOUR"}, {2, "UPTOWN"}, {3, "KELSTON"}};

// Stock of one product at one branch. A quantity of None is a row without a figure, which differs
// both from a stored 0 and from having no row.
struct Stock
{
    const char *plu;
    int branch;
    std::optional<int> quantity;  // empty, zero and negative stock
    const char *price;            // nullptr: empty
};
// The 101 product has stock of 10, empty and -2 at its three branches, so a report that treats
// empty as a number or drops negatives gives itself away. Prices likewise come filled, as 0 and
// empty.
const Stock StockRows[] = {
    {"0000000101", 1, 10, "55.00"}, {"0000000101", 2, None, "0"},     {"0000000101", 3, -2, nullptr},
    {"0000000102", 1, 0, "0"},      {"0000000102", 2, 7, "16.00"},    {"0000000103", 1, 4, "0"},
    {"0000000103", 3, 3, "0"},      {"0000000104", 2, 25, "7.50"},    {"0000000105", 1, 100, nullptr},
};

// Both end days belong to the range: CABLE SCARF sells on the 7th and comes back on the 13th. The
// sales of the 6th and the 14th must stay out.
const QDate RangeStart(2026, 12, 7);
const QDate RangeEnd(2026, 12, 13);

// A sale line; total and cost are for the whole quantity, and a return has all three negative. The
// total is what was paid after the discount: 50.00 with 10.00 off stands for a price of 60.00.
struct Sale
{
    const char *plu;  // nullptr: an open-department line
    int branch;
    QDate date;
    int quantity;
    const char *total;
    const char *cost;
    const char *discount;
    double rate;
};
// Within the range ARAN JUMPER sells 2 + 1 - 1 + 1 = 3 for 168.75 in total, at a cost of 60.00.
// Its totals include VAT: 58.75 at 17.5 and 60.00 at 20 both leave 50.00 net, so using one rate
// for all lines shows up as a wrong figure. Changing a row here shifts such sums in every test
// that reads it.
const Sale Sales[] = {
    {"0000000101", 1, QDate(2026, 12, 8), 2, "120.00", "40.00", "0", 20},
    {"0000000101", 2, QDate(2026, 12, 9), 1, "50.00", "20.00", "10.00", 20},
    {"0000000101", 1, QDate(2026, 12, 10), -1, "-60.00", "-20.00", "0", 20},   // a return
    {"0000000101", 1, QDate(2026, 12, 12), 1, "58.75", "20.00", "0", 17.5},    // the second rate
    {"0000000102", 2, QDate(2026, 12, 7), 3, "54.00", "16.50", "0", 20},
    {"0000000102", 1, QDate(2026, 12, 13), -1, "-18.00", "-5.50", "0", 20},
    {"0000000103", 3, QDate(2026, 12, 11), 1, "80.00", "30.00", "9.99", 20},
    {"0000000104", 2, QDate(2026, 12, 8), 4, "32.00", "12.00", "0", 0},
    {"0000000104", 3, QDate(2026, 12, 9), 2, "15.00", "6.00", "1.00", 0},
    {"0000000105", 1, QDate(2026, 12, 10), 10, "12.00", "4.00", "0", 20},
    {"0000000106", 1, QDate(2026, 12, 9), -2, "-13.00", "-4.00", "0", 20},     // only returned
    {nullptr, 1, QDate(2026, 12, 10), 1, "15.00", "0", "0", 20},               // open department
    {"0000000101", 1, QDate(2026, 12, 6), 5, "300.00", "100.00", "0", 20},     // before the range
    {"0000000103", 1, QDate(2026, 12, 14), 2, "179.98", "60.00", "0", 20},     // after it
};

// A purchase order line. What was delivered is kept apart from what was ordered and may be less,
// the same or more.
struct Order
{
    const char *plu;
    int quantity;
    const char *cost;  // the line's cost
    int delivered;
    const char *status;
};
// Each cost is the quantity times the product's cost price: 6 scarves at 5.50 make 33.00. Ordered
// less delivered is 2 for the first line and -1 for the scarves. WOOL SOCKS has no order at all.
const Order Orders[] = {
    {"0000000101", 10, "200.00", 8, "ACTIVE"},    // part-delivered
    {"0000000101", 5, "100.00", 0, "CANCELLED"},
    {"0000000102", 6, "33.00", 7, "ACTIVE"},      // over-delivered
    {"0000000103", 0, "0", 2, "ACTIVE"},          // QTY 0 with a delivery
    {"0000000103", 3, "90.00", 3, "ACTIVE"},
    {"0000000104", 7, "21.00", 3, "ACTIVE"},
    {"0000000105", 50, "20.00", 50, "ACTIVE"},
};

// Goods sent back to a supplier; quantity and cost are positive here, unlike those of a customer's
// return in Sales.
struct SupplierReturn
{
    const char *plu;
    int quantity;
    const char *cost;
    int source;
};
// ARAN JUMPER comes under two sources, so a figure for one source (2 or 1) differs from the sum
// over both (3). Three of the products have no return.
const SupplierReturn SupplierReturns[] = {
    {"0000000101", 2, "40.00", 1},
    {"0000000101", 1, "20.00", 2},
    {"0000000102", 1, "5.50", 1},
    {"0000000103", 1, "30.00", 3},
};

// A nullptr gives a default Money instead of being read as text.
inline Money money(const char *text)
{
    return text ? Money::fromText(QString::fromLatin1(text)) : Money();
}

// Finds a product by the characters of its PLU, not by the pointer. An open-department line
// (nullptr) and an unknown PLU both give nullptr, so callers must check before using the result.
inline const Product *product(const char *plu)
{
    if (!plu)
        return nullptr;
    for (const Product &p : Products) {
        if (qstrcmp(p.plu, plu) == 0)
            return &p;
    }
    return nullptr;
}

// Half away from zero to two decimals, as the reports show figures.
inline QString cents(double value)
{
    // std::round takes halves away from zero on both sides: 0.125 becomes 0.13 and -0.125 becomes
    // -0.13.
    const double rounded = std::round(value * 100) / 100;
    // A small negative such as -0.001 rounds to minus zero, which would print as "-0.00";
    // comparing with 0 catches it and prints "0.00".
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 2);
}

// The branches a run covers: one, or all of them.
inline bool inBranch(int branch, std::optional<int> chosen)
{
    // An empty choice stands for all branches.
    return !chosen || branch == *chosen;
}

// A group as the pick list shows it: the name and key, and which products belong to it.
struct Group
{
    QString name;
    QString key;
    // The same key as the text above, but as a number; empty where the text is empty.
    std::optional<int> id;
    // Compares IDs and never names, so products with one name under two IDs stay apart. Two empty
    // IDs are equal, which puts LOOSE BUTTONS in the group without a key.
    bool holds(const Product &p, const QString &item) const { return p.key(item).id == id; }
};

// The groups of an item in list order: one per key, named by the (smallest) name of its
// products, the empty key first, then by name and key. Departments read "CATEGORY: DEPARTMENT".
inline QList<Group> groupsOf(const QString &item)
{
    QList<Group> groups;
    for (const Product &p : Products) {
        const Key key = p.key(item);
        QString name = QString::fromLatin1(key.name);
        // Only the shown name gains the category; the group is still told apart by the
        // department's ID. LOOSE BUTTONS, having neither, reads ": ".
        if (item == QLatin1String("Department"))
            name = QString::fromLatin1(p.category.name) + QStringLiteral(": ") + name;
        // Looks for a group with this ID. If there is one, the product may only lower its name to
        // a smaller one, so the result does not depend on the order of Products.
        auto found = std::find_if(groups.begin(), groups.end(), [&](const Group &g) { return g.id == key.id; });
        if (found == groups.end())
            groups.append({name, key.id ? QString::number(*key.id) : QString(), key.id});
        else if (name < found->name)
            found->name = name;
    }
    // The keyless group comes first by its name alone: an empty text sorts before any other, and
    // for departments ": " sorts before the letters. Suppliers thus come out as the empty name,
    // NORDKNIT, OSTRAND=DENIM.
    std::sort(groups.begin(), groups.end(), [](const Group &a, const Group &b) {
        if (a.name != b.name)
            return a.name < b.name;
        // Reached for equal names under different IDs. IDs compare as numbers, so 9 comes before
        // 10, and an empty one precedes them all.
        return a.id < b.id;
    });
    return groups;
}

// Every group of the item picked, in list order, as a run of the report gets them.
inline PickedGroups allPicked(const QString &item)
{
    // Passes on the name and the key text only; the numeric ID stays behind for the test's own
    // use.
    PickedGroups picked;
    for (const Group &group : groupsOf(item))
        picked.append({group.name, group.key});
    return picked;
}

// Runs a report's queries straight on the session, as the shell does without its wait window.
inline void runQuery(const QString &sql, const DbParams &params, DbQuery &query)
{
    // An exception thrown by the query reaches the test unchanged.
    query.run(sql, params);
}

// The database side: branches, products, stock, sales, orders and returns to suppliers.
class StockReportTest : public ReportDatabaseTest
{
protected:
    void SetUp() override
    {
        // Must come first, since the inserts below need the session it prepares. A derived fixture
        // calls this SetUp in turn and then adds its own rows.
        ReportDatabaseTest::SetUp();
        for (const Branch &branch : Branches)
            addBranch(branch.id, QString::fromLatin1(branch.name));
        for (const Product &p : Products)
            insertProduct(p);
        for (const Stock &stock : StockRows) {
            DbQuery insert(session());
            // A missing quantity or price is bound as a typed null QVariant, so the column holds
            // NULL and not 0. The tests depend on that difference.
            insert.run(QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, BRANCH_ID, BRANCH_NAME, STOCK_QUANTITY, BSRETAIL_PRICE) "
                                      "VALUES (:PLU, :BRANCH, :NAME, :QUANTITY, :PRICE)"),
                       {{QStringLiteral(":PLU"), QString::fromLatin1(stock.plu)},
                        {QStringLiteral(":BRANCH"), stock.branch},
                        {QStringLiteral(":NAME"), QString::fromLatin1(Branches[stock.branch - 1].name)},
                        {QStringLiteral(":QUANTITY"), stock.quantity ? QVariant(*stock.quantity) : QVariant(QMetaType(QMetaType::Int))},
                        {QStringLiteral(":PRICE"), stock.price ? QVariant::fromValue(money(stock.price))
                                                               : QVariant(QMetaType(QMetaType::Int))}});
        }
        // Numbers the lines from 1 within a single transaction number, so each line has its own
        // pair of the two. Fixtures that add sales need another transaction number, as the count
        // starts afresh there.
        int item = 0;
        for (const Sale &sale : Sales) {
            DbQuery insert(session());
            // All lines belong to till 1 and have no time or single sold price. The
            // open-department line gets a null text as its PLU and so matches no product.
            insert.run(QStringLiteral("INSERT INTO TRANSACTIONS (TRANSACTION_NO, ITEM_NO, BRANCH_ID, POS_ID, DATE, PLU, "
                                      "DESCRIPTION, QUANTITY, TOTAL_PRICE, COST_PRICE, DISCOUNT, VAT_RATE) VALUES (:NO, "
                                      ":ITEM, :BRANCH, 1, :DATE, :PLU, :DESCRIPTION, :QUANTITY, :TOTAL, :COST, :DISCOUNT, "
                                      ":RATE)"),
                       {{QStringLiteral(":NO"), QStringLiteral("010100000001")},
                        {QStringLiteral(":ITEM"), ++item},
                        {QStringLiteral(":BRANCH"), sale.branch},
                        {QStringLiteral(":DATE"), sale.date},
                        {QStringLiteral(":PLU"), sale.plu ? QString::fromLatin1(sale.plu) : QString()},
                        {QStringLiteral(":DESCRIPTION"), QStringLiteral("LINE")},
                        {QStringLiteral(":QUANTITY"), sale.quantity},
                        {QStringLiteral(":TOTAL"), QVariant::fromValue(money(sale.total))},
                        {QStringLiteral(":COST"), QVariant::fromValue(money(sale.cost))},
                        {QStringLiteral(":DISCOUNT"), QVariant::fromValue(money(sale.discount))},
                        {QStringLiteral(":RATE"), sale.rate}});
        }
        for (const Order &order : Orders) {
            DbQuery insert(session());
            // Every line goes in under order 1 and supplier 10 with no date, whatever supplier the
            // product itself has. Tests that tell orders, suppliers or dates apart need rows of
            // their own.
            insert.run(QStringLiteral("INSERT INTO ORDERS (NO, PLU, QTY, COST, DELIVERY, STATUS, SUPPLIER) "
                                      "VALUES ('1', :PLU, :QTY, :COST, :DELIVERY, :STATUS, 10)"),
                       {{QStringLiteral(":PLU"), QString::fromLatin1(order.plu)},
                        {QStringLiteral(":QTY"), order.quantity},
                        {QStringLiteral(":COST"), QVariant::fromValue(money(order.cost))},
                        {QStringLiteral(":DELIVERY"), order.delivered},
                        {QStringLiteral(":STATUS"), QString::fromLatin1(order.status)}});
        }
        for (const SupplierReturn &line : SupplierReturns) {
            DbQuery insert(session());
            // The lines share one return number, so only product and source distinguish them.
            insert.run(QStringLiteral("INSERT INTO RETURNS (NO, PLU, QTY, COST, SOURCE) VALUES ('R1', :PLU, :QTY, :COST, "
                                      ":SOURCE)"),
                       {{QStringLiteral(":PLU"), QString::fromLatin1(line.plu)},
                        {QStringLiteral(":QTY"), line.quantity},
                        {QStringLiteral(":COST"), QVariant::fromValue(money(line.cost))},
                        {QStringLiteral(":SOURCE"), line.source}});
        }
    }

    // Writes one product with its six key and name pairs; derived fixtures use it for their extra
    // products as well.
    void insertProduct(const Product &p)
    {
        // A missing ID becomes NULL, while its name below stays an empty text and not NULL. A
        // query has to cope with that mixture for LOOSE BUTTONS.
        const auto id = [](const Key &key) { return key.id ? QVariant(*key.id) : QVariant(QMetaType(QMetaType::Int)); };
        const auto name = [](const Key &key) { return QString::fromLatin1(key.name); };
        DbQuery insert(session());
        // The root is the first eight digits of the PLU: 0000000101 gives 00000001, which all six
        // products share. VAT rate and creation date are left unset.
        insert.run(QStringLiteral(
                       "INSERT INTO PRODUCTS (PLU, ROOT_PLU, DESCRIPTION, SKU, SUPPLIER_ID, SUPPLIER_NAME, CATEGORY_ID, "
                       "CATEGORY_NAME, DEPARTMENT_ID, DEPARTMENT_NAME, BRANDLABEL_ID, BRANDLABEL_NAME, COLOUR_ID, "
                       "COLOUR_NAME, SEASON_ID, SEASON_NAME, CURRENT_COST_PRICE, RETAIL_PRICE) VALUES (:PLU, :ROOT, "
                       ":DESCRIPTION, :SKU, :S, :SN, :C, :CN, :D, :DN, :B, :BN, :CO, :CON, :SE, :SEN, :COST, :RETAIL)"),
                   {{QStringLiteral(":PLU"), QString::fromLatin1(p.plu)},
                    {QStringLiteral(":ROOT"), QString::fromLatin1(p.plu).left(8)},
                    {QStringLiteral(":DESCRIPTION"), QString::fromLatin1(p.description)},
                    {QStringLiteral(":SKU"), QString::fromLatin1(p.sku)},
                    {QStringLiteral(":S"), id(p.supplier)}, {QStringLiteral(":SN"), name(p.supplier)},
                    {QStringLiteral(":C"), id(p.category)}, {QStringLiteral(":CN"), name(p.category)},
                    {QStringLiteral(":D"), id(p.department)}, {QStringLiteral(":DN"), name(p.department)},
                    {QStringLiteral(":B"), id(p.brand)}, {QStringLiteral(":BN"), name(p.brand)},
                    {QStringLiteral(":CO"), id(p.colour)}, {QStringLiteral(":CON"), name(p.colour)},
                    {QStringLiteral(":SE"), id(p.season)}, {QStringLiteral(":SEN"), name(p.season)},
                    {QStringLiteral(":COST"), QVariant::fromValue(money(p.cost))},
                    {QStringLiteral(":RETAIL"), QVariant::fromValue(money(p.retail))}});
    }

    // Scripts the pick dialog: ticks the groups whose line passes, then OK (or Cancel).
    static void pickGroups(ScriptedMessages &script, std::function<bool(const QString &line)> tick, bool ok = true,
                           QStringList *shown = nullptr, QString *title = nullptr)
    {
        // Call this before the code that opens the dialog; the handler runs only then. It copies
        // its captures, so tick may be a temporary, but the texts behind shown and title must
        // still exist when the dialog appears.
        script.handleNextDialog([=](QDialog &dialog) {
            // The list is found by its object name. If the dialog has none, the loop is skipped
            // and nothing is ticked, so pass shown when a test must be sure that lines were
            // offered.
            auto *list = dialog.findChild<QListWidget *>(QStringLiteral("CheckListBoxInfo"));
            for (int row = 0; list && row < list->count(); ++row) {
                if (shown)
                    shown->append(list->item(row)->text());
                // Ticks are only added; a line that arrives already ticked stays so even if it
                // does not pass.
                if (tick(list->item(row)->text()))
                    list->item(row)->setCheckState(Qt::Checked);
            }
            if (title)
                *title = dialog.windowTitle();
            // The ticks are set in either case, so a cancelled pick also proves that ticked lines
            // are ignored.
            return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }
    static void pickAll(ScriptedMessages &script)
    {
        // Every line passes, the keyless group's included, which matches what allPicked() returns.
        pickGroups(script, [](const QString &) { return true; });
    }

    // One text per grid row with the cells joined by a bar, so a test can compare a whole grid
    // with a list and see the differing row on failure. Empty cells still leave their bars, which
    // keeps the columns countable.
    static QStringList rows(const ReportGrid &grid)
    {
        QStringList result;
        for (int row = 0; row < grid.rowCount(); ++row)
            result << grid.row(row).join(QLatin1Char('|'));
        return result;
    }
};

} // namespace StockFixture
