#include "office/purchasing/orderstore.h"

#include "office/purchasing/orderlock.h"
#include "office/purchasing/testing/orderfixture.h"
#include "platform/db/dberror.h"
#include "platform/db/dbtransaction.h"

#include <gtest/gtest.h>

namespace {

class OrderStoreTest : public OrderFixture
{
};

TEST_P(OrderStoreTest, SavesEveryColumnOfANewOrder)
{
    OrderStore store(session());
    PurchaseOrder order = newOrder(store, {{"0000000100", 3}, {"0000000200", 2}});
    order.reason = "SPRING RANGE";
    const QString number = saveNew(store, order);
    EXPECT_EQ(number, "SUPPL03BUYER000000");
    EXPECT_EQ(order.number, number);

    DbQuery rows(session());
    rows.run("SELECT * FROM ORDERS ORDER BY PLU");
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.text("NO"), number);
    EXPECT_EQ(rows.text("REF"), number);
    EXPECT_EQ(rows.date("DATE"), QDate(2025, 3, 14));
    EXPECT_EQ(rows.time("TIME"), QTime(10, 30, 0));
    EXPECT_EQ(rows.integer("STAFF"), 3);
    EXPECT_EQ(rows.text("REASON"), "SPRING RANGE");
    EXPECT_EQ(rows.text("PLU"), "0000000100");
    EXPECT_EQ(rows.integer("QTY"), 3);
    EXPECT_EQ(rows.money("COST").toText(), "3.38");
    EXPECT_EQ(rows.money("RETAIL").toText(), "7.50");
    EXPECT_EQ(rows.integer("SUPPLIER"), 1);
    EXPECT_EQ(rows.integer("DELIVERY"), 0);
    EXPECT_TRUE(rows.isNull("DELIVERY_DATE"));
    EXPECT_EQ(rows.text("STATUS"), "ACTIVE");
    EXPECT_EQ(rows.date("START_DATE"), QDate(2025, 4, 4));
    EXPECT_EQ(rows.date("END_DATE"), QDate(2025, 4, 25));
    EXPECT_TRUE(rows.isNull("BOOKEDIN_DATE"));
}

TEST_P(OrderStoreTest, LoadsAsStoredWithTheOrdersOwnSupplier)
{
    OrderStore store(session());
    PurchaseOrder order = newOrder(store, {{"0000000200", 2}, {"0000000100", 3}, {"0000000300", 7}});
    const QString number = saveNew(store, order);
    // A product of another supplier on the order must not change whose order it is.
    execute("UPDATE PRODUCTS SET SUPPLIER_ID = 2, SUPPLIER_NAME = 'AB' WHERE PLU = '0000000200'");

    const std::optional<PurchaseOrder> loaded = store.load(number);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->supplierId, 1);
    EXPECT_EQ(loaded->supplierName, "SUPPLY HOUSE");
    EXPECT_EQ(loaded->orderedBy, "KELBY, ANNA");
    ASSERT_EQ(loaded->lineCount(), 3);
    // By brand, description, PLU.
    EXPECT_EQ(loaded->line(0).product.plu, "0000000200");
    EXPECT_EQ(loaded->line(1).product.plu, "0000000300");
    EXPECT_EQ(loaded->line(2).product.plu, "0000000100");
    EXPECT_EQ(loaded->totalCost(), order.totalCost());
    EXPECT_EQ(loaded->line(1).cost.toText(), "23.33");
}

TEST_P(OrderStoreTest, AnUntouchedLoadedOrderSavesTheSamePennies)
{
    OrderStore store(session());
    PurchaseOrder order = newOrder(store, {{"0000000100", 3}, {"0000000300", 7}});
    const QString number = saveNew(store, order);
    PurchaseOrder loaded = *store.load(number);
    ASSERT_TRUE(store.save(loaded, std::nullopt, 3, now()).saved());
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM ORDERS WHERE COST = :C", {{":C", QVariant::fromValue(Money::fromText("3.38"))}}), 1);
    EXPECT_EQ(store.load(number)->totalCost().toText(), "26.71");
}

