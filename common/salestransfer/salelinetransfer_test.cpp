/*
 * Checks that sale lines move from a till's TRANSACTIONSZREAD into the back office's TRANSACTIONS,
 * and that a copied line with a PLU moves the matching BRANCHSTOCK row. Two databases take part:
 * the one behind session() plays the back office, and a separate SQLite one behind till() plays
 * the till. A test seeds them through SaleLineSamples, sends the lines with sendTillLines or a
 * transfer of its own, then compares the returned results with what the back office holds. Further
 * tests cover duplicates, clashes, failures, the caller's own transaction, batches and two senders
 * at once.
 */
#include "common/salestransfer/salelinetransfer.h"

#include "common/salestransfer/testing/salelinesamples.h"
#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/databasetest.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include <latch>
#include <thread>

namespace {

const QString TillLines = QStringLiteral("TRANSACTIONSZREAD");
const QString Shirt = QStringLiteral("1000012301");

// The back office is the test's database (SQLite or PostgreSQL); the till is always an
// embedded database of its own.
class SaleLineTransferTest : public SchemaDatabaseTest
{
protected:
    // The base fixture goes first, because session() is used here to add the branch.
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so the failure has
        // to be looked for here before the rest is built on it.
        if (HasFatalFailure())
            return;
        m_tillDatabase = std::make_unique<TestDatabase>(DbBackend::SQLite);
        m_till.connect(m_tillDatabase->settings());
        SchemaLoader(SchemaLoader::findSchemaFile()).createTables(m_till);
        // Branch 1 is the default branch of a SampleLine. Its name is what a newly created stock
        // row is expected to carry.
        SaleLineSamples::addBranch(session(), 1, QStringLiteral("HIGH STREET"));
    }

    void TearDown() override
    {
        // The session lets go of the till's database before the object that owns that database is
        // destroyed.
        m_till.disconnect();
        m_tillDatabase.reset();
        SchemaDatabaseTest::TearDown();
    }

    DbSession &till() { return m_till; }
    const DbConnectionSettings &tillSettings() const { return m_tillDatabase->settings(); }

    // Sends every line of the till's TRANSACTIONSZREAD once, in ID order.
    QList<SaleLineTransfer::Result> sendTillLines(DbSession &backOffice)
    {
        // One transfer object serves all lines of a call, and each call makes a new one, so
        // sending twice also starts from a new object the second time.
        SaleLineTransfer transfer(backOffice);
        // All columns are selected because a line whose columns differ from the back office is
        // refused. The ID order makes results.at(i) belong to the i-th line the test added.
        DbQuery lines(m_till, QStringLiteral("SELECT * FROM TRANSACTIONSZREAD ORDER BY ID"));
        lines.open();
        QList<SaleLineTransfer::Result> results;
        for (; !lines.eof(); lines.next())
            results.append(transfer.transfer(lines));
        return results;
    }

    QVariant stock(const QString &plu, int branch = 1) { return SaleLineSamples::stock(session(), plu, branch); }

private:
    // Declared before the session, so that on destruction the session goes first and the database
    // after it.
    std::unique_ptr<TestDatabase> m_tillDatabase;
    DbSession m_till;
};

} // namespace

