/*
 * Checks that a till's period reaches the back office once, whatever interrupts it. The fixture
 * fills an embedded till with a small day and gives the back office opening stock; a test then
 * runs Backup, which moves the period tables into buffers, and Send, which delivers the buffers.
 * Failures are forced by changing tables or by throwing from the move's hooks, after which a
 * second Send must complete the delivery. Row counts on both sides and the stock figures show
 * whether anything was lost or sent twice.
 */
#include "till/endofday/salesmove.h"

#include "common/salestransfer/testing/salelinesamples.h"
#include "common/salestransfer/salelinetransfer.h"
#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/databasetest.h"
#include "till/endofday/testing/zreadday.h"
#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

const QString Shirt = QStringLiteral("1000012301");
const QString Dress = QStringLiteral("1000045602");

// The back office is the test's database (SQLite or PostgreSQL); the till has its own
// embedded database holding the day.
class SalesMoveTest : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // code below would go on with no usable session.
        if (HasFatalFailure())
            return;
        const QString folder = m_folder.filePath(QStringLiteral("DATARETAIL"));
        DbSession::createEmbeddedDatabase(folder);
        m_till.connect(DbConnectionSettings::embedded(folder));
        SchemaLoader(SchemaLoader::findSchemaFile()).createTables(m_till);
        ZReadDay::addStaffAndDepartments(m_till);
        ZReadDay::addDay(m_till);
        SaleLineSamples::addBranch(session(), 3, QStringLiteral("HIGH STREET"));
        // The opening stocks, 10 shirts and 4 dresses, are what the later stock figures are worked
        // out from.
        SaleLineSamples::addStock(session(), Shirt, 3, 10);
        SaleLineSamples::addStock(session(), Dress, 3, 4);
    }

    void TearDown() override
    {
        // The till's session is closed before the temporary folder holding its database is removed
        // with the fixture.
        m_till.disconnect();
        SchemaDatabaseTest::TearDown();
    }

    int count(DbSession &db, const QString &table) { return SaleLineSamples::rowCount(db, table); }
    // Sums the three period tables and their three buffers; zero means the till has nothing left
    // to send. ZREADSENDING is not included, so tests that care about it check it themselves.
    int tillRows()
    {
        int rows = 0;
        for (const char *table : {"TRANSACTIONSZREAD", "TENDERSZREAD", "OPENTILLZREAD", "TRANSACTIONSZRBUF",
                                  "TENDERSZRBUF", "OPENTILLZRBUF"})
            rows += count(m_till, QString::fromLatin1(table));
        return rows;
    }
    QVariant stock(const QString &plu) { return SaleLineSamples::stock(session(), plu, 3); }
    // The row counts catch a repeated insert and the stock catches a repeated movement: a second
    // delivery of the lines would leave 8 shirts instead of 9.
    void expectDeliveredOnce()
    {
        EXPECT_EQ(count(session(), "TRANSACTIONS"), 5);
        EXPECT_EQ(count(session(), "TENDERS"), 9);
        EXPECT_EQ(count(session(), "OPENTILL"), 3);
        EXPECT_EQ(stock(Shirt), QVariant(qint64(9)));  // 2 sold, 1 returned
        // 4 at the start, 1 sold.
        EXPECT_EQ(stock(Dress), QVariant(qint64(3)));
    }

    SalesMove move() { return SalesMove(m_till, 3, 2); }

    QTemporaryDir m_folder;
    DbSession m_till;
};

} // namespace

TEST_P(SalesMoveTest, TheDayReachesTheBackOfficeAndTheTillStartsAfresh)
{
    SalesMove sales = move();
    QStringList texts;
    // Set before Backup because both steps report through it, and the list compared below covers
    // both.
    sales.busyText = [&texts](const QString &text) { texts << text; };
    sales.Backup();
    EXPECT_EQ(count(m_till, "TRANSACTIONSZREAD") + count(m_till, "TENDERSZREAD") + count(m_till, "OPENTILLZREAD"), 0);
    EXPECT_EQ(count(m_till, "TRANSACTIONSZRBUF"), 5);
    EXPECT_EQ(count(m_till, "TENDERSZRBUF"), 9);
    EXPECT_EQ(count(m_till, "OPENTILLZRBUF"), 3);

    const SalesMove::SendResult result = sales.Send(session());
    EXPECT_EQ(result.linesCopied, 5);
    EXPECT_EQ(result.tendersCopied, 9);
    EXPECT_EQ(result.drawerEventsCopied, 3);
    expectDeliveredOnce();
    EXPECT_EQ(tillRows(), 0);
    // A finished delivery leaves no sending mark on the till, while the back office keeps one row
    // to know the delivery by.
    EXPECT_EQ(count(m_till, "ZREADSENDING"), 0);
    EXPECT_EQ(count(session(), "ZREADDELIVERIES"), 1);
    const QStringList expectedTexts = {"Backing up TRANSACTIONSZREAD...", "Backing up TENDERSZREAD...",
                                       "Backing up OPENTILLZREAD...",     "Copying TRANSACTIONSZREAD...",
                                       "Copying TENDERSZREAD...",         "Copying OPENTILLZREAD..."};
    EXPECT_EQ(texts, expectedTexts);

    // The tenders keep the till's order: the change row of the first sale comes first.
    DbQuery tenders(session());
    // Sorting by the back office's own ID shows the order in which the rows were inserted.
    tenders.run("SELECT TYPE, AMOUNT, NAME FROM TENDERS ORDER BY ID");
    EXPECT_EQ(tenders.text("TYPE"), "CASH");
    EXPECT_EQ(tenders.money("AMOUNT").toText(), "-10.00");
    tenders.last();
    EXPECT_EQ(tenders.text("TYPE"), "CREDITNOTE");
}

