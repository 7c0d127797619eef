#include "office/purchasing/orderstore.h"

#include "office/purchasing/testing/orderfixture.h"

#include <gtest/gtest.h>

namespace {

class OrderCommandsTest : public OrderFixture
{
protected:
    // Two orders of SUPPLY HOUSE (the second cancelled, reference "A_B") and one of AB.
    void SetUp() override
    {
        OrderFixture::SetUp();
        OrderStore store(session());
        PurchaseOrder first = newOrder(store, {{"0000000100", 10}, {"0000000200", 2}});
        first.reference = "SPRING";
        first.reason = "NEW SEASON";
        firstNumber = saveNew(store, first);
        PurchaseOrder second = newOrder(store, {{"0000000300", 7}});
        second.reference = "A_B";
        second.orderDate = QDate(2025, 3, 15);
        secondNumber = saveNew(store, second);
        store.setStatus(secondNumber, PurchaseOrder::Cancelled);
        PurchaseOrder third = newOrder(store, {{"0000000400", 1}});
        third.supplierId = 2;
        third.supplierName = "AB";
        third.reference = "AXB";
        third.orderDate = QDate(2025, 3, 16);
        thirdNumber = saveNew(store, third);
        book(session(), firstNumber, "0000000100", 4, QDate(2025, 3, 20));
    }

    QStringList found(const SearchCriteria &criteria)
    {
        ConditionBuilder builder(ConditionBuilder::Build::PurchaseOrder);
        builder.ProductTable = QStringLiteral("PRODUCTS");
        OrderStore store(session());
        QStringList numbers;
        for (const OrderSummary &order : store.search(builder.BuildFilter(criteria, true)))
            numbers.append(order.number);
        return numbers;
    }

    QString firstNumber, secondNumber, thirdNumber;
};

TEST_P(OrderCommandsTest, SearchesByEachField)
{
    struct Case
    {
        const char *name;
        std::function<void(SearchCriteria &)> set;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"nothing", [](SearchCriteria &) {}, {firstNumber, secondNumber, thirdNumber}},
        {"number", [this](SearchCriteria &c) { c.number = secondNumber; }, {secondNumber}},
        {"reference", [](SearchCriteria &c) { c.reference = "SPR"; }, {firstNumber}},
        {"underscore matches itself", [](SearchCriteria &c) { c.reference = "A_"; }, {secondNumber}},
        {"reason", [](SearchCriteria &c) { c.reason = "NEW"; }, {firstNumber}},
        {"active", [](SearchCriteria &c) { c.statusActive = true; }, {firstNumber, thirdNumber}},
        {"cancelled", [](SearchCriteria &c) { c.statusCancelled = true; }, {secondNumber}},
        {"both states", [](SearchCriteria &c) { c.statusActive = c.statusCancelled = true; },
         {firstNumber, secondNumber, thirdNumber}},
        {"supplier", [](SearchCriteria &c) { c.supplier = "AB"; }, {thirdNumber}},
        {"plu", [](SearchCriteria &c) { c.plu = "0003"; }, {secondNumber}},
        {"sku", [](SearchCriteria &c) { c.sku = "SKU-002"; }, {firstNumber}},
        {"description", [](SearchCriteria &c) { c.description = "ANO"; }, {firstNumber}},
        {"brand", [](SearchCriteria &c) { c.brandLabel = "OSTR"; }, {thirdNumber}},
    };
    for (const Case &c : cases) {
        SearchCriteria criteria;
        c.set(criteria);
        EXPECT_EQ(found(criteria), c.expected) << c.name;
    }
}

TEST_P(OrderCommandsTest, SearchSumsEachOrder)
{
    OrderStore store(session());
    const QList<OrderSummary> orders = store.search(SearchFilter());
    ASSERT_EQ(orders.size(), 3);
    const OrderSummary &first = orders.at(0);
    EXPECT_EQ(first.supplierName, "SUPPLY HOUSE");
    EXPECT_EQ(first.orderedBy, "BUYER1");
    EXPECT_EQ(first.quantity, 12);
    EXPECT_EQ(first.delivered, 4);
    EXPECT_EQ(first.outstanding(), -8);
    EXPECT_EQ(first.cost.toText(), "31.25");    // 11.25 + 20.00
    EXPECT_EQ(first.retail.toText(), "74.98");  // 25.00 + 49.98
    EXPECT_EQ(first.deliveryDate, QDate(2025, 3, 20));
    EXPECT_EQ(orders.at(1).status, "CANCELLED");
    EXPECT_EQ(store.search(SearchFilter(), 2).size(), 1);
}

TEST_P(OrderCommandsTest, StatusTogglesEveryRow)
{
    OrderStore store(session());
    store.setStatus(secondNumber, PurchaseOrder::Active);
    EXPECT_EQ(store.load(secondNumber)->status, "ACTIVE");
    store.setStatus(firstNumber, PurchaseOrder::Cancelled);
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM ORDERS WHERE NO = :NO AND STATUS = 'CANCELLED'", {{":NO", firstNumber}}), 2);
}

TEST_P(OrderCommandsTest, ALineBookedMeanwhileIsNotDeleted)
{
    OrderStore store(session());
    EXPECT_FALSE(store.deleteLine(firstNumber, "0000000100"));  // 4 booked in
    auto other = openSession();
    book(*other, firstNumber, "0000000200", 1, QDate(2025, 3, 21));
    EXPECT_FALSE(store.deleteLine(firstNumber, "0000000200"));
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM ORDERS WHERE NO = :NO", {{":NO", firstNumber}}), 2);
    EXPECT_TRUE(store.deleteLine(secondNumber, "0000000300"));
    EXPECT_FALSE(store.exists(secondNumber));
}

TEST_P(OrderCommandsTest, TicketsAddToBranchOneInOneGo)
{
    execute("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, BRANCH_NAME, BARCODES_QUANTITY) "
            "VALUES ('0000000100', '00000001', 1, 'HEAD OFFICE', 1)");
    OrderStore store(session());
    ASSERT_TRUE(store.addTickets({{"0000000100", 5}, {"0000000200", 0}, {"0000000300", 2}}));
    EXPECT_EQ(integer("SELECT BARCODES_QUANTITY AS N FROM BRANCHSTOCK WHERE PLU = '0000000100' AND BRANCH_ID = 1"), 6);
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM BRANCHSTOCK WHERE PLU = '0000000200'"), 0);
    DbQuery made(session());
    made.run("SELECT ROOT_PLU, BRANCH_NAME, BARCODES_QUANTITY FROM BRANCHSTOCK WHERE PLU = '0000000300' AND BRANCH_ID = 1");
    ASSERT_FALSE(made.eof());
    EXPECT_EQ(made.text("ROOT_PLU"), "00000003");
    EXPECT_EQ(made.text("BRANCH_NAME"), "HEAD OFFICE");
    EXPECT_EQ(made.integer("BARCODES_QUANTITY"), 2);

    execute("DELETE FROM BRANCHES WHERE ID = 1");
    EXPECT_FALSE(store.addTickets({{"0000000100", 5}, {"0000000200", 3}}));
    EXPECT_EQ(integer("SELECT BARCODES_QUANTITY AS N FROM BRANCHSTOCK WHERE PLU = '0000000100' AND BRANCH_ID = 1"), 6);
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM BRANCHSTOCK WHERE PLU = '0000000200'"), 0);
}

INSTANTIATE_DATABASE_TEST(OrderCommandsTest);

} // namespace
