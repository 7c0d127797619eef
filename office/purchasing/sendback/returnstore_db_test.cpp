/*
 * Drives ReturnStore through saving, loading, searching and returning to stock, and checks the
 * results both through the store's own calls and through raw SQL on RETURNS and BRANCHSTOCK. The
 * exact counts and quantities depend on a test starting with no returns and no stock rows except
 * those it makes with setStock. Goods leave a source branch at save and sit in branch 2 until the
 * return to stock, so the stock checks come in pairs, one per side of the move. Two tests race a
 * pair of threads, with a database session each, for one return or one number.
 */
#include "office/purchasing/sendback/returnstore.h"

#include "office/purchasing/sendback/testing/returnfixture.h"
#include "platform/db/dberror.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

namespace {

// The suite is parameterised: its TEST_P bodies run only through the instantiation at the end of
// the file, once per parameter given there.
class ReturnStoreTest : public ReturnFixture
{
protected:
    // Builds the conditions with the real ConditionBuilder instead of handwritten SQL, so the
    // search tests cover the builder's escaping and the store's query working together.
    SearchFilter filter(const SearchCriteria &criteria)
    {
        ConditionBuilder builder(ConditionBuilder::Build::Returns);
        builder.ProductTable = "PRODUCTS";
        return builder.BuildFilter(criteria, true, true);
    }
};

// Needs no database. The supplier part is cut to ten characters, so SUPPLY HOUSE becomes SUPPLY
// HOU, while TENLETTERS fits exactly. Seven digits is a minimum width and not a limit: 7 is padded
// to 0000007, but 12345678 keeps all eight digits.
TEST(ReturnNumberTest, TheSupplierPartAndAtLeastSevenDigits)
{
    struct Case
    {
        const char *supplier;
        qint64 count;
        const char *expected;
    };
    const Case cases[] = {
        {"SUPPLY HOUSE", 1234, "SUPPLY HOU_0001234"},
        {"ACME", 0, "ACME_0000000"},
        {"ACME", 7, "ACME_0000007"},
        {"ACME", 12345678, "ACME_12345678"},
        {"TENLETTERS", 9999999, "TENLETTERS_9999999"},
        {"", 3, "_0000003"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ReturnNumber::make(c.supplier, c.count).text(), QString(c.expected)) << c.supplier << " " << c.count;
        // Compares the count and not the text, which also covers the step from 9999999 to
        // 10000000, where the number grows a digit.
        EXPECT_EQ(ReturnNumber::make(c.supplier, c.count).next().count, c.count + 1);
    }
}

TEST_P(ReturnStoreTest, SavesEveryRowAndMovesTheStockToTheHoldingBranch)
{
    // Only the first product gets a stock row. The second has none at either branch, so one save
    // covers both updating a row and creating it.
    setStock("0000000100", 3, 20);
    ReturnStore store(session());
    SupplierReturn ret = newReturn(store, 3, {{"0000000100", 5}, {"0000000200", 2}});
    const QString number = saveNew(store, ret);
    EXPECT_EQ(number, "SUPPLY HOU_0000000");
    EXPECT_EQ(ret.number, number);

    DbQuery rows(session());
    // The order by PLU matters: the field checks below read the first row, which must be the one
    // for 0000000100.
    rows.run("SELECT * FROM RETURNS ORDER BY PLU");
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.text("NO"), number);
    EXPECT_EQ(rows.text("REF"), "INV 42");
    EXPECT_EQ(rows.date("DATE"), QDate(2025, 5, 31));
    EXPECT_EQ(rows.time("TIME"), QTime(10, 30, 0));
    EXPECT_EQ(rows.integer("STAFF"), 3);
    EXPECT_EQ(rows.text("REASON"), "FAULTY");
    EXPECT_EQ(rows.text("PLU"), "0000000100");
    EXPECT_EQ(rows.integer("QTY"), 5);
    EXPECT_EQ(rows.money("COST").toText(), "5.63");
    EXPECT_EQ(rows.money("RETAIL").toText(), "12.50");
    EXPECT_EQ(rows.integer("SUPPLIER"), 1);
    EXPECT_EQ(rows.integer("SOURCE"), 3);
    EXPECT_EQ(rows.date("INV_DATE"), QDate(2025, 5, 2));
    // STATUS stays null from the save until the return to stock sets it to 1; the later tests
    // count rows by these two values.
    EXPECT_TRUE(rows.isNull("STATUS"));