TEST_P(SalesMoveTest, RowsAlreadyBufferedAreNotBufferedTwice)
{
    SalesMove sales = move();
    sales.Backup();
    // A line and a tender the period holds again (as after a failed backup and a restart).
    DbQuery copy(m_till);
    // The rows are copied back whole, ID included, so they are the same rows as those in the
    // buffer and not new sales that look alike.
    copy.run("INSERT INTO TRANSACTIONSZREAD SELECT * FROM TRANSACTIONSZRBUF WHERE ITEM_NO = 2");
    copy.run("INSERT INTO TENDERSZREAD SELECT * FROM TENDERSZRBUF WHERE TYPE = 'CHEQUE'");
    sales.Backup();
    EXPECT_EQ(count(m_till, "TRANSACTIONSZRBUF"), 5);
    EXPECT_EQ(count(m_till, "TENDERSZRBUF"), 9);
    // The repeated line is dropped from the period table as well, though it was not buffered
    // again.
    EXPECT_EQ(count(m_till, "TRANSACTIONSZREAD"), 0);
}

TEST_P(SalesMoveTest, ABufferThatDiffersFromItsPeriodTableStopsTheBackup)
{
    DbQuery alter(m_till);
    // TENDERSZRBUF comes second in the backup's order, so the checks below also cover the sale
    // lines that go ahead of it.
    alter.run("ALTER TABLE TENDERSZRBUF ADD COLUMN EXTRA INTEGER");
    try {
        move().Backup();
        FAIL() << "no error";
    } catch (const DbError &error) {
        EXPECT_EQ(error.message(), SaleLineTransfer::columnMismatchMessage());
    }
    EXPECT_EQ(count(m_till, "TRANSACTIONSZREAD"), 5);
    EXPECT_EQ(count(m_till, "TENDERSZREAD"), 9);
    EXPECT_EQ(count(m_till, "TRANSACTIONSZRBUF"), 0);  // one transaction: nothing half done
}

TEST_P(SalesMoveTest, ABackOfficeThatIsDownGetsEverythingAtTheNextZRead)
{
    SalesMove sales = move();
    sales.Backup();
    // Never connected, so it stands in for a back office that cannot be reached.
    DbSession down;
    EXPECT_THROW(sales.Send(down), DbError);
    EXPECT_EQ(count(m_till, "TRANSACTIONSZRBUF"), 5);

    // The next period: one more sale, then the back office is up.
    ZReadDay::addLine(m_till, "TRANSACTIONSZREAD", "010302000004", 1, Dress, "SUMMER DRESS", 1, "40.00", "0.00", 20.0, 8, 2);
    ZReadDay::addTender(m_till, "TENDERSZREAD", "CASH", "40.00", "010302000004");
    sales.Backup();
    const SalesMove::SendResult result = sales.Send(session());
    // The buffer now holds both periods: 5 + 1 lines and 9 + 1 tenders. The dress stock goes from
    // 4 to 2, one piece for each period.
    EXPECT_EQ(result.linesCopied, 6);
    EXPECT_EQ(count(session(), "TENDERS"), 10);
    EXPECT_EQ(stock(Dress), QVariant(qint64(2)));
    EXPECT_EQ(tillRows(), 0);
}

TEST_P(SalesMoveTest, AFailedStockChangeTakesItsLinesBackAndNothingIsLost)
{
    SalesMove sales = move();
    sales.Backup();
    // Without the stock table the upsert fails after the back office is reached. The lines share a
    // transaction with their stock change, so they must vanish too, and the tenders, which come
    // later, are not sent.
    execute("DROP TABLE BRANCHSTOCK");
    EXPECT_THROW(sales.Send(session()), DbError);
    EXPECT_EQ(count(session(), "TRANSACTIONS"), 0);
    EXPECT_EQ(count(session(), "TENDERS"), 0);
    EXPECT_EQ(count(m_till, "TRANSACTIONSZRBUF"), 5);
    EXPECT_EQ(count(m_till, "TENDERSZRBUF"), 9);
}