TEST_P(SaleLineTransferTest, CopiesTheLineWithEveryValue)
{
    // Item 2 and quantity 3 differ from the sample defaults of 1, so a copy that lost them would
    // show.
    SaleLineSamples::addLine(till(), TillLines, {QStringLiteral("010100000007"), 2, Shirt, 3});
    const auto results = sendTillLines(session());

    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results.first().copied);
    DbQuery copied(session(), QStringLiteral("SELECT * FROM TRANSACTIONS"));
    copied.open();
    ASSERT_FALSE(copied.eof());
    EXPECT_EQ(copied.text("TRANSACTION_NO"), QStringLiteral("010100000007"));
    EXPECT_EQ(copied.integer("ITEM_NO"), 2);
    EXPECT_EQ(copied.integer("QUANTITY"), 3);
    // The sample line sells at 12.50 each, so three pieces make 37.50.
    EXPECT_EQ(copied.money("TOTAL_PRICE"), Money::fromText(QStringLiteral("37.50")));
    EXPECT_EQ(copied.money("RETAIL_PRICE"), Money::fromText(QStringLiteral("14.99")));
    EXPECT_EQ(copied.money("DISCOUNT"), Money());
    // A zero discount must arrive as a stored zero and not as NULL; the amount and the NULL state
    // are therefore checked separately.
    EXPECT_FALSE(copied.isNull("DISCOUNT"));
    EXPECT_DOUBLE_EQ(copied.number("VAT_RATE"), 20.0);
    EXPECT_EQ(copied.text("PLU"), Shirt);
    EXPECT_EQ(copied.text("DESCRIPTION"), QStringLiteral("LINEN SHIRT"));
    EXPECT_EQ(copied.date("DATE"), QDate(2026, 3, 14));
    EXPECT_EQ(copied.time("TIME"), QTime(10, 15, 30));
    EXPECT_EQ(copied.integer("CASHIER"), 2);
    EXPECT_EQ(copied.text("DEPT_NAME"), QStringLiteral("MENSWEAR"));
    // addLine names neither RETURN nor SIZE in its INSERT, so these two show that a column without
    // a value is copied as NULL.
    EXPECT_TRUE(copied.isNull("RETURN"));
    EXPECT_TRUE(copied.isNull("SIZE"));
}

TEST_P(SaleLineTransferTest, ACopiedLineChangesTheStockOfItsPluAtItsBranch)
{
    // One line to send, with the stock before it and the stock expected after it: expected is the
    // start stock, or 0 if empty, minus the quantity.
    struct Case
    {
        const char *transactionNo;
        int quantity;
        QVariant startStock;  // invalid: the row's stock is empty
        qint64 expected;
    };
    const Case cases[] = {
        {"010100000001", 2, 10, 8},    // a sale lowers the stock
        {"010100000002", -1, 10, 11},  // a return raises it
        {"010100000003", 3, QVariant(), -3},  // an empty stock counts as 0
        {"010100000004", 0, 5, 5},
    };
    // Each case gets a PLU of its own from the last two digits of its number, such as 2000000003
    // for 010100000003. All four share branch 1, so a shared PLU would add their changes together.
    for (const Case &example : cases) {
        SCOPED_TRACE(example.transactionNo);
        const QString plu = QStringLiteral("20000000") + QString::fromLatin1(example.transactionNo).right(2);
        SaleLineSamples::addStock(session(), plu, 1, example.startStock);
        SaleLineSamples::addLine(till(), TillLines, {QString::fromLatin1(example.transactionNo), 1, plu, example.quantity});
    }
    // All four lines go in one run, after which the results are matched to the cases by position.
    const auto results = sendTillLines(session());

    ASSERT_EQ(results.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const Case &example = cases[i];
        SCOPED_TRACE(example.transactionNo);
        const QString plu = QStringLiteral("20000000") + QString::fromLatin1(example.transactionNo).right(2);
        EXPECT_EQ(stock(plu), QVariant(example.expected));
        ASSERT_TRUE(results.at(i).stock.has_value());
        const StockChange &change = *results.at(i).stock;
        EXPECT_EQ(change.plu, plu);
        EXPECT_EQ(change.branchId, 1);
        // The adjustment has the opposite sign of the quantity: a sale of 2 gives -2, a return of
        // -1 gives 1.
        EXPECT_EQ(change.adjustment, -example.quantity);
        // An empty stock is reported as an old quantity of 0, so the third case goes from 0 to -3.
        EXPECT_EQ(change.oldQuantity, example.startStock.isValid() ? example.startStock.toLongLong() : 0);
        EXPECT_EQ(change.newQuantity, example.expected);
    }
    // Still the four seeded rows: the row with the empty stock was updated too, not joined by a
    // second one.
    EXPECT_EQ(SaleLineSamples::stockRowCount(session()), 4);
}