    // 20 less the 5 returned leaves 15, and the same 5 appear at the holding branch. The other
    // product starts from nothing and ends at -2, so a save isn't refused for lack of stock.
    EXPECT_EQ(stock("0000000100", 3), QVariant(qint64(15)));
    EXPECT_EQ(stock("0000000100", 2), QVariant(qint64(5)));
    // Rows made where there were none, with the branch's name.
    EXPECT_EQ(stock("0000000200", 3), QVariant(qint64(-2)));
    EXPECT_EQ(stock("0000000200", 2), QVariant(qint64(2)));
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM BRANCHSTOCK WHERE BRANCH_ID = 2 AND BRANCH_NAME = 'RETURNS HOLD'"), 2);
}

TEST_P(ReturnStoreTest, OneProductAddedTwiceIsTwoRowsShownAsOneLine)
{
    ReturnStore store(session());
    // The repeated product is deliberately not adjacent, so merging has to work by PLU and not by
    // neighbouring lines.
    SupplierReturn ret = newReturn(store, 1, {{"0000000100", 2}, {"0000000200", 1}, {"0000000100", 3}});
    ASSERT_EQ(ret.lineCount(), 3);
    const QString number = saveNew(store, ret);
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM RETURNS WHERE PLU = '0000000100'"), 2);
    // The rows stay separate but the stock move is summed per PLU: 2 + 3 takes 5 off branch 1.
    EXPECT_EQ(stock("0000000100", 1), QVariant(qint64(-5)));
    EXPECT_EQ(stock("0000000100", 2), QVariant(qint64(5)));

    const std::optional<SupplierReturn> loaded = store.load(number);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->lineCount(), 2);
    EXPECT_EQ(loaded->line(0).product.plu, "0000000100");
    EXPECT_EQ(loaded->line(0).quantity, 5);
    EXPECT_EQ(loaded->line(0).cost.toText(), "5.63");  // 2.25 + 3.38
    EXPECT_EQ(loaded->line(0).retail.toText(), "12.50");
    EXPECT_EQ(loaded->line(0).product.category, "WINTER");
    EXPECT_EQ(loaded->returnedBy, "CLERK1");
    EXPECT_EQ(loaded->sourceBranch, 1);
    EXPECT_EQ(loaded->reference, "INV 42");
    EXPECT_EQ(loaded->invoiceDate, QDate(2025, 5, 2));
    EXPECT_EQ(loaded->totalQuantity(), 6);
}

TEST_P(ReturnStoreTest, ALoadedReturnKeepsTheSupplierItWasSavedFor)
{
    ReturnStore store(session());
    SupplierReturn ret = newReturn(store, 1, {{"0000000100", 1}});
    const QString number = saveNew(store, ret);
    // Moves the product to another supplier after the save. A load that took the supplier from the
    // product would now give ACME.
    execute("UPDATE PRODUCTS SET SUPPLIER_ID = 2, SUPPLIER_NAME = 'ACME' WHERE PLU = '0000000100'");
    const std::optional<SupplierReturn> loaded = store.load(number);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->supplierId, 1);
    EXPECT_EQ(loaded->supplierName, "SUPPLY HOUSE");
}

TEST_P(ReturnStoreTest, ANumberTakenMeanwhileMovesOnToTheNextFreeCount)
{
    ReturnStore store(session());
    SupplierReturn first = newReturn(store, 1, {{"0000000100", 1}, {"0000000200", 1}});
    SupplierReturn second = newReturn(store, 1, {{"0000000100", 1}});
    // Both proposals are asked for before either save, so both hold count 0. Asked for after the
    // first save, the second would already be free and the collision would not be tested.
    const ReturnNumber firstProposed = store.proposeNumber("SUPPLY HOUSE");
    const ReturnNumber secondProposed = store.proposeNumber("SUPPLY HOUSE");
    ASSERT_EQ(firstProposed.text(), secondProposed.text());
    ASSERT_TRUE(store.save(first, firstProposed, 3, now()).done());
    const ReturnOutcome outcome = store.save(second, secondProposed, 3, now());
    ASSERT_TRUE(outcome.done());
    EXPECT_EQ(first.number, "SUPPLY HOU_0000000");
    EXPECT_EQ(outcome.number, "SUPPLY HOU_0000001");
    EXPECT_EQ(second.number, outcome.number);
    // A number covers several rows, so a clash would not show as a duplicate key but as mixed
    // lines. Exactly 2 rows here proves that the second return's line did not join the first
    // return.
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM RETURNS WHERE NO = 'SUPPLY HOU_0000000'"), 2);
}