TEST_P(SalesMoveTest, AFailureWhileSendingTheDrawerEventsSendsNothingTwice)
{
    SalesMove sales = move();
    sales.Backup();
    // Renaming the table makes only the last of the three copies fail, and the table can be put
    // back for the second attempt.
    execute("ALTER TABLE OPENTILL RENAME TO OPENTILLAWAY");
    EXPECT_THROW(sales.Send(session()), DbError);
    EXPECT_EQ(count(session(), "TRANSACTIONS"), 5);  // the lines are in
    EXPECT_EQ(count(session(), "TENDERS"), 0);       // the tenders went back with the drawer events
    EXPECT_EQ(count(session(), "ZREADDELIVERIES"), 0);
    EXPECT_EQ(count(m_till, "TENDERSZRBUF"), 9);

    execute("ALTER TABLE OPENTILLAWAY RENAME TO OPENTILL");
    const SalesMove::SendResult result = sales.Send(session());
    // The lines were committed by the first attempt, so this one copies none and must not move
    // their stock again.
    EXPECT_EQ(result.linesCopied, 0);
    expectDeliveredOnce();
    EXPECT_EQ(tillRows(), 0);
}

TEST_P(SalesMoveTest, AFailureAfterTheBackOfficeCommittedSendsNothingTwice)
{
    SalesMove sales = move();
    sales.Backup();
    // The hook runs once the back office has committed but before the till empties its buffers,
    // the moment when the two sides disagree.
    sales.delivered = [] { throw DbError(DbError::Kind::Connection, "the till went down"); };
    EXPECT_THROW(sales.Send(session()), DbError);
    EXPECT_EQ(count(m_till, "TENDERSZRBUF"), 9);  // not emptied
    // The mark left here lets the next Send ask whether that delivery arrived.
    EXPECT_EQ(count(m_till, "ZREADSENDING"), 1);

    // The next Z read, with a period of its own.
    ZReadDay::addDrawerEvent(m_till, "OPENTILLZREAD", "NOSALE", "0.00", "Z-Read");
    sales.delivered = nullptr;
    sales.Backup();
    const SalesMove::SendResult result = sales.Send(session());
    // The earlier rows are recognised as delivered and cleared, not copied. Only the new drawer
    // event goes, making 3 + 1 = 4 in OPENTILL.
    EXPECT_EQ(result.linesCopied, 0);
    EXPECT_EQ(result.tendersCopied, 0);
    EXPECT_EQ(result.drawerEventsCopied, 1);
    EXPECT_EQ(count(session(), "TRANSACTIONS"), 5);
    EXPECT_EQ(count(session(), "TENDERS"), 9);
    EXPECT_EQ(count(session(), "OPENTILL"), 4);
    EXPECT_EQ(stock(Shirt), QVariant(qint64(9)));
    EXPECT_EQ(tillRows(), 0);
    EXPECT_EQ(count(m_till, "ZREADSENDING"), 0);
}

TEST_P(SalesMoveTest, ADeliveryRefusedForALockIsTriedAgainAndAddsNothingTwice)
{
    SalesMove sales = move();
    sales.Backup();
    // The back office refuses the delivery for a lock (a deadlock, a lock wait past its limit)
    // once its tenders are in, as many times as refusalsLeft says.
    QString stage;
    int attempts = 0;
    int refusalsLeft = 0;
    sales.busyText = [&](const QString &text) { stage = text; };
    // The stage test keeps the refusals away from the line batches, so attempts counts only tries
    // at the delivery of tenders and drawer events.
    sales.processEvents = [&] {
        if (stage != "Copying OPENTILLZREAD...")
            return;
        ++attempts;
        // The count drops after the comparison: starting from 1, the first attempt throws and the
        // second finds 0 and goes through.
        if (refusalsLeft-- > 0)
            throw DbError(DbError::Kind::Busy, "deadlock detected");
    };

    refusalsLeft = 3;  // every attempt
    EXPECT_THROW(sales.Send(session()), DbError);
    // Send gives up after the third refusal and passes the error on, with the buffer still full
    // for a later try.
    EXPECT_EQ(attempts, 3);
    EXPECT_EQ(count(session(), "TENDERS"), 0);
    EXPECT_EQ(count(session(), "ZREADDELIVERIES"), 0);
    EXPECT_EQ(count(m_till, "TENDERSZRBUF"), 9);

    attempts = 0;
    refusalsLeft = 1;
    const SalesMove::SendResult result = sales.Send(session());
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(result.tendersCopied, 9);
    EXPECT_EQ(result.drawerEventsCopied, 3);
    expectDeliveredOnce();
    EXPECT_EQ(count(session(), "ZREADDELIVERIES"), 1);
    EXPECT_EQ(tillRows(), 0);
}