TEST_P(SaleLineTransferTest, ALineTheBackOfficeHasIsSkippedAndMovesNoStock)
{
    SaleLineSamples::addStock(session(), Shirt, 1, 10);
    SaleLineSamples::addLine(till(), TillLines, {QStringLiteral("010100000007"), 1, Shirt, 2});

    // Sending leaves the line in the till's table, so the second call offers the same line again.
    const auto first = sendTillLines(session());
    const auto second = sendTillLines(session());

    ASSERT_EQ(second.size(), 1);
    EXPECT_TRUE(first.first().copied);
    EXPECT_FALSE(second.first().copied);
    EXPECT_FALSE(second.first().stock.has_value());
    EXPECT_EQ(SaleLineSamples::lineCount(session(), QStringLiteral("010100000007"), 1), 1);
    // 10 less 2 is 8. A second stock change would have made it 6.
    EXPECT_EQ(stock(Shirt), QVariant(qint64(8)));
}

TEST_P(SaleLineTransferTest, ALineTheZReadSentFirstIsSkipped)
{
    // The Z read added the line and lowered the stock already (here: the line is simply there).
    SaleLineSamples::addStock(session(), Shirt, 1, 8);
    SaleLineSamples::addLine(session(), QStringLiteral("TRANSACTIONS"), {QStringLiteral("010100000007"), 1, Shirt, 2});
    SaleLineSamples::addLine(till(), TillLines, {QStringLiteral("010100000007"), 1, Shirt, 2});
    // Same transaction number but another item number, so this line is new to the back office and
    // must be copied although item 1 is skipped.
    SaleLineSamples::addLine(till(), TillLines, {QStringLiteral("010100000007"), 2, Shirt, 1});

    const auto results = sendTillLines(session());

    ASSERT_EQ(results.size(), 2);
    EXPECT_FALSE(results.at(0).copied);
    EXPECT_TRUE(results.at(1).copied);
    EXPECT_EQ(SaleLineSamples::rowCount(session(), QStringLiteral("TRANSACTIONS")), 2);
    // Only item 2 moves the stock: 8 less 1 is 7.
    EXPECT_EQ(stock(Shirt), QVariant(qint64(7)));
}

TEST_P(SaleLineTransferTest, ALineOfAnotherTillUnderTheSameNumberIsAClashNotADuplicate)
{
    // A line already held by the back office, and whether the till's line under the same
    // transaction and item number must be reported as a clash with it.
    struct Case
    {
        const char *name;
        SampleLine held;  // what the back office holds as 010100000007, item 1
        bool clash;
    };
    // The till's line is always PLU 1000012301, quantity 2, branch 1, till 1. Each clash case
    // changes one of these four values in the held line, so each of them is shown to count by
    // itself.
    const QList<Case> cases = {
        {"the same line", {QStringLiteral("010100000007"), 1, Shirt, 2}, false},
        {"another PLU", {QStringLiteral("010100000007"), 1, QStringLiteral("1000045602"), 2}, true},
        {"another quantity", {QStringLiteral("010100000007"), 1, Shirt, 5}, true},
        {"another till", {QStringLiteral("010100000007"), 1, Shirt, 2, 1, 4}, true},
        {"another branch", {QStringLiteral("010100000007"), 1, Shirt, 2, 2, 1}, true},
    };
    SaleLineSamples::addLine(till(), TillLines, {QStringLiteral("010100000007"), 1, Shirt, 2});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The back office is reset for every case, since the held line of the case before would
        // occupy the same number. The till keeps its one line throughout.
        execute(QStringLiteral("DELETE FROM TRANSACTIONS"));
        execute(QStringLiteral("DELETE FROM BRANCHSTOCK"));
        SaleLineSamples::addStock(session(), Shirt, 1, 10);
        SaleLineSamples::addLine(session(), QStringLiteral("TRANSACTIONS"), c.held);

        const auto results = sendTillLines(session());

        ASSERT_EQ(results.size(), 1);
        EXPECT_FALSE(results.first().copied);
        EXPECT_EQ(results.first().clash, c.clash);
        // The text is filled exactly when there is a clash, so a plain duplicate carries none.
        EXPECT_EQ(results.first().clashText.isEmpty(), !c.clash);
        EXPECT_FALSE(results.first().stock.has_value());
        EXPECT_EQ(SaleLineSamples::rowCount(session(), QStringLiteral("TRANSACTIONS")), 1);
        // A clash behaves like a duplicate towards the data: the held line stays the only one and
        // the stock stays at 10.
        EXPECT_EQ(stock(Shirt), QVariant(qint64(10)));
    }
}

