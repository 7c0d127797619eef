#include "office/purchasing/intakebay/goodsinstore.h"

#include "office/purchasing/testing/orderfixture.h"

#include <QThread>

#include <atomic>
#include <gtest/gtest.h>

namespace {

const QDate today(2025, 5, 31);

// The order fixture's shop with goods-in helpers: order rows written as stored, and the
// figures a booking changes.
class GoodsInTest : public OrderFixture
{
protected:
    void order(const QString &number, const QString &plu, qint64 quantity, qint64 delivered = 0,
               const QString &status = "ACTIVE", const QDate &date = QDate(2025, 3, 1), const QDate &deliveryDate = QDate(),
               int staff = 3, int supplier = 1, const QString &ref = QString())
    {
        DbQuery insert(session());
        insert.run("INSERT INTO ORDERS (NO, REF, DATE, STAFF, REASON, PLU, QTY, COST, RETAIL, SUPPLIER, DELIVERY, "
                   "DELIVERY_DATE, STATUS) VALUES (:NO, :REF, :DATE, :STAFF, 'SPRING', :PLU, :QTY, 1, 2, :SUPPLIER, "
                   ":DELIVERY, :DD, :STATUS)",
                   {{":NO", number}, {":REF", ref.isEmpty() ? "REF " + number : ref}, {":DATE", date}, {":STAFF", staff},
                    {":PLU", plu}, {":QTY", quantity}, {":SUPPLIER", supplier}, {":DELIVERY", delivered},
                    {":DD", deliveryDate}, {":STATUS", status}});
    }