TEST_P(OrderStoreTest, ARepeatedCountIsRemadeAndTheOtherOrderLeftAlone)
{
    OrderStore store(session());
    PurchaseOrder first = newOrder(store, {{"0000000100", 1}, {"0000000200", 1}});
    const QString firstNumber = saveNew(store, first);  // ...000000, 2 rows
    PurchaseOrder second = newOrder(store, {{"0000000300", 1}});
    const QString secondNumber = saveNew(store, second);  // ...000002, 3 rows
    EXPECT_EQ(secondNumber, "SUPPL03BUYER000002");
    // A line goes: the row count falls back to 2 and proposes the second order's number again.
    ASSERT_TRUE(store.deleteLine(firstNumber, "0000000200"));

    PurchaseOrder third = newOrder(store, {{"0000000100", 9}});
    const OrderNumber proposed = store.proposeNumber("SUPPLY HOUSE", "3", "BUYER1");
    EXPECT_EQ(proposed.text(), secondNumber);
    third.number = proposed.text();
    third.reference = proposed.text();
    third.reason = "REPEAT";
    const OrderSaveResult result = store.save(third, proposed, 3, now());
    ASSERT_TRUE(result.saved());
    EXPECT_EQ(result.number, "SUPPL03BUYER000003");
    EXPECT_EQ(third.number, "SUPPL03BUYER000003");
    EXPECT_EQ(third.reference, "SUPPL03BUYER000003");
    EXPECT_EQ(third.reason, "REPEAT");

    const std::optional<PurchaseOrder> untouched = store.load(secondNumber);
    ASSERT_TRUE(untouched);
    ASSERT_EQ(untouched->lineCount(), 1);
    EXPECT_EQ(untouched->line(0).product.plu, "0000000300");
}

TEST_P(OrderStoreTest, TwoConnectionsSavingNewOrdersAtOnceGetTwoNumbers)
{
    auto other = openSession();
    OrderStore mine(session());
    OrderStore theirs(*other);
    PurchaseOrder a = newOrder(mine, {{"0000000100", 1}, {"0000000200", 2}});
    PurchaseOrder b = newOrder(theirs, {{"0000000300", 3}});
    const OrderNumber proposedA = mine.proposeNumber("SUPPLY HOUSE", "3", "BUYER1");
    const OrderNumber proposedB = theirs.proposeNumber("SUPPLY HOUSE", "3", "BUYER1");
    ASSERT_EQ(proposedA.text(), proposedB.text());
    a.number = a.reference = a.reason = proposedA.text();
    b.number = b.reference = b.reason = proposedB.text();

    ASSERT_TRUE(mine.save(a, proposedA, 3, now()).saved());
    ASSERT_TRUE(theirs.save(b, proposedB, 3, now()).saved());
    EXPECT_NE(a.number, b.number);
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM ORDERS WHERE NO = :NO", {{":NO", a.number}}), 2);
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM ORDERS WHERE NO = :NO", {{":NO", b.number}}), 1);
    // The renumbered order's reference and reason, filled with the proposed number, follow it.
    EXPECT_EQ(b.reference, b.number);
    EXPECT_EQ(b.reason, b.number);
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM ORDERS WHERE NO = :NO AND REF = :NO AND REASON = :NO",
                      {{":NO", b.number}}),
              1);
}

TEST_P(OrderStoreTest, ASecondNumbererWaitsForTheFirstToCommit)
{
    if (!isPostgres())
        GTEST_SKIP() << "an embedded database lets one writer in at a time anyway";
    auto other = openSession();
    OrderStore store(session());
    DbTransaction holding(*other);
    OrderLock::takeNumbering(*other);
    execute("SET lock_timeout = 200");
    PurchaseOrder order = newOrder(store, {{"0000000100", 1}});
    const OrderNumber proposed = store.proposeNumber("SUPPLY HOUSE", "3", "BUYER1");
    order.number = order.reference = order.reason = proposed.text();
    EXPECT_THROW(store.save(order, proposed, 3, now()), DbError);
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM ORDERS"), 0);
}

TEST_P(OrderStoreTest, ASaveThatFailsMidwayLeavesTheStoredOrder)
{
    OrderStore store(session());
    PurchaseOrder order = newOrder(store, {{"0000000100", 3}, {"0000000200", 2}});
    const QString number = saveNew(store, order);

    PurchaseOrder edited = *store.load(number);
    edited.addProduct(*store.product("0000000300"), 4);
    edited.reference = QString(40, QLatin1Char('X'));  // longer than REF holds on the server
    edited.status = QString(300, QLatin1Char('S'));    // and STATUS anywhere the width counts
    if (!isPostgres())
        execute("CREATE TRIGGER REFUSE_SCARF BEFORE INSERT ON ORDERS WHEN NEW.PLU = '0000000300' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const PurchaseOrder before = edited;
    EXPECT_THROW(store.save(edited, std::nullopt, 3, now()), DbError);
    EXPECT_EQ(edited.reference, before.reference);

    const std::optional<PurchaseOrder> stored = store.load(number);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->lineCount(), 2);
    EXPECT_EQ(stored->reference, number);
}