TEST_P(SaleLineTransferTest, ALineWithoutPluIsCopiedAndMovesNoStock)
{
    // The empty PLU stands for an open-department line, which has no stock to change.
    SaleLineSamples::addLine(till(), TillLines, {QStringLiteral("010100000009"), 1, QString(), 1});

    const auto results = sendTillLines(session());

    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results.first().copied);
    EXPECT_FALSE(results.first().stock.has_value());
    EXPECT_EQ(SaleLineSamples::lineCount(session(), QStringLiteral("010100000009"), 1), 1);
    // No stock row may be created for the empty PLU either.
    EXPECT_EQ(SaleLineSamples::stockRowCount(session()), 0);
}

TEST_P(SaleLineTransferTest, AMissingStockRowIsCreatedWithTheBranchName)
{
    // No stock row is seeded for either line, so the transfer has to create both.
    SaleLineSamples::addLine(till(), TillLines, {QStringLiteral("010100000011"), 1, Shirt, 2, 1});
    SaleLineSamples::addLine(till(), TillLines, {QStringLiteral("090100000001"), 1, Shirt, 1, 9});  // no such branch

    sendTillLines(session());

    DbQuery row(session(), QStringLiteral("SELECT * FROM BRANCHSTOCK ORDER BY BRANCH_ID"));
    row.open();
    ASSERT_EQ(row.recordCount(), 2);
    EXPECT_EQ(row.text("PLU"), Shirt);
    // The root is the first eight characters of the PLU: 10000123 from 1000012301.
    EXPECT_EQ(row.text("ROOT_PLU"), QStringLiteral("10000123"));
    EXPECT_EQ(row.integer("BRANCH_ID"), 1);
    EXPECT_EQ(row.text("BRANCH_NAME"), QStringLiteral("HIGH STREET"));
    // A created row counts from 0, so selling 2 leaves -2.
    EXPECT_EQ(row.integer("STOCK_QUANTITY"), -2);
    // Limits and price stay NULL in a created row. Rows made by addStock carry a minimum of 3
    // instead, so this can only be seen on a row the transfer made.
    EXPECT_TRUE(row.isNull("MIN_STOCK_QUANTITY"));
    EXPECT_TRUE(row.isNull("MAX_STOCK_QUANTITY"));
    EXPECT_TRUE(row.isNull("BSRETAIL_PRICE"));
    row.next();
    EXPECT_EQ(row.integer("BRANCH_ID"), 9);
    // SetUp adds only branch 1. For branch 9 the stock still moves, and the name is left NULL
    // rather than the line being refused.
    EXPECT_TRUE(row.isNull("BRANCH_NAME"));
    EXPECT_EQ(row.integer("STOCK_QUANTITY"), -1);
}

TEST_P(SaleLineTransferTest, TheBackOfficeGivesTheCopiedRowItsOwnId)
{
    // Lines of another till are there already, under the IDs this till's lines have too.
    SaleLineSamples::addLine(session(), QStringLiteral("TRANSACTIONS"), {QStringLiteral("010200000001"), 1, Shirt, 1, 1, 2});
    SaleLineSamples::addLine(session(), QStringLiteral("TRANSACTIONS"), {QStringLiteral("010200000001"), 2, Shirt, 1, 1, 2});
    const qint64 tillId = SaleLineSamples::addLine(till(), TillLines, {QStringLiteral("010100000001"), 1, Shirt, 1});
    // The test proves something only if the IDs really collide: the till's line has ID 1, which
    // the back office has already given to another till's line.
    ASSERT_EQ(tillId, 1);

    sendTillLines(session());

    DbQuery rows(session(), QStringLiteral("SELECT ID, TRANSACTION_NO FROM TRANSACTIONS ORDER BY ID"));
    rows.open();
    ASSERT_EQ(rows.recordCount(), 3);
    rows.last();
    EXPECT_EQ(rows.text("TRANSACTION_NO"), QStringLiteral("010100000001"));
    // IDs 1 and 2 are taken by the seeded lines, so the copy gets 3 and not the till's 1.
    EXPECT_EQ(rows.integer("ID"), 3);
}