    qint64 delivery(const QString &number, const QString &plu)
    {
        return integer("SELECT SUM(DELIVERY) AS N FROM ORDERS WHERE NO = :NO AND PLU = :PLU", {{":NO", number}, {":PLU", plu}});
    }
    qint64 stock(const QString &plu, const QString &column = "STOCK_QUANTITY")
    {
        return integer(QStringLiteral("SELECT %1 AS N FROM BRANCHSTOCK WHERE PLU = :PLU AND BRANCH_ID = 1").arg(column),
                       {{":PLU", plu}});
    }
    qint64 branchRows(const QString &plu)
    {
        return integer("SELECT COUNT(*) AS N FROM BRANCHSTOCK WHERE PLU = :PLU AND BRANCH_ID = 1", {{":PLU", plu}});
    }
    QStringList numbers(const QList<ActiveOrder> &orders)
    {
        QStringList list;
        for (const ActiveOrder &o : orders)
            list << o.number;
        return list;
    }
};

TEST_P(GoodsInTest, TheSixSearches)
{
    order("AB_1", "0000000100", 5, 0, "ACTIVE", QDate(2025, 3, 1), QDate(2025, 3, 10), 3, 1, "SPRING_A");
    order("ABX1", "0000000400", 5, 0, "ACTIVE", QDate(2025, 3, 5), QDate(2025, 3, 20), 4, 2, "SPRINGXA");
    order("C3", "0000000200", 5, 0, "ACTIVE", QDate(2025, 4, 1), QDate(), 3, 1, "AUTUMN");
    execute("INSERT INTO STAFF (ID, USERNAME, FIRST_NAME, SURNAME) VALUES (4, 'BUYER2', 'TOM', 'ADAMS')");
    GoodsInStore store(session());
    struct Case
    {
        const char *name;
        OrderFilter filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"supplier SUPPLY HOUSE, latest order first", OrderFilter::supplier("1"), {"C3", "AB_1"}},
        {"no supplier: every active order, by supplier name", OrderFilter::supplier(""), {"ABX1", "C3", "AB_1"}},
        {"delivery dates, both end days", OrderFilter::deliveryDates(QDate(2025, 3, 10), QDate(2025, 3, 20)), {"ABX1", "AB_1"}},
        {"delivery dates, from after to", OrderFilter::deliveryDates(QDate(2025, 3, 20), QDate(2025, 3, 10)), {}},
        {"order dates, both end days", OrderFilter::orderDates(QDate(2025, 3, 1), QDate(2025, 3, 5)), {"ABX1", "AB_1"}},
        {"order dates, from after to", OrderFilter::orderDates(QDate(2025, 4, 1), QDate(2025, 3, 1)), {}},
        {"ordered by KELBY", OrderFilter::orderedBy("3"), {"C3", "AB_1"}},
        {"nobody selected: by surname", OrderFilter::orderedBy(""), {"ABX1", "C3", "AB_1"}},
        {"number with _ matches itself", OrderFilter::numberContains("B_"), {"AB_1"}},
        {"number empty: every order by number", OrderFilter::numberContains(""), {"ABX1", "AB_1", "C3"}},
        {"number % is no wildcard", OrderFilter::numberContains("%"), {}},
        {"reference with _", OrderFilter::referenceContains("G_"), {"AB_1"}},
        {"reference empty: by reference", OrderFilter::referenceContains(""), {"C3", "ABX1", "AB_1"}},
        {"the one number", OrderFilter::numberIs("AB_1"), {"AB_1"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(numbers(store.findOrders(c.filter)), c.expected) << c.name;
}

TEST_P(GoodsInTest, ListsTotalsAndLeavesOutCancelledAndOrphanedOrders)
{
    order("A1", "0000000100", 10, 4, "ACTIVE", QDate(2025, 3, 1), QDate(2025, 3, 9));
    order("A1", "0000000200", 2, 3, "ACTIVE", QDate(2025, 3, 1), QDate(2025, 3, 12));
    order("CANCELLED", "0000000100", 5, 0, "CANCELLED");
    order("NOSTAFF", "0000000100", 5, 0, "ACTIVE", QDate(2025, 3, 1), QDate(), 99);
    order("NOSUPPLIER", "0000000100", 5, 0, "ACTIVE", QDate(2025, 3, 1), QDate(), 3, 77);
    execute("INSERT INTO PARAMETERS (ID, TYPE, NAME) VALUES (78, 'CATEGORY', 'NOT A SUPPLIER')");
    order("CATEGORY", "0000000100", 5, 0, "ACTIVE", QDate(2025, 3, 1), QDate(), 3, 78);
    GoodsInStore store(session());
    const QList<ActiveOrder> orders = store.findOrders(OrderFilter::numberContains(""));
    ASSERT_EQ(numbers(orders), QStringList{"A1"});
    EXPECT_EQ(orders[0].ordered, 12);
    EXPECT_EQ(orders[0].delivered, 7);
    EXPECT_EQ(orders[0].outstanding(), -5);
    EXPECT_EQ(orders[0].deliveryDate, QDate(2025, 3, 12));
    EXPECT_EQ(orders[0].orderedBy, "KELBY:ANNA");
    EXPECT_EQ(orders[0].supplierName, "SUPPLY HOUSE");

    // The pick lists come from every order, whatever its status.
    EXPECT_EQ(store.supplierItems(), QStringList{"SUPPLY HOUSE=1"});
    EXPECT_EQ(store.staffItems(), QStringList{"KELBY:ANNA=3"});
    EXPECT_EQ(store.orderNumbers(), QStringList({"A1", "CANCELLED", "CATEGORY", "NOSTAFF", "NOSUPPLIER"}));
    EXPECT_EQ(store.orderReferences().size(), 5);
}

TEST_P(GoodsInTest, ReadsTheLinesWithProductsByBrandAndDescription)
{
    order("A1", "0000000100", 10, 4);
    order("A1", "0000000200", 2);
    order("A1", "0000000999", 1);  // no product row
    GoodsInStore store(session());
    const GoodsInOrder read = store.readOrder("A1");
    ASSERT_EQ(read.lines.size(), 2);
    EXPECT_EQ(read.lines[0].plu, "0000000200");  // KARWICK before VELLOW
    EXPECT_EQ(read.lines[1].plu, "0000000100");
    EXPECT_EQ(read.lines[1].outstanding(), -6);
    EXPECT_EQ(read.comment, "SPRING");
    EXPECT_EQ(read.status, "ACTIVE");
}

TEST_P(GoodsInTest, BookingEdgeCases)
{
    struct Case
    {
        const char *name;
        qint64 ordered, delivered, book;
        bool tickets;
        bool stockRow;
        qint64 expectedDelivery, expectedStock, expectedTickets;
    };
    const Case cases[] = {
        {"the outstanding six", 10, 4, 6, true, true, 10, 7 + 6, 2 + 6},
        {"over-delivery accepted", 10, 4, 12, true, true, 16, 7 + 12, 2 + 12},
        {"no tickets wanted", 10, 4, 6, false, true, 10, 7 + 6, 2},
        {"no branch row yet", 10, 0, 3, true, false, 3, 3, 3},
    };
    for (const Case &c : cases) {
        execute("DELETE FROM ORDERS");
        execute("DELETE FROM BRANCHSTOCK");
        execute("UPDATE PRODUCTS SET DATE_LASTDEL = NULL");
        if (c.stockRow)
            execute("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, BRANCH_NAME, STOCK_QUANTITY, BARCODES_QUANTITY) "
                    "VALUES ('0000000100', '00000001', 1, 'HEAD OFFICE', 7, 2)");
        order("A1", "0000000100", c.ordered, c.delivered);
        order("A1", "0000000200", 3);
        GoodsInStore store(session());
        const BookingResult result = store.book("A1", {{"0000000100", c.book}, {"0000000200", 0}}, c.tickets, today);
        ASSERT_EQ(result.outcome, BookingResult::Outcome::Booked) << c.name;
        EXPECT_EQ(delivery("A1", "0000000100"), c.expectedDelivery) << c.name;
        EXPECT_EQ(delivery("A1", "0000000200"), 0) << c.name;
        EXPECT_EQ(stock("0000000100"), c.expectedStock) << c.name;
        EXPECT_EQ(stock("0000000100", "BARCODES_QUANTITY"), c.expectedTickets) << c.name;
        EXPECT_EQ(branchRows("0000000200"), 0) << c.name;
        DbQuery row(session());
        row.run("SELECT DELIVERY_DATE FROM ORDERS WHERE PLU = '0000000100'");
        EXPECT_EQ(row.date("DELIVERY_DATE"), today) << c.name;
        row.run("SELECT PLU, DATE_LASTDEL FROM PRODUCTS WHERE DATE_LASTDEL IS NOT NULL");
        ASSERT_EQ(row.recordCount(), 1) << c.name;
        EXPECT_EQ(row.text("PLU"), "0000000100") << c.name;
        EXPECT_EQ(row.date("DATE_LASTDEL"), today) << c.name;
        ASSERT_EQ(result.logLines.size(), 1) << c.name;
        EXPECT_EQ(result.logLines[0], QStringLiteral("UPDATE ORDERS SET DELIVERY = DELIVERY + %1, DELIVERY_DATE = '2025-05-31' "
                                                     "WHERE NO = 'A1' AND PLU = '0000000100'").arg(c.book))
            << c.name;
    }
    DbQuery created(session());
    created.run("SELECT ROOT_PLU, BRANCH_NAME FROM BRANCHSTOCK WHERE PLU = '0000000100'");
    EXPECT_EQ(created.text("ROOT_PLU"), "00000001");
    EXPECT_EQ(created.text("BRANCH_NAME"), "HEAD OFFICE");
}

TEST_P(GoodsInTest, TwoLinesOfOnePluEachAddToBothRowsAndTheStock)
{
    order("A1", "0000000100", 5);
    order("A1", "0000000100", 3);
    GoodsInStore store(session());
    ASSERT_EQ(store.book("A1", {{"0000000100", 2}, {"0000000100", 1}}, false, today).outcome, BookingResult::Outcome::Booked);
    EXPECT_EQ(integer("SELECT MIN(DELIVERY) AS N FROM ORDERS"), 3);
    EXPECT_EQ(integer("SELECT MAX(DELIVERY) AS N FROM ORDERS"), 3);
    EXPECT_EQ(stock("0000000100"), 3);
    EXPECT_EQ(branchRows("0000000100"), 1);
}

TEST_P(GoodsInTest, BookInTextsAreWholeNumbersWithinTheLimit)
{
    struct Case
    {
        const char *text;
        std::optional<qint64> expected;
    };
    const Case cases[] = {{"", 0},          {"  ", 0},        {"0", 0},           {"6", 6},
                          {" 12 ", 12},     {"99999", 99999}, {"100000", {}},     {"-3", {}},
                          {"1.5", {}},      {"1e3", {}},      {"12A", {}},        {"99999999999999999999", {}},
                          {"\xd9\xa3", {}}};
    for (const Case &c : cases)
        EXPECT_EQ(GoodsInStore::parseBookIn(QString::fromUtf8(c.text)), c.expected) << c.text;
    EXPECT_EQ(GoodsInStore::bookInRefusal("6X", "0000000100"),
              "The quantity \"6X\" of PLU 0000000100 is refused: please enter a whole number from 0 to 99999.");
}

TEST_P(GoodsInTest, RefusalsWriteNothing)
{
    order("A1", "0000000100", 5);
    GoodsInStore store(session());
    EXPECT_EQ(store.book("A1", {{"0000000100", 0}}, true, today).outcome, BookingResult::Outcome::NothingToBook);
    EXPECT_EQ(store.book("A1", {}, true, today).outcome, BookingResult::Outcome::NothingToBook);

    const BookingResult missing = store.book("A1", {{"0000000100", 2}, {"0000000300", 1}}, true, today);
    EXPECT_EQ(missing.outcome, BookingResult::Outcome::LineMissing);
    EXPECT_EQ(missing.plu, "0000000300");
    EXPECT_TRUE(missing.logLines.isEmpty());

    execute("DELETE FROM BRANCHES WHERE ID = 1");
    EXPECT_EQ(store.book("A1", {{"0000000100", 2}}, true, today).outcome, BookingResult::Outcome::BranchMissing);
    EXPECT_EQ(delivery("A1", "0000000100"), 0);
    EXPECT_EQ(branchRows("0000000100"), 0);
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM PRODUCTS WHERE DATE_LASTDEL IS NOT NULL"), 0);
}

TEST_P(GoodsInTest, AFailureMidwayLeavesEverythingAsItWas)
{
    order("A1", "0000000100", 5);
    order("A1", "0000000300", 5);
    if (isPostgres()) {
        execute("CREATE FUNCTION REFUSE_SCARF() RETURNS TRIGGER AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql");
        execute("CREATE TRIGGER REFUSE_SCARF BEFORE UPDATE ON PRODUCTS FOR EACH ROW WHEN (NEW.PLU = '0000000300') "
                "EXECUTE FUNCTION REFUSE_SCARF()");
    } else {
        execute("CREATE TRIGGER REFUSE_SCARF BEFORE UPDATE ON PRODUCTS WHEN NEW.PLU = '0000000300' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    GoodsInStore store(session());
    const BookingResult result = store.book("A1", {{"0000000100", 2}, {"0000000300", 1}}, true, today);
    EXPECT_EQ(result.outcome, BookingResult::Outcome::Failed);
    EXPECT_EQ(result.plu, "0000000300");
    EXPECT_TRUE(result.error.contains("refused")) << result.error.toStdString();
    EXPECT_TRUE(result.logLines.isEmpty());
    EXPECT_EQ(delivery("A1", "0000000100"), 0);
    EXPECT_EQ(delivery("A1", "0000000300"), 0);
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM BRANCHSTOCK"), 0);
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM PRODUCTS WHERE DATE_LASTDEL IS NOT NULL"), 0);
    EXPECT_FALSE(session().inTransaction());
}

// Runs the two actions at once, each on a connection of its own, and waits for both.
template <class Action>
void atOnce(const DbConnectionSettings &settings, Action action)
{
    std::atomic<int> ready{0};
    auto start = [&](int which) {
        return QThread::create([&, which] {
            DbSession own;
            own.connect(settings);
            ++ready;
            while (ready < 2) {
            }
            action(own, which);
        });
    };
    std::unique_ptr<QThread> first(start(0)), second(start(1));
    first->start();
    second->start();
    first->wait();
    second->wait();
}

TEST_P(GoodsInTest, TwoDesksBookingOneOrderAtOnceLoseNothing)
{
    order("A1", "0000000100", 50);
    order("A1", "0000000200", 50);
    const int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        BookingResult::Outcome outcomes[2];
        atOnce(settings(), [&](DbSession &own, int which) {
            GoodsInStore store(own);
            outcomes[which] = store.book("A1", {{"0000000100", 1 + which}, {"0000000200", 3}}, true, today).outcome;
        });
        EXPECT_EQ(outcomes[0], BookingResult::Outcome::Booked) << round;
        EXPECT_EQ(outcomes[1], BookingResult::Outcome::Booked) << round;
    }
    EXPECT_EQ(delivery("A1", "0000000100"), rounds * 3);
    EXPECT_EQ(delivery("A1", "0000000200"), rounds * 6);
    EXPECT_EQ(stock("0000000100"), rounds * 3);
    EXPECT_EQ(stock("0000000200", "BARCODES_QUANTITY"), rounds * 6);
    EXPECT_EQ(branchRows("0000000100"), 1);
    EXPECT_EQ(branchRows("0000000200"), 1);
}

TEST_P(GoodsInTest, TwoOrdersSharingAProductBookIntoOneRow)
{
    order("A1", "0000000100", 50);
    order("A1", "0000000200", 50);
    order("B2", "0000000200", 50);
    order("B2", "0000000100", 50);
    const int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        atOnce(settings(), [&](DbSession &own, int which) {
            GoodsInStore store(own);
            const QString number = which == 0 ? "A1" : "B2";
            EXPECT_EQ(store.book(number, {{"0000000200", 2}, {"0000000100", 1 + which}}, false, today).outcome,
                      BookingResult::Outcome::Booked);
        });
    }
    EXPECT_EQ(stock("0000000100"), rounds * 3);
    EXPECT_EQ(stock("0000000200"), rounds * 4);
    EXPECT_EQ(branchRows("0000000100"), 1);
    EXPECT_EQ(branchRows("0000000200"), 1);
    EXPECT_EQ(delivery("B2", "0000000100"), rounds * 2);
}

TEST_P(GoodsInTest, ABookingRacingTheOrdersSaveSurvivesIt)
{
    OrderStore orders(session());
    PurchaseOrder purchase = newOrder(orders, {{"0000000100", 10}, {"0000000200", 2}});
    const QString number = saveNew(orders, purchase);
    const int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        atOnce(settings(), [&](DbSession &own, int which) {
            if (which == 0) {
                GoodsInStore store(own);
                EXPECT_EQ(store.book(number, {{"0000000100", 1}}, false, today).outcome, BookingResult::Outcome::Booked);
            } else {
                OrderStore saver(own);
                PurchaseOrder open = *saver.load(number);
                open.setQuantityText(open.indexOf("0000000200"), QString::number(3 + round));
                EXPECT_TRUE(saver.save(open, std::nullopt, 3, now()).saved());
            }
        });
    }
    EXPECT_EQ(delivery(number, "0000000100"), rounds);
    EXPECT_EQ(stock("0000000100"), rounds);
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM ORDERS WHERE NO = :NO", {{":NO", number}}), 2);
}

INSTANTIATE_DATABASE_TEST(GoodsInTest);

} // namespace