TEST_P(ReturnStoreTest, AMissingBranchRefusesTheSaveNamingItAndWritesNothing)
{
    struct Case
    {
        qint64 source;
        const char *removed;
        qint64 named;
    };
    // The cases build on each other: branch 2, deleted in the first, is still gone in the others.
    // Sources 9 and 0 are therefore tried with both branches missing, and the source is the one
    // named.
    const Case cases[] = {{1, "DELETE FROM BRANCHES WHERE ID = 2", 2}, {9, "", 9}, {0, "", 0}};
    for (const Case &c : cases) {
        if (QString(c.removed).size())
            execute(c.removed);
        ReturnStore store(session());
        SupplierReturn ret = newReturn(store, c.source, {{"0000000100", 4}});
        const ReturnOutcome outcome = store.save(ret, store.proposeNumber("SUPPLY HOUSE"), 3, now());
        EXPECT_EQ(outcome.kind, ReturnOutcome::Kind::UnknownBranch);
        EXPECT_EQ(outcome.branchId, c.named);
        // The space after the number keeps a message about branch 20 from passing as one about
        // branch 2.
        EXPECT_TRUE(outcome.message().contains(QStringLiteral("Branch %1 ").arg(c.named))) << outcome.message().toStdString();
        EXPECT_TRUE(ret.number.isEmpty());
        EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM RETURNS"), 0);
        EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM BRANCHSTOCK"), 0);
    }
}

TEST_P(ReturnStoreTest, AFailureMidSaveLeavesNothingAndASecondSaveWritesOnce)
{
    setStock("0000000100", 1, 10);
    ReturnStore store(session());
    SupplierReturn ret = newReturn(store, 1, {{"0000000100", 4}, {"0000000200", 1}});
    const ReturnNumber proposed = store.proposeNumber("SUPPLY HOUSE");
    // The stock moves come after the rows: without the column the first move fails.
    execute("ALTER TABLE BRANCHSTOCK RENAME COLUMN STOCK_QUANTITY TO STOCK_Q");
    // The RETURNS rows are already written when the stock move throws, so finding none afterwards
    // shows that the whole transaction was rolled back.
    EXPECT_THROW(store.save(ret, proposed, 3, now()), DbError);
    // The column must have its name back before the second save, which moves stock through it.
    execute("ALTER TABLE BRANCHSTOCK RENAME COLUMN STOCK_Q TO STOCK_QUANTITY");
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM RETURNS"), 0);
    EXPECT_EQ(stock("0000000100", 1), QVariant(qint64(10)));
    EXPECT_TRUE(ret.number.isEmpty());

    // Reuses the same return and the same proposal: the failed save left the return without a
    // number. Stock falls once, from 10 to 6; a leftover move from the first try would make it 2.
    ASSERT_TRUE(store.save(ret, proposed, 3, now()).done());
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM RETURNS"), 2);
    EXPECT_EQ(stock("0000000100", 1), QVariant(qint64(6)));
    EXPECT_EQ(stock("0000000100", 2), QVariant(qint64(4)));
}