TEST_P(SaleLineTransferTest, WithoutTheTransactionsTableNothingIsTakenForAbsent)
{
    execute(QStringLiteral("DROP TABLE TRANSACTIONS"));
    SaleLineSamples::addStock(session(), Shirt, 1, 10);

    // The constructor itself throws, before a line is offered. A failed lookup can therefore not
    // pass for a line the back office lacks.
    EXPECT_THROW(SaleLineTransfer transfer(session()), DbError);
    EXPECT_EQ(stock(Shirt), QVariant(qint64(10)));
}

TEST_P(SaleLineTransferTest, AFailedStockChangeLeavesTheLineUncopied)
{
    // Without this table the stock change of the line cannot succeed.
    execute(QStringLiteral("DROP TABLE BRANCHSTOCK"));
    SaleLineSamples::addLine(till(), TillLines, {QStringLiteral("010100000001"), 1, Shirt, 1});

    EXPECT_THROW(sendTillLines(session()), DbError);

    // The exception must leave neither an open transaction nor the copied line behind, because a
    // line without its stock change would be skipped as a duplicate on the next run.
    EXPECT_FALSE(session().inTransaction());
    EXPECT_EQ(SaleLineSamples::rowCount(session(), QStringLiteral("TRANSACTIONS")), 0);
}

TEST_P(SaleLineTransferTest, RefusesALineWhoseColumnsDifferFromTheBackOffice)
{
    SaleLineSamples::addLine(till(), TillLines, {QStringLiteral("010100000001"), 1, Shirt, 1});
    SaleLineTransfer transfer(session());
    // Six columns only, in place of the SELECT * that the other tests use.
    DbQuery line(till(), QStringLiteral("SELECT ID, TRANSACTION_NO, ITEM_NO, PLU, QUANTITY, BRANCH_ID FROM TRANSACTIONSZREAD"));
    line.open();

    try {
        transfer.transfer(line);
        // FAIL returns from the test, so the row count below is reached only by way of the
        // expected DbError.
        FAIL() << "a line with other columns was copied";
    } catch (const DbError &error) {
        EXPECT_EQ(error.message(), SaleLineTransfer::columnMismatchMessage());
    }
    EXPECT_EQ(SaleLineSamples::rowCount(session(), QStringLiteral("TRANSACTIONS")), 0);
}

TEST_P(SaleLineTransferTest, InsideTheCallersTransactionTheCallerDecides)
{
    SaleLineSamples::addStock(session(), Shirt, 1, 10);
    SaleLineSamples::addLine(till(), TillLines, {QStringLiteral("010100000001"), 1, Shirt, 1});
    SaleLineSamples::addLine(till(), TillLines, {QStringLiteral("010100000001"), 2, Shirt, 1});

    // The transaction is opened by the caller before the transfer object exists, and two lines are
    // sent to show that it outlasts more than one copy.
    session().begin();
    sendTillLines(session());
    EXPECT_TRUE(session().inTransaction());
    // Rolling back removes both lines and returns the stock from 8 to 10, so the transfer
    // committed nothing by itself.
    session().rollback();

    EXPECT_EQ(SaleLineSamples::rowCount(session(), QStringLiteral("TRANSACTIONS")), 0);
    EXPECT_EQ(stock(Shirt), QVariant(qint64(10)));
}