TEST_P(SalesMoveTest, LinesTheSalesSyncSentAreSkippedAndMoveTheStockOnce)
{
    SalesMove sales = move();
    // The sales sync sends the first sale's lines from the period table.
    {
        // A session of its own, as the sales sync is another program; it is closed before the move
        // starts.
        std::unique_ptr<DbSession> tradepump = openSession();
        SaleLineTransfer transfer(*tradepump);
        DbQuery lines(m_till);
        lines.run("SELECT * FROM TRANSACTIONSZREAD WHERE TRANSACTION_NO = '010302000001' ORDER BY ID");
        for (; !lines.eof(); lines.next())
            EXPECT_TRUE(transfer.transfer(lines).copied);
    }
    sales.Backup();
    sales.linesPerBatch = 2;  // the sent lines fall in more than one batch
    const SalesMove::SendResult result = sales.Send(session());
    // Two of the five lines are already in the back office. Their stock moved with the sync's
    // transfer, so expectDeliveredOnce would show a second movement.
    EXPECT_EQ(result.linesCopied, 3);
    expectDeliveredOnce();
}

TEST_P(SalesMoveTest, ALineNumberedAlikeByAnotherTillStaysInTheBuffer)
{
    // Same number and item as one of the day's lines but a different PLU, so it cannot be taken
    // for that line already sent.
    SaleLineSamples::addLine(session(), "TRANSACTIONS", {"010302000002", 1, "9999999999", 5, 9, 9});
    SalesMove sales = move();
    sales.linesPerBatch = 2;  // the clashing line is the second of the second batch
    sales.Backup();
    const SalesMove::SendResult result = sales.Send(session());
    // The clash holds back one line only; the other four go, including the one sharing its batch.
    EXPECT_EQ(result.linesCopied, 4);
    // An assertion that ends the test, because first() below must not be called on an empty list.
    ASSERT_EQ(result.clashes.size(), 1);
    EXPECT_TRUE(result.clashes.first().contains("010302000002"));
    EXPECT_EQ(count(m_till, "TRANSACTIONSZRBUF"), 1);
    DbQuery kept(m_till);
    kept.run("SELECT TRANSACTION_NO, ITEM_NO FROM TRANSACTIONSZRBUF");
    EXPECT_EQ(kept.text("TRANSACTION_NO"), "010302000002");
    EXPECT_EQ(kept.integer("ITEM_NO"), 1);
    // The tenders are delivered and cleared even though a line stays behind.
    EXPECT_EQ(count(m_till, "TENDERSZRBUF"), 0);
}

TEST_P(SalesMoveTest, AClashingLineStaysInTheBufferAfterAFailureOnceTheBackOfficeCommitted)
{
    SaleLineSamples::addLine(session(), "TRANSACTIONS", {"010302000002", 1, "9999999999", 5, 9, 9});
    SalesMove sales = move();
    sales.Backup();
    sales.delivered = [] { throw DbError(DbError::Kind::Connection, "the till went down"); };
    EXPECT_THROW(sales.Send(session()), DbError);
    EXPECT_EQ(count(m_till, "ZREADSENDING"), 1);

    // The next send finds the delivery arrived: the clashing line is still there, reported again.
    sales.delivered = nullptr;
    const SalesMove::SendResult result = sales.Send(session());
    // The four lines that went are not copied again. TRANSACTIONS holds 5 below: those four and
    // the row placed there at the start.
    EXPECT_EQ(result.linesCopied, 0);
    EXPECT_EQ(result.tendersCopied, 0);
    ASSERT_EQ(result.clashes.size(), 1);
    EXPECT_TRUE(result.clashes.first().contains("010302000002"));
    DbQuery kept(m_till);
    kept.run("SELECT TRANSACTION_NO, ITEM_NO FROM TRANSACTIONSZRBUF");
    ASSERT_FALSE(kept.eof());
    EXPECT_EQ(kept.text("TRANSACTION_NO"), "010302000002");
    EXPECT_EQ(kept.integer("ITEM_NO"), 1);
    // Clearing up after an arrived delivery must not empty the buffer wholesale, or the only copy
    // of the unsent line would be lost.
    EXPECT_EQ(count(m_till, "TRANSACTIONSZRBUF"), 1);
    EXPECT_EQ(count(m_till, "TENDERSZRBUF"), 0);
    EXPECT_EQ(count(m_till, "ZREADSENDING"), 0);
    EXPECT_EQ(count(session(), "TENDERS"), 9);
    EXPECT_EQ(count(session(), "TRANSACTIONS"), 5);
}

// TEST_P cases run only when instantiated, so without this line none of the tests above would be
// executed.
INSTANTIATE_DATABASE_TEST(SalesMoveTest);