TEST_P(ReturnStoreTest, TheOfficesBranchChoosesSourcesStartUpReturnAndSearch)
{
    ReturnStore store(session());
    SupplierReturn fromHead = newReturn(store, 1, {{"0000000100", 1}});
    const QString head = saveNew(store, fromHead);
    SupplierReturn fromHigh = newReturn(store, 3, {{"0000000200", 2}});
    const QString high = saveNew(store, fromHigh);

    struct Case
    {
        qint64 office;
        QStringList sources;
        QString first;
        QStringList found;
    };
    // Office 2 is the case to watch: it gets the same sources as office 0, but its returns are
    // still looked up by source branch 2, and no return has that source, so it finds none.
    const Case cases[] = {
        {0, {"HEAD OFFICE=1", "HIGH STREET=3"}, head, {head, high}},
        {3, {"HIGH STREET=3"}, high, {high}},
        {2, {"HEAD OFFICE=1", "HIGH STREET=3"}, QString(), {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(store.sourceBranches(c.office), c.sources) << c.office;
        EXPECT_EQ(store.firstReturnNumber(c.office), c.first) << c.office;
        QStringList found;
        for (const ReturnSummary &summary : store.search(SearchFilter(), c.office))
            found.append(summary.number);
        // Makes the comparison independent of the search order. The expected lists are in sorted
        // order already, as the first return saved has the lower count.
        found.sort();
        EXPECT_EQ(found, c.found) << c.office;
    }
}

TEST_P(ReturnStoreTest, SearchSumsEachReturnAndMatchesUnderscoresAsThemselves)
{
    // ACMEXY is chosen to trip a raw LIKE: there an underscore stands for any one character, so
    // ACME_ would also match a number starting with ACMEX.
    execute("INSERT INTO PARAMETERS (ID, TYPE, NAME) VALUES (4, 'SUPPLIER', 'ACMEXY')");
    ReturnStore store(session());
    SupplierReturn acme = newReturn(store, 1, {{"0000000300", 2}, {"0000000300", 1}}, 2, "ACME");
    const QString acmeNumber = saveNew(store, acme);
    SupplierReturn other = newReturn(store, 3, {{"0000000300", 1}}, 4, "ACMEXY");
    saveNew(store, other);

    SearchCriteria criteria;
    criteria.number = "ACME_";
    const QList<ReturnSummary> found = store.search(filter(criteria), 0);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.at(0).number, acmeNumber);
    EXPECT_EQ(found.at(0).supplierName, "ACME");
    // The two rows of 2 and 1 come back as one summary, with quantity, cost and retail summed over
    // both.
    EXPECT_EQ(found.at(0).quantity, 3);
    EXPECT_EQ(found.at(0).cost.toText(), "12.00");
    EXPECT_EQ(found.at(0).retail.toText(), "36.00");
    EXPECT_EQ(found.at(0).sourceBranch, "HEAD OFFICE");
    EXPECT_EQ(found.at(0).returnedBy, "CLERK1");

    SearchCriteria contains;
    // With the percent sign as a wildcard this would match 0000000300. Taken literally it matches
    // nothing, while 000300 is found inside the PLU of both returns.
    contains.plu = "0%3";
    EXPECT_TRUE(store.search(filter(contains), 0).isEmpty());
    contains.plu = "000300";
    EXPECT_EQ(store.search(filter(contains), 0).size(), 2);
}

TEST_P(ReturnStoreTest, ReturnToStockMovesTheGoodsBackOnce)
{
    setStock("0000000100", 3, 8);
    ReturnStore store(session());
    SupplierReturn ret = newReturn(store, 3, {{"0000000100", 3}, {"0000000100", 2}});
    const QString number = saveNew(store, ret);
    // Confirms the starting point: 8 less 3 + 2 leaves 3 at the source and 5 on hold. The return
    // to stock must restore exactly 8 and 0.
    ASSERT_EQ(stock("0000000100", 3), QVariant(qint64(3)));
    ASSERT_EQ(stock("0000000100", 2), QVariant(qint64(5)));
    EXPECT_FALSE(store.isReturnedToStock(number));

    EXPECT_TRUE(store.returnToStock(number).done());
    EXPECT_EQ(stock("0000000100", 3), QVariant(qint64(8)));
    EXPECT_EQ(stock("0000000100", 2), QVariant(qint64(0)));
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM RETURNS WHERE STATUS = 1"), 2);
    EXPECT_TRUE(store.isReturnedToStock(number));

    // The refusal depends on the marking: both rows have STATUS 1, so none is left to mark and no
    // stock moves. A second move would give 13 and -5.
    const ReturnOutcome again = store.returnToStock(number);
    EXPECT_EQ(again.kind, ReturnOutcome::Kind::AlreadyReturned);
    EXPECT_EQ(again.message(), "Sorry, the items in this return have already been returned to stock.");
    EXPECT_EQ(stock("0000000100", 3), QVariant(qint64(8)));
    EXPECT_EQ(stock("0000000100", 2), QVariant(qint64(0)));
}

TEST_P(ReturnStoreTest, AReturnWithMixedStatesIsNotYetReturnedAndMovesEveryStoredLine)
{
    ReturnStore store(session());
    SupplierReturn ret = newReturn(store, 1, {{"0000000100", 3}, {"0000000200", 2}});
    const QString number = saveNew(store, ret);
    // Marks one row by hand without moving its stock. One unmarked row is enough for the return to
    // go ahead, and the move then sums all stored rows, marked or not, so the first product also
    // goes from -3 back to 0.
    execute("UPDATE RETURNS SET STATUS = 1 WHERE PLU = '0000000100'");
    EXPECT_FALSE(store.isReturnedToStock(number));
    EXPECT_TRUE(store.returnToStock(number).done());
    EXPECT_EQ(stock("0000000100", 1), QVariant(qint64(0)));
    EXPECT_EQ(stock("0000000200", 1), QVariant(qint64(0)));
    EXPECT_EQ(stock("0000000200", 2), QVariant(qint64(0)));
    EXPECT_TRUE(store.isReturnedToStock(number));
}

TEST_P(ReturnStoreTest, ReturnToStockUsesTheStoredSourceAndSkipsRemovedProducts)
{
    ReturnStore store(session());
    SupplierReturn ret = newReturn(store, 3, {{"0000000100", 4}, {"0000000200", 1}});
    const QString number = saveNew(store, ret);
    execute("DELETE FROM PRODUCTS WHERE PLU = '0000000200'");
    // An office whose source list hides branch 3 still returns to branch 3.
    EXPECT_EQ(store.sourceBranches(1), QStringList{"HEAD OFFICE=1"});
    EXPECT_TRUE(store.returnToStock(number).done());
    EXPECT_EQ(stock("0000000100", 3), QVariant(qint64(0)));
    EXPECT_EQ(stock("0000000100", 2), QVariant(qint64(0)));
    // The removed product's quantities stay as the save left them, -1 at the source and 1 on hold,
    // and the load leaves its line out too.
    EXPECT_EQ(stock("0000000200", 3), QVariant(qint64(-1)));
    EXPECT_EQ(stock("0000000200", 2), QVariant(qint64(1)));
    EXPECT_EQ(store.load(number)->lineCount(), 1);
}

TEST_P(ReturnStoreTest, ReturnToStockOfAVanishedBranchMovesNothing)
{
    ReturnStore store(session());
    SupplierReturn ret = newReturn(store, 3, {{"0000000100", 4}});
    const QString number = saveNew(store, ret);
    execute("DELETE FROM BRANCHES WHERE ID = 3");
    const ReturnOutcome outcome = store.returnToStock(number);
    EXPECT_EQ(outcome.kind, ReturnOutcome::Kind::UnknownBranch);
    EXPECT_EQ(outcome.branchId, 3);
    EXPECT_EQ(stock("0000000100", 2), QVariant(qint64(4)));
    // The row is still unmarked after the refusal, so the return can be tried again once the
    // branch exists.
    EXPECT_EQ(integer("SELECT COUNT(*) AS N FROM RETURNS WHERE STATUS IS NULL"), 1);
}

TEST_P(ReturnStoreTest, TwoConnectionsReturningToStockAtOnceMoveTheStockOnce)
{
    ReturnStore store(session());
    QStringList numbers;
    for (int i = 0; i < 4; ++i) {
        SupplierReturn ret = newReturn(store, 3, {{"0000000100", 2}, {"0000000200", 1}});
        numbers.append(saveNew(store, ret));
    }
    ASSERT_EQ(stock("0000000100", 2), QVariant(qint64(8)));

    // Each thread writes only to its own slot and the slots are read after both joins, so no lock
    // is needed.
    int done[2] = {0, 0};
    int refused[2] = {0, 0};
    QStringList failures[2];
    // Holds both threads until each has its session open, so that their first calls overlap as
    // closely as possible.
    std::latch start(2);
    auto desk = [&](int index) {
        // The catch must be inside the thread: an exception leaving a std::thread function ends
        // the whole process. Errors are collected and checked after the joins.
        try {
            std::unique_ptr<DbSession> own = openSession();
            ReturnStore mine(*own);
            start.arrive_and_wait();
            // Both threads loop over the same list. as_const keeps the loop from calling the
            // non-const begin(), which may detach the list's shared data.
            for (const QString &number : std::as_const(numbers)) {
                const ReturnOutcome outcome = mine.returnToStock(number);
                if (outcome.done())
                    ++done[index];
                else if (outcome.kind == ReturnOutcome::Kind::AlreadyReturned)
                    ++refused[index];
            }
        } catch (const DbError &error) {
            failures[index].append(error.message());
        }
    };
    std::thread first(desk, 0);
    std::thread second(desk, 1);
    first.join();
    second.join();

    EXPECT_TRUE(failures[0].isEmpty()) << failures[0].join('\n').toStdString();
    EXPECT_TRUE(failures[1].isEmpty()) << failures[1].join('\n').toStdString();
    // Which desk wins a given return is left to chance, so only the totals are fixed: 8 attempts
    // on 4 returns give 4 moves and 4 refusals.
    EXPECT_EQ(done[0] + done[1], 4);
    EXPECT_EQ(refused[0] + refused[1], 4);
    EXPECT_EQ(stock("0000000100", 2), QVariant(qint64(0)));
    EXPECT_EQ(stock("0000000100", 3), QVariant(qint64(0)));
    EXPECT_EQ(stock("0000000200", 3), QVariant(qint64(0)));
}

TEST_P(ReturnStoreTest, TwoDesksSavingUnderOneProposedNumberGetTwoNumbers)
{
    ReturnStore store(session());
    // Asked for once and reused in all three rounds, so it is stale from the second round on. The
    // saves then have to step past several taken counts, ending with 0 to 5 in use.
    const ReturnNumber proposed = store.proposeNumber("SUPPLY HOUSE");
    const SupplierReturn lines = newReturn(store, 1, {{"0000000100", 1}, {"0000000200", 1}});
    for (int round = 0; round < 3; ++round) {
        QString numbers[2];
        QStringList failures[2];
        std::latch start(2);
        auto desk = [&](int index) {
            try {
                std::unique_ptr<DbSession> own = openSession();
                ReturnStore mine(*own);
                // Each desk saves its own copy, because save writes the number into the return it
                // is given.
                SupplierReturn ret = lines;
                start.arrive_and_wait();
                numbers[index] = mine.save(ret, proposed, 3, now()).number;
            } catch (const DbError &error) {
                failures[index].append(error.message());
            }
        };
        std::thread first(desk, 0);
        std::thread second(desk, 1);
        first.join();
        second.join();
        EXPECT_TRUE(failures[0].isEmpty()) << failures[0].join('\n').toStdString();
        EXPECT_TRUE(failures[1].isEmpty()) << failures[1].join('\n').toStdString();
        EXPECT_NE(numbers[0], numbers[1]);
    }
    EXPECT_EQ(integer("SELECT COUNT(DISTINCT NO) AS N FROM RETURNS"), 6);
    // The largest group having 2 rows shows that no two saves shared a number, as each return has
    // two lines.
    EXPECT_EQ(integer("SELECT MAX(C) AS N FROM (SELECT COUNT(*) AS C FROM RETURNS GROUP BY NO) COUNTS"), 2);
    EXPECT_EQ(stock("0000000100", 2), QVariant(qint64(6)));
    EXPECT_EQ(stock("0000000100", 1), QVariant(qint64(-6)));
}

TEST_P(ReturnStoreTest, TheReturnsAddressIsTheSuppliersReturnRow)
{
    // This ordinary address of the same supplier has the lower ID, so a lookup that ignored TYPE
    // could pick MAIN ROAD.
    execute("INSERT INTO ADDRESSES (ID, PARENT_ID, TYPE, STREET) VALUES (4, 1, 'SUPPLIER', 'MAIN ROAD')");
    execute("INSERT INTO ADDRESSES (ID, PARENT_ID, TYPE, HOUSE_NO_NAME, STREET, TOWN_CITY, POSTCODE, TELEPHONE, FAX) "
            "VALUES (5, 1, 'SUPPLIER RETURN', 'UNIT 4', 'DOCK LANE', 'BRACKENFORD', 'BR1 2XY', '01632', '01633')");
    ReturnStore store(session());
    // AREA and COUNTY are not set in the row and come out as empty parts between their separators.
    // Supplier 2 has no row at all, which leaves just the seven separators.
    EXPECT_EQ(store.returnsAddress(1).addressLine(), "UNIT 4, DOCK LANE, , BRACKENFORD, , BR1 2XY, 01632, 01633");
    EXPECT_EQ(store.returnsAddress(2).addressLine(), ", , , , , , , ");
}

INSTANTIATE_DATABASE_TEST(ReturnStoreTest);

} // namespace