// Batches of several tills touching the same stock rows take their locks in one order, so
// none waits for another that waits for it. New stock rows number in the order they are made.
TEST_P(SaleLineTransferTest, ABatchChangesItsStockRowsInPluThenBranchOrder)
{
    const QString jeans = QStringLiteral("1000045602");
    SaleLineSamples::addBranch(session(), 2, QStringLiteral("MARKET SQUARE"));
    const QString number = QStringLiteral("010100000060");
    // The lines come in the order jeans/2, shirt/2, jeans/1, shirt/1, jeans/2, which is not the
    // order wanted for the stock rows. Five lines touch four rows, as the last one returns to the
    // row of the first.
    SaleLineSamples::addLine(till(), TillLines, {number, 1, jeans, 1, 2});
    SaleLineSamples::addLine(till(), TillLines, {number, 2, Shirt, 1, 2});
    SaleLineSamples::addLine(till(), TillLines, {number, 3, jeans, 1, 1});
    SaleLineSamples::addLine(till(), TillLines, {number, 4, Shirt, 1, 1});
    SaleLineSamples::addLine(till(), TillLines, {number, 5, jeans, 2, 2});

    SaleLineTransfer transfer(session());
    DbQuery lines(till(), QStringLiteral("SELECT * FROM TRANSACTIONSZREAD ORDER BY ID"));
    lines.open();
    const QList<SaleLineTransfer::Result> results = transfer.transferBatch(lines);

    DbQuery rows(session());
    // The batch creates all the rows itself, so reading them by ID gives the order in which it
    // reached them.
    rows.run(QStringLiteral("SELECT PLU, BRANCH_ID FROM BRANCHSTOCK ORDER BY ID"));
    QStringList made;
    for (; !rows.eof(); rows.next())
        made.append(rows.text(QStringLiteral("PLU")) + u'/' + QString::number(rows.integer(QStringLiteral("BRANCH_ID"))));
    // The shirt's PLU 1000012301 sorts before the jeans' 1000045602, and within a PLU branch 1
    // comes before branch 2.
    EXPECT_EQ(made, QStringList({Shirt + QStringLiteral("/1"), Shirt + QStringLiteral("/2"), jeans + QStringLiteral("/1"),
                                 jeans + QStringLiteral("/2")}));
    // The results stay in line order.
    ASSERT_EQ(results.size(), 5);
    // Both optionals must hold a value before they are dereferenced below.
    ASSERT_TRUE(results.at(0).stock && results.at(4).stock);
    EXPECT_EQ(results.at(0).stock->newQuantity, -1);
    EXPECT_EQ(results.at(4).stock->oldQuantity, -1);
    EXPECT_EQ(results.at(4).stock->newQuantity, -3);
    EXPECT_EQ(results.at(2).stock->branchId, 1);
}

TEST_P(SaleLineTransferTest, TwoSendersAtOnceCopyEachLineOnceAndMoveTheStockOnce)
{
    // The sales sync and the Z read sending the same lines at the same moment, each through
    // its own sessions.
    constexpr int lineCount = 25;
    SaleLineSamples::addStock(session(), Shirt, 1, 100);
    // The lines share one transaction number and differ in the item number alone.
    for (int item = 1; item <= lineCount; ++item)
        SaleLineSamples::addLine(till(), TillLines, {QStringLiteral("010100000050"), item, Shirt, 2});

    // Each sender connects and opens its query before it waits here, so the copying itself
    // overlaps and not just the set-up.
    std::latch start(2);
    // Each thread writes only to the slot of its own index, and the slots are read after both
    // joins, so no lock is needed.
    QStringList failures[2];
    int copied[2] = {0, 0};
    auto sender = [&](int index) {
        // Errors are caught within the thread and kept as text, since an exception leaving a
        // thread's function would end the whole program.
        try {
            DbSession backOffice;
            backOffice.connect(settings());
            DbSession tillSession;
            tillSession.connect(tillSettings());
            SaleLineTransfer transfer(backOffice);
            DbQuery lines(tillSession, QStringLiteral("SELECT * FROM TRANSACTIONSZREAD ORDER BY ID"));
            lines.open();
            start.arrive_and_wait();
            for (; !lines.eof(); lines.next()) {
                if (transfer.transfer(lines).copied)
                    ++copied[index];
            }
        } catch (const DbError &error) {
            failures[index].append(error.message());
        }
    };
    std::thread first(sender, 0);
    std::thread second(sender, 1);
    first.join();
    second.join();

    EXPECT_TRUE(failures[0].isEmpty()) << failures[0].join(u'\n').toStdString();
    EXPECT_TRUE(failures[1].isEmpty()) << failures[1].join(u'\n').toStdString();
    // How the lines divide between the senders depends on timing; only the sum is fixed.
    EXPECT_EQ(copied[0] + copied[1], lineCount);
    EXPECT_EQ(SaleLineSamples::rowCount(session(), QStringLiteral("TRANSACTIONS")), lineCount);
    // 25 lines of 2 pieces take 50 from 100. A line counted twice would leave less than 50.
    EXPECT_EQ(stock(Shirt), QVariant(qint64(100 - 2 * lineCount)));
}

INSTANTIATE_DATABASE_TEST(SaleLineTransferTest);