TEST_P(OrderStoreTest, ABookingMadeWhileTheOrderWasOpenSurvivesTheSave)
{
    OrderStore store(session());
    PurchaseOrder order = newOrder(store, {{"0000000100", 10}, {"0000000200", 2}});
    const QString number = saveNew(store, order);
    PurchaseOrder open = *store.load(number);

    auto other = openSession();
    book(*other, number, "0000000100", 4, QDate(2025, 3, 20));

    open.setQuantityText(open.indexOf("0000000200"), "5");
    ASSERT_TRUE(store.save(open, std::nullopt, 3, now()).saved());
    DbQuery row(session());
    row.run("SELECT DELIVERY, DELIVERY_DATE, QTY FROM ORDERS WHERE NO = :NO AND PLU = '0000000100'", {{":NO", number}});
    EXPECT_EQ(row.integer("DELIVERY"), 4);
    EXPECT_EQ(row.date("DELIVERY_DATE"), QDate(2025, 3, 20));
    EXPECT_EQ(row.integer("QTY"), 10);
    EXPECT_EQ(integer("SELECT QTY AS N FROM ORDERS WHERE NO = :NO AND PLU = '0000000200'", {{":NO", number}}), 5);
}

TEST_P(OrderStoreTest, ASaveDroppingALineBookedMeanwhileIsRefused)
{
    OrderStore store(session());
    PurchaseOrder order = newOrder(store, {{"0000000100", 10}, {"0000000200", 2}});
    const QString number = saveNew(store, order);
    PurchaseOrder open = *store.load(number);
    ASSERT_EQ(open.removeLine(open.indexOf("0000000100")), PurchaseOrder::Change::Done);

    auto other = openSession();
    book(*other, number, "0000000100", 1, QDate(2025, 3, 20));
    const OrderSaveResult result = store.save(open, std::nullopt, 3, now());
    EXPECT_EQ(result.outcome, OrderSaveResult::Outcome::BookedInLineMissing);
    EXPECT_EQ(result.plu, "0000000100");
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM ORDERS WHERE NO = :NO", {{":NO", number}}), 2);
}

TEST_P(OrderStoreTest, LinesOfDeletedProductsAndZeroQuantitiesAreDropped)
{
    OrderStore store(session());
    PurchaseOrder order = newOrder(store, {{"0000000100", 1}, {"0000000200", 2}, {"0000000300", 3}});
    const QString number = saveNew(store, order);
    execute("DELETE FROM PRODUCTS WHERE PLU = '0000000300'");
    PurchaseOrder loaded = *store.load(number);
    EXPECT_EQ(loaded.lineCount(), 2);
    loaded.setQuantityText(loaded.indexOf("0000000100"), "0");
    ASSERT_TRUE(store.save(loaded, std::nullopt, 3, now()).saved());
    DbQuery rows(session());
    rows.run("SELECT PLU FROM ORDERS WHERE NO = :NO ORDER BY PLU", {{":NO", number}});
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.text("PLU"), "0000000200");
}

// Two desks on one order: A adds a line of 7 and saves; B, opened before, adds another line
// and saves. Both lines stay, each with the staff ID of the desk that added it, and the lines
// nobody touched keep theirs.
TEST_P(OrderStoreTest, TwoDesksAddingLinesKeepBothWithTheirOwnStaff)
{
    execute("INSERT INTO STAFF (ID, USERNAME, FIRST_NAME, SURNAME, SECURITY_LEVEL) VALUES (4, 'BUYER2', 'BEN', 'ROSS', 'MANAGER')");
    OrderStore store(session());
    PurchaseOrder order = newOrder(store, {{"0000000100", 2}});
    const QString number = saveNew(store, order);

    auto deskB = openSession();
    OrderStore storeB(*deskB);
    PurchaseOrder openA = *store.load(number);
    PurchaseOrder openB = *storeB.load(number);
    openA.addProduct(*store.product("0000000200"), 7);
    ASSERT_TRUE(store.save(openA, std::nullopt, 3, now()).saved());
    openB.addProduct(*storeB.product("0000000300"), 5);
    ASSERT_TRUE(storeB.save(openB, std::nullopt, 4, now()).saved());

    DbQuery rows(session());
    rows.run("SELECT PLU, QTY, STAFF FROM ORDERS WHERE NO = :NO ORDER BY PLU", {{":NO", number}});
    QStringList lines;
    for (; !rows.eof(); rows.next())
        lines.append(rows.text("PLU") + " " + rows.text("QTY") + " by " + rows.text("STAFF"));
    EXPECT_EQ(lines, (QStringList{"0000000100 2 by 3", "0000000200 7 by 3", "0000000300 5 by 4"}));
}

