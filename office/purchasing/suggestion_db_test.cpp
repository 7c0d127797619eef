/*
 * Checks the suggestion rule by itself and then the whole path through the database. The plain
 * test covers the arithmetic; the SuggestionTest cases seed BRANCHSTOCK through stock(), call
 * fill() and compare the order's lines as short strings made by plus(). The last case goes on to
 * save the order and clear a level through OrderStore, which ties levelColumn() to the real
 * columns.
 */
#include "office/purchasing/suggestion.h"

#include "office/purchasing/testing/orderfixture.h"

#include <gtest/gtest.h>

namespace {

class SuggestionTest : public OrderFixture
{
protected:
    // Unlike the products, stock rows are not seeded by the fixture, so each test inserts just
    // those it needs. The QVariant figures would also let a test bind a null.
    void stock(const QString &plu, int branch, const QVariant &stock, const QVariant &min, const QVariant &max)
    {
        DbQuery insert(session());
        insert.run("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, STOCK_QUANTITY, MIN_STOCK_QUANTITY, MAX_STOCK_QUANTITY) "
                   "VALUES (:PLU, :ROOT, :B, :S, :MIN, :MAX)",
                   {{":PLU", plu}, {":ROOT", plu.left(8)}, {":B", branch}, {":S", stock}, {":MIN", min}, {":MAX", max}});
    }

    // Gives each line as PLU:quantity, such as 0000000100:2, in the order of the lines, so one
    // comparison checks products, quantities and sequence.
    static QStringList plus(const PurchaseOrder &order)
    {
        QStringList list;
        for (const OrderLine &line : order.lines())
            list.append(line.product.plu + ":" + QString::number(line.ordered));
        return list;
    }
};

TEST(SuggestionRuleTest, OrdersTheDifferenceUpToTheLevel)
{
    struct Case
    {
        qint64 stock, level, expected;
    };
    // Covers stock below, at and above the level, negative stock, and both figures 0.
    const Case cases[] = {{3, 5, 2}, {3, 12, 9}, {5, 5, 0}, {8, 5, 0}, {-2, 6, 8}, {0, 0, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(Suggestion::quantity(c.stock, c.level), c.expected) << c.stock << " to " << c.level;
}

TEST_P(SuggestionTest, FillsTickedProductsBelowTheLevelAtBranchOne)
{
    stock("0000000100", 1, 3, 5, 12);             // below both levels
    stock("0000000200", 1, 8, 5, 8);              // above MIN, at MAX
    stock("0000000300", 2, 0, 10, 10);            // stock at branch 2 only
    stock("0000000400", 1, 0, 10, 10);            // another supplier's
    Suggestion suggestion(session());
    EXPECT_EQ(suggestion.products(1), QStringList({"WOOL HAT=0000000100", "ANORAK=0000000200", "SCARF=0000000300"}));

    const QStringList all{"0000000100", "0000000200", "0000000300", "0000000400"};
    PurchaseOrder minOrder;
    // Only the first product qualifies: 5 - 3 = 2. The second has 8 against 5, the third has no
    // row at branch 1, and the fourth is not among supplier 1's products.
    EXPECT_EQ(suggestion.fill(minOrder, 1, all, Suggestion::Level::MinStock), 1);
    EXPECT_EQ(plus(minOrder), QStringList({"0000000100:2"}));

    PurchaseOrder maxOrder;  // a second suggestion in the same run
    EXPECT_EQ(suggestion.fill(maxOrder, 1, all, Suggestion::Level::MaxStock), 1);
    EXPECT_EQ(plus(maxOrder), QStringList({"0000000100:9"}));
    // The line's cost is the total for the quantity, and 10.125 is rounded to 10.13.
    EXPECT_EQ(maxOrder.line(0).cost.toText(), "10.13");  // 9 x 1.125

    PurchaseOrder onlyUnticked;
    // The product below its level is left unticked and the ticked one stands at its maximum, so no
    // line is made.
    EXPECT_EQ(suggestion.fill(onlyUnticked, 1, {"0000000200"}, Suggestion::Level::MaxStock), 0);
    EXPECT_EQ(onlyUnticked.lineCount(), 0);
}

// Candidates are matched by PLU, so equal descriptions do not merge: 2 - 0 = 2 for the first and 2
// - 1 = 1 for the second.
TEST_P(SuggestionTest, TwoProductsWithOneDescriptionGiveTwoLines)
{
    execute("UPDATE PRODUCTS SET DESCRIPTION = 'WOOL HAT' WHERE PLU = '0000000300'");
    stock("0000000100", 1, 0, 2, 4);
    stock("0000000300", 1, 1, 2, 4);
    PurchaseOrder order;
    Suggestion suggestion(session());
    suggestion.fill(order, 1, {"0000000100", "0000000300"}, Suggestion::Level::MinStock);
    EXPECT_EQ(plus(order), QStringList({"0000000100:2", "0000000300:1"}));
}

TEST_P(SuggestionTest, ClearingTheLevelTouchesOnlyThatColumnAtEveryBranch)
{
    stock("0000000100", 1, 3, 5, 12);
    stock("0000000100", 2, 0, 4, 6);
    stock("0000000200", 1, 3, 5, 12);  // not on the order
    Suggestion suggestion(session());
    OrderStore store(session());
    // Starts without lines, so the only product on the saved order is the one fill() adds.
    PurchaseOrder order = newOrder(store, {});
    suggestion.fill(order, 1, {"0000000100"}, Suggestion::Level::MaxStock);
    const QString number = saveNew(store, order);

    store.clearLevel(number, Suggestion::levelColumn(Suggestion::Level::MaxStock));
    // The sums run over both branches: the maximum goes from 12 + 6 to 0, while the minimum stays
    // at 5 + 4 = 9. The product that is not on the order keeps its 12.
    EXPECT_EQ(integer("SELECT SUM(MAX_STOCK_QUANTITY) AS N FROM BRANCHSTOCK WHERE PLU = '0000000100'"), 0);
    EXPECT_EQ(integer("SELECT SUM(MIN_STOCK_QUANTITY) AS N FROM BRANCHSTOCK WHERE PLU = '0000000100'"), 9);
    EXPECT_EQ(integer("SELECT MAX_STOCK_QUANTITY AS N FROM BRANCHSTOCK WHERE PLU = '0000000200'"), 12);
}

// TEST_P cases run only when the suite is instantiated with parameters; the plain TEST above does
// not need this.
INSTANTIATE_DATABASE_TEST(SuggestionTest);

} // namespace