// B changes a line A changed meanwhile: nothing is written until B accepts A's line; a line A
// removed meanwhile that B changes is not brought back unasked.
TEST_P(OrderStoreTest, ALineAnotherDeskChangedIsToldNotOverwritten)
{
    OrderStore store(session());
    PurchaseOrder order = newOrder(store, {{"0000000100", 2}, {"0000000200", 3}});
    const QString number = saveNew(store, order);
    auto deskB = openSession();
    OrderStore storeB(*deskB);
    PurchaseOrder openA = *store.load(number);
    PurchaseOrder openB = *storeB.load(number);
    openA.setQuantityText(openA.indexOf("0000000100"), "4");
    ASSERT_EQ(openA.removeLine(openA.indexOf("0000000200")), PurchaseOrder::Change::Done);
    ASSERT_TRUE(store.save(openA, std::nullopt, 3, now()).saved());

    openB.setQuantityText(openB.indexOf("0000000100"), "6");
    openB.setQuantityText(openB.indexOf("0000000200"), "9");
    const OrderSaveResult told = storeB.save(openB, std::nullopt, 3, now());
    ASSERT_EQ(told.outcome, OrderSaveResult::Outcome::ChangedMeanwhile);
    ASSERT_EQ(told.lineClashes.size(), 2);
    EXPECT_EQ(told.clashText(), "PLU 0000000100: cost 2.25, quantity 2, retail 5.00 when you opened it, now cost 4.50, quantity 4, "
                                "retail 10.00\nPLU 0000000200: removed by another user");
    EXPECT_EQ(integer("SELECT QTY AS N FROM ORDERS WHERE NO = :NO AND PLU = '0000000100'", {{":NO", number}}), 4);
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM ORDERS WHERE NO = :NO", {{":NO", number}}), 1);

    // B keeps its lines knowingly.
    DocumentLines::accept(openB.loadedLines, told.lineClashes);
    ASSERT_TRUE(storeB.save(openB, std::nullopt, 3, now()).saved());
    EXPECT_EQ(integer("SELECT QTY AS N FROM ORDERS WHERE NO = :NO AND PLU = '0000000100'", {{":NO", number}}), 6);
    EXPECT_EQ(integer("SELECT QTY AS N FROM ORDERS WHERE NO = :NO AND PLU = '0000000200'", {{":NO", number}}), 9);
}

TEST_P(OrderStoreTest, SupplierAddressIsTheLowestIdRow)
{
    execute("INSERT INTO ADDRESSES (ID, PARENT_ID, TYPE, STREET, LEADTIME, TERMS) VALUES (9, 1, 'SUPPLIER AGENT', 'AGENT ROAD', 99, 'NO')");
    execute("INSERT INTO ADDRESSES (ID, PARENT_ID, TYPE, HOUSE_NO_NAME, STREET, TOWN_CITY, TELEPHONE, LEADTIME, TERMS) "
            "VALUES (4, 1, 'SUPPLIER', '2', 'LOOM STREET', 'BRACKENFORD', '01632', 14, '30 DAYS')");
    OrderStore store(session());
    const SupplierAddress address = store.supplierAddress(1);
    EXPECT_EQ(address.leadTime, 14);
    EXPECT_EQ(address.terms, "30 DAYS");
    EXPECT_EQ(address.addressLine(), "2   LOOM STREET      BRACKENFORD         TEL: 01632   FAX: ");
    const SupplierAddress none = store.supplierAddress(2);
    EXPECT_EQ(none.leadTime, 0);
    EXPECT_EQ(none.addressLine(), "                  TEL:    FAX: ");
    // A print says so rather than showing bare captions.
    EXPECT_EQ(none.shownAddressLine(), "none");
    EXPECT_EQ(address.shownAddressLine(), address.addressLine());
}

INSTANTIATE_DATABASE_TEST(OrderStoreTest);

} // namespace
