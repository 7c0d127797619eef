/*
 * Runs whole sync cycles between a till folder with its own embedded database and a back-office
 * database, then compares the rows, the branch stock, LastCopiedId and the log entries with what
 * the cycle must leave. The first fixture keeps a till session of its own that plays POS, while
 * the sync opens another one on the same database, so sales are written first and RunCycle picks
 * them up. Log text is matched word for word in many places, so a changed message in the sync
 * breaks tests here. The second fixture has a folder only: its tests write settings, read them
 * into a local setup object and build the sync on that.
 */
#include "distribution/tradepump/salessync.h"

#include "common/salestransfer/testing/salelinesamples.h"
#include "distribution/tradepump/tillfolder.h"
#include "distribution/tradepump/tradepumplog.h"
#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"
#include "till/foundation/possetupclass.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>

namespace {

const QString TillLines = QStringLiteral("TRANSACTIONSZREAD");
const QString Shirt = QStringLiteral("1000012301");
const QString Jeans = QStringLiteral("1000045602");
// The sync passes this text to the log without the "ERROR: " in front; the log's error() adds it.
// The two spaces after the full stop are part of the text that is compared.
const QString TillBusy = QStringLiteral("ERROR: Cannot copy data to server database.  Till is being used.");
const QString CopyStarted = QStringLiteral("STARTED copying data to server database.");
const QString CopyFinished = QStringLiteral("FINISHED copying data to server database.");

// The back office is the test's database (SQLite or PostgreSQL); the till has its own folder
// with its embedded database and flag files.
class SalesSyncTest : public SchemaDatabaseTest
{
protected:
    // The order matters: the till's database comes from the folder, the log's file name needs the
    // data path that the setup object has after InitPaths, and the sync takes references to both
    // setup and log.
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this test
        // the code below would go on without a database.
        if (HasFatalFailure())
            return;
        m_folder = std::make_unique<TillFolder>();
        m_folder->prepareTill(1);
        m_till.connect(m_folder->tillDatabase());
        ASSERT_TRUE(m_setup.InitPaths());
        ASSERT_TRUE(m_setup.ReadSetup());
        m_log.open(TradepumpLog::fileNameFor(m_setup.GetDataPath(), QDate::currentDate()));
        m_sync = newSync();
        SaleLineSamples::addBranch(session(), 1, QStringLiteral("HIGH STREET"));
    }

    // The sync goes first because it keeps its back-office session open between cycles; the till
    // session is closed before the folder object that supplied its database goes.
    void TearDown() override
    {
        m_sync.reset();
        m_till.disconnect();
        m_folder.reset();
        SchemaDatabaseTest::TearDown();
    }

    // As a fresh start of the program would have it.
    std::unique_ptr<TSalesSync> newSync()
    {
        auto sync = std::make_unique<TSalesSync>(m_setup, m_log);
        // Takes precedence over DBHost and the other settings, so the sync connects to the test's
        // database whatever the till's settings say.
        sync->SetBackOffice(settings());
        return sync;
    }

    // Returns the ID of the new till line, which is what LastCopiedId is compared with. The line
    // is written through m_till, so it belongs to a transaction begun there and stays unseen by
    // the sync until that commits.
    qint64 sell(const QString &transactionNo, int itemNo, const QString &plu, int quantity)
    {
        return SaleLineSamples::addLine(m_till, TillLines, {transactionNo, itemNo, plu, quantity});
    }

    QVariant stock(const QString &plu) { return SaleLineSamples::stock(session(), plu, 1); }
    int backOfficeLines() { return SaleLineSamples::rowCount(session(), QStringLiteral("TRANSACTIONS")); }
    // Holds the entries of every cycle so far, also those of a second sync, as newSync shares the
    // log. A test that looks at one cycle notes the size before it and takes mid() from there.
    QStringList entries() const { return m_folder->logEntries(); }
    // The lines that report a failure; a RETRY line quotes the server's own "ERROR:" text.
    QStringList errorEntries() const
    {
        QStringList errors;
        for (const QString &entry : entries())
            if (entry.startsWith(QStringLiteral("ERROR")))
                errors += entry;
        return errors;
    }

    TillFolder &folder() { return *m_folder; }
    DbSession &till() { return m_till; }
    TSalesSync &sync() { return *m_sync; }
    TPOSSetupClass &setup() { return m_setup; }
    TradepumpLog &log() { return m_log; }

private:
    std::unique_ptr<TillFolder> m_folder;
    DbSession m_till;
    TPOSSetupClass m_setup;
    TradepumpLog m_log;
    // Declared after m_setup and m_log, which it refers to, so it is destroyed before them even if
    // TearDown did not reset it.
    std::unique_ptr<TSalesSync> m_sync;
};

} // namespace

// The three lines go as a batch of one and a batch of two. The sale of 2 shirts takes the stock
// from 10 to 8, and the return of -1 jeans raises it from 4 to 5.
TEST_P(SalesSyncTest, ACycleCopiesTheNewLinesAndChangesTheStock)
{
    SaleLineSamples::addStock(session(), Shirt, 1, 10);
    SaleLineSamples::addStock(session(), Jeans, 1, 4);
    sell(QStringLiteral("010100000001"), 1, Shirt, 2);
    sell(QStringLiteral("010100000001"), 2, QString(), 1);  // open department
    const qint64 last = sell(QStringLiteral("010100000003"), 1, Jeans, -1);  // a return

    EXPECT_TRUE(sync().RunCycle());

    EXPECT_EQ(backOfficeLines(), 3);
    EXPECT_EQ(stock(Shirt), QVariant(qint64(8)));
    EXPECT_EQ(stock(Jeans), QVariant(qint64(5)));
    // The open department line has no PLU, so it must neither change a stock row nor add one.
    EXPECT_EQ(SaleLineSamples::stockRowCount(session()), 2);
    EXPECT_EQ(sync().LastCopiedId(), last);
    EXPECT_TRUE(QFileInfo(folder().path(QStringLiteral("tptempdb"))).isDir());
    // Entries are grouped by line although the last two lines share a transaction: CopyBatch
    // collects each line's LOADED entry while inserting and puts SAVED and STOCK UPDATE behind it
    // after the commit. The line without a PLU has no STOCK UPDATE entry.
    const QStringList expected = {
        QStringLiteral("STARTED CYCLE"),
        CopyStarted,
        QStringLiteral("LOADED Transaction No: 010100000001"),
        QStringLiteral("SAVED Transaction No: 010100000001"),
        QStringLiteral("STOCK UPDATE PLU: 1000012301 OLD: 10 ADJ: -2 NEW: 8 BID: 1"),
        QStringLiteral("LOADED Transaction No: 010100000001"),
        QStringLiteral("SAVED Transaction No: 010100000001"),
        QStringLiteral("LOADED Transaction No: 010100000003"),
        QStringLiteral("SAVED Transaction No: 010100000003"),
        QStringLiteral("STOCK UPDATE PLU: 1000045602 OLD: 4 ADJ: 1 NEW: 5 BID: 1"),
        CopyFinished,
        QStringLiteral("FINISHED CYCLE"),
    };
    EXPECT_EQ(entries(), expected);
}

TEST_P(SalesSyncTest, TheNextCycleReadsFromTheLastCopiedLineAndMovesNoStockTwice)
{
    SaleLineSamples::addStock(session(), Shirt, 1, 10);
    sell(QStringLiteral("010100000001"), 1, Shirt, 1);
    const qint64 second = sell(QStringLiteral("010100000001"), 2, Shirt, 1);
    ASSERT_TRUE(sync().RunCycle());
    const int before = int(entries().size());
    const qint64 third = sell(QStringLiteral("010100000003"), 1, Shirt, 3);

    ASSERT_TRUE(sync().RunCycle());

    const QStringList cycle = entries().mid(before);
    EXPECT_EQ(cycle.count(QStringLiteral("DUPLICATE: 010100000001, 2")), 1);
    EXPECT_EQ(cycle.filter(QStringLiteral("DUPLICATE")).size(), 1);  // line 1 is not looked at again
    EXPECT_EQ(cycle.filter(QStringLiteral("LOADED")).size(), 1);
    EXPECT_GT(third, second);
    EXPECT_EQ(sync().LastCopiedId(), third);
    EXPECT_EQ(backOfficeLines(), 3);
    EXPECT_EQ(stock(Shirt), QVariant(qint64(5)));
}

// The last copied ID lives in the sync object only, so a new one starts at 0 and reads all the
// till's lines again. The stock stays at 10 - 3 = 7, since a duplicate moves none.
TEST_P(SalesSyncTest, AfterARestartEveryLineThereIsADuplicate)
{
    SaleLineSamples::addStock(session(), Shirt, 1, 10);
    for (int item = 1; item <= 3; ++item)
        sell(QStringLiteral("010100000001"), item, Shirt, 1);
    ASSERT_TRUE(sync().RunCycle());
    const int before = int(entries().size());

    auto restarted = newSync();
    ASSERT_TRUE(restarted->RunCycle());

    EXPECT_EQ(entries().mid(before).filter(QStringLiteral("DUPLICATE: 010100000001, ")).size(), 3);
    // Only a copied line sets the ID, a duplicate does not, so this object would read from the
    // start again in its next cycle too.
    EXPECT_EQ(restarted->LastCopiedId(), 0);
    EXPECT_EQ(backOfficeLines(), 3);
    EXPECT_EQ(stock(Shirt), QVariant(qint64(7)));
}

TEST_P(SalesSyncTest, ALineOfAnotherTillUnderTheSameNumberIsAnErrorAndStaysInTheTill)
{
    // A cloned till (same branch and till number) sold something else under number 1, item 1.
    SaleLineSamples::addStock(session(), Shirt, 1, 10);
    SaleLineSamples::addStock(session(), Jeans, 1, 10);
    // Written straight into the back-office table, without a stock change, which is why the jeans
    // still count 10 at the end.
    SaleLineSamples::addLine(session(), QStringLiteral("TRANSACTIONS"), {QStringLiteral("010100000001"), 1, Jeans, 1});
    sell(QStringLiteral("010100000001"), 1, Shirt, 2);
    const qint64 next = sell(QStringLiteral("010100000002"), 1, Shirt, 1);

    EXPECT_TRUE(sync().RunCycle());
    EXPECT_FALSE(sync().CopyNewSales());  // the copy reports the clash as a failure

    // Both lines are kept, each where it was; the next line is copied.
    EXPECT_EQ(backOfficeLines(), 2);
    EXPECT_EQ(SaleLineSamples::rowCount(till(), TillLines), 2);
    EXPECT_EQ(stock(Jeans), QVariant(qint64(10)));
    // Only the second sale counts, 10 - 1 = 9; the 2 shirts of the clashing line must not be taken
    // off.
    EXPECT_EQ(stock(Shirt), QVariant(qint64(9)));
    EXPECT_EQ(sync().LastCopiedId(), next);
    const QStringList errors = entries().filter(QStringLiteral("ERROR: CLASH"));
    ASSERT_FALSE(errors.isEmpty()) << entries().join(u'\n').toStdString();
    EXPECT_TRUE(errors.first().contains(QStringLiteral("PLU 1000045602, quantity 1")));
    EXPECT_TRUE(errors.first().contains(QStringLiteral("PLU 1000012301, quantity 2")));
    // A clash must not be logged as a duplicate as well, because that entry would say the till's
    // line is already in the back office.
    EXPECT_TRUE(entries().filter(QStringLiteral("DUPLICATE: 010100000001")).isEmpty());
}

// A busy till is no failure of the cycle: the back office was reached, so RunCycle returns true,
// and FINISHED CYCLE is logged after the refusal. The two entries about copying are missing
// because CopySalesWhenIdle returns before the first of them.
TEST_P(SalesSyncTest, NothingIsCopiedWhileTheTillIsInUse)
{
    folder().setIdle(false);
    sell(QStringLiteral("010100000001"), 1, Shirt, 1);

    EXPECT_TRUE(sync().RunCycle());

    const QStringList expected = {QStringLiteral("STARTED CYCLE"), TillBusy, QStringLiteral("FINISHED CYCLE")};
    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(backOfficeLines(), 0);
    EXPECT_EQ(SaleLineSamples::stockRowCount(session()), 0);
}

TEST_P(SalesSyncTest, AMissingTransactionsTableIsAFailureNotAnEmptyBackOffice)
{
    SaleLineSamples::addStock(session(), Shirt, 1, 10);
    sell(QStringLiteral("010100000001"), 1, Shirt, 2);
    execute(QStringLiteral("ALTER TABLE TRANSACTIONS RENAME TO TRANSACTIONS_AWAY"));

    EXPECT_TRUE(sync().RunCycle());

    const QStringList cycle = entries();
    // CopyNewSales catches the error itself and CopySalesWhenIdle goes on whatever it returns, so
    // both FINISHED entries follow the error. There is no LOADED entry, because the failure comes
    // before any line is inserted.
    ASSERT_EQ(cycle.size(), 5);
    EXPECT_TRUE(cycle.at(2).startsWith(QStringLiteral("ERROR: "))) << cycle.at(2).toStdString();
    EXPECT_EQ(cycle.at(3), CopyFinished);
    EXPECT_EQ(cycle.at(4), QStringLiteral("FINISHED CYCLE"));
    EXPECT_EQ(stock(Shirt), QVariant(qint64(10)));
    EXPECT_EQ(sync().LastCopiedId(), 0);

    // The next cycle, with the table back, sends the line.
    execute(QStringLiteral("ALTER TABLE TRANSACTIONS_AWAY RENAME TO TRANSACTIONS"));
    EXPECT_TRUE(sync().RunCycle());
    EXPECT_EQ(backOfficeLines(), 1);
    EXPECT_EQ(stock(Shirt), QVariant(qint64(8)));
}

// The first line is a batch of its own and is committed. The shirt line and the one after it form
// the second batch, so the failed stock change takes both back, though the third line has no stock
// to change.
TEST_P(SalesSyncTest, AFailedStockChangeStopsTheCycleAndTheNextOneSendsTheLine)
{
    sell(QStringLiteral("010100000001"), 1, QString(), 1);
    const qint64 first = sell(QStringLiteral("010100000001"), 2, Shirt, 2);
    sell(QStringLiteral("010100000002"), 1, QString(), 1);
    execute(QStringLiteral("ALTER TABLE BRANCHSTOCK RENAME TO BRANCHSTOCK_AWAY"));

    EXPECT_TRUE(sync().RunCycle());

    EXPECT_EQ(backOfficeLines(), 1);  // the line before; the failed one left nothing behind
    // The ID just below the failed line's, that of the open department line sold before it.
    EXPECT_EQ(sync().LastCopiedId(), first - 1);
    EXPECT_EQ(errorEntries().size(), 1);
    EXPECT_EQ(entries().filter(QStringLiteral("SAVED")).size(), 1);
    EXPECT_TRUE(entries().contains(CopyFinished));
    // The attempt is logged with the values it reached, before its error.
    const QString tried = QStringLiteral("STOCK UPDATE PLU: 1000012301 OLD: 0 ADJ: -2 NEW: -2 BID: 1");
    const qsizetype at = entries().indexOf(tried);
    ASSERT_GT(at, 0) << entries().join(u'\n').toStdString();
    EXPECT_EQ(entries().at(at - 1), QStringLiteral("LOADED Transaction No: 010100000001"));
    EXPECT_TRUE(entries().at(at + 1).startsWith(QStringLiteral("ERROR: ")));

    execute(QStringLiteral("ALTER TABLE BRANCHSTOCK_AWAY RENAME TO BRANCHSTOCK"));
    EXPECT_TRUE(sync().RunCycle());
    EXPECT_EQ(backOfficeLines(), 3);
    EXPECT_EQ(stock(Shirt), QVariant(qint64(-2)));
    // The second attempt logs the same values, from 0 to -2, which shows that the failed one left
    // no stock behind. Had it stuck, the second would start at -2.
    EXPECT_EQ(entries().filter(tried).size(), 2);
}

// Lines go in batches of 1, 2, 4, ... lines, each batch one back-office transaction.
TEST_P(SalesSyncTest, ABatchThatFailsMidwayLeavesTheEarlierBatchesAndTheNextCycleSendsTheRest)
{
    QList<qint64> ids;
    for (int item = 1; item <= 10; ++item)
        ids << sell(QStringLiteral("010100000001"), item, item == 5 ? Shirt : QString(), 1);
    execute(QStringLiteral("ALTER TABLE BRANCHSTOCK RENAME TO BRANCHSTOCK_AWAY"));

    EXPECT_TRUE(sync().RunCycle());

    // Lines 1 to 3 (two batches) stay; the batch of lines 4 to 7 failed on line 5's stock and
    // left nothing, line 4 included; lines 8 to 10 were not tried.
    EXPECT_EQ(backOfficeLines(), 3);
    EXPECT_EQ(sync().LastCopiedId(), ids.at(2));
    EXPECT_EQ(entries().filter(QStringLiteral("SAVED")).size(), 3);
    const QStringList failed = entries().mid(entries().lastIndexOf(QStringLiteral("SAVED Transaction No: 010100000001")) + 1);
    ASSERT_GE(failed.size(), 4) << entries().join(u'\n').toStdString();
    EXPECT_EQ(failed.at(0), QStringLiteral("LOADED Transaction No: 010100000001"));
    EXPECT_EQ(failed.at(1), QStringLiteral("LOADED Transaction No: 010100000001"));
    EXPECT_EQ(failed.at(2), QStringLiteral("STOCK UPDATE PLU: 1000012301 OLD: 0 ADJ: -1 NEW: -1 BID: 1"));
    EXPECT_TRUE(failed.at(3).startsWith(QStringLiteral("ERROR: ")));

    execute(QStringLiteral("ALTER TABLE BRANCHSTOCK_AWAY RENAME TO BRANCHSTOCK"));
    EXPECT_TRUE(sync().RunCycle());
    EXPECT_EQ(backOfficeLines(), 10);
    EXPECT_EQ(sync().LastCopiedId(), ids.last());
    EXPECT_EQ(stock(Shirt), QVariant(qint64(-1)));
    EXPECT_EQ(entries().filter(QStringLiteral("SAVED")).size(), 10);
    EXPECT_EQ(entries().filter(QStringLiteral("DUPLICATE: 010100000001, 3")).size(), 1);
}

// The server refuses the next inserts of sale lines with the SQLSTATE code it gives for a
// deadlock or a lock not granted in time (the refusals are counted by a sequence, which a
// rolled-back batch does not take back).
void refuseLineInserts(DbSession &backOffice, const QString &sqlState, int refusals)
{
    // Made anew so that the count starts at 1 for each call; otherwise a second call would find
    // the numbers up to its limit already used and refuse nothing.
    backOffice.execute(QStringLiteral("DROP SEQUENCE IF EXISTS REFUSALS"));
    backOffice.execute(QStringLiteral("CREATE SEQUENCE REFUSALS"));
    // Each refused attempt takes one number, as the exception ends it at its first insert. With a
    // limit of 2, two attempts fail and the third draws number 3 and passes, as do all inserts
    // after it.
    backOffice.execute(QStringLiteral("CREATE OR REPLACE FUNCTION REFUSE_LINE() RETURNS trigger AS $$"
                                      " BEGIN IF nextval('REFUSALS') <= %1 THEN"
                                      " RAISE EXCEPTION 'refused' USING ERRCODE = '%2'; END IF; RETURN NEW; END"
                                      " $$ LANGUAGE plpgsql")
                           .arg(refusals)
                           .arg(sqlState));
    backOffice.execute(QStringLiteral("DROP TRIGGER IF EXISTS REFUSE_LINE ON TRANSACTIONS"));
    backOffice.execute(QStringLiteral("CREATE TRIGGER REFUSE_LINE BEFORE INSERT ON TRANSACTIONS"
                                      " FOR EACH ROW EXECUTE FUNCTION REFUSE_LINE()"));
}

// Tills of one branch share stock rows: a batch the server refuses for a deadlock (40P01) or a
// lock wait (55P03) goes again at once, and once sent it is logged and moves the stock once.
TEST_P(SalesSyncTest, ABatchRefusedForADeadlockOrALockWaitIsTriedAgain)
{
    if (!isPostgres())
        GTEST_SKIP() << "the refusals are raised with the server's SQLSTATE codes";
    SaleLineSamples::addStock(session(), Shirt, 1, 10);
    int sent = 0;
    for (const QString &sqlState : {QStringLiteral("40P01"), QStringLiteral("55P03")}) {
        SCOPED_TRACE(sqlState.toStdString());
        refuseLineInserts(session(), sqlState, 2);  // the third and last attempt goes through
        // The counter runs on over the life of the sync object, so each round compares the
        // difference.
        const int retriesBefore = sync().BusyRetries();
        for (int item = 1; item <= 3; ++item)
            sell(QStringLiteral("0101000001") + sqlState.left(2), item, Shirt, 1);
        sent += 3;

        EXPECT_TRUE(sync().RunCycle());

        EXPECT_EQ(sync().BusyRetries() - retriesBefore, 2);
        EXPECT_EQ(backOfficeLines(), sent);
        EXPECT_EQ(stock(Shirt), QVariant(qint64(10 - sent)));
        EXPECT_TRUE(errorEntries().isEmpty()) << entries().join(u'\n').toStdString();
        EXPECT_EQ(entries().filter(QStringLiteral("RETRY: ")).size(), 2 * (sent / 3));
        EXPECT_EQ(entries().filter(QStringLiteral("SAVED")).size(), sent);
        // The entries of a line are collected afresh at each attempt, so the refused ones leave
        // only their RETRY entries and each line shows one stock update.
        EXPECT_EQ(entries().filter(QStringLiteral("STOCK UPDATE")).size(), sent);
    }
}

TEST_P(SalesSyncTest, ABatchStillRefusedAtItsLastAttemptIsLeftForTheNextCycle)
{
    if (!isPostgres())
        GTEST_SKIP() << "the refusals are raised with the server's SQLSTATE codes";
    SaleLineSamples::addStock(session(), Shirt, 1, 10);
    for (int item = 1; item <= 3; ++item)
        sell(QStringLiteral("010100000001"), item, Shirt, 1);
    // Three refusals use up all the attempts for the first batch. Only two of them count as
    // retries, since after the third the error is passed on and ends the copy.
    refuseLineInserts(session(), QStringLiteral("40P01"), 3);

    EXPECT_TRUE(sync().RunCycle());

    EXPECT_EQ(sync().BusyRetries(), 2);
    EXPECT_EQ(backOfficeLines(), 0);
    EXPECT_EQ(stock(Shirt), QVariant(qint64(10)));
    EXPECT_EQ(errorEntries().size(), 1);
    EXPECT_EQ(sync().LastCopiedId(), 0);

    // The sequence has passed its limit by now, so the inserts go through without the trigger
    // being removed, and the error count stays at 1.
    EXPECT_TRUE(sync().RunCycle());

    EXPECT_EQ(backOfficeLines(), 3);
    EXPECT_EQ(stock(Shirt), QVariant(qint64(7)));
    EXPECT_EQ(errorEntries().size(), 1);
    EXPECT_EQ(entries().filter(QStringLiteral("SAVED")).size(), 3);
}

TEST_P(SalesSyncTest, TheExitFlagStopsTheCopyAfterTheLineBeingCopied)
{
    for (int item = 1; item <= 20; ++item)
        sell(QStringLiteral("010100000001"), item, Shirt, 1);
    folder().createExitFlag();

    EXPECT_TRUE(sync().RunCycle());

    EXPECT_TRUE(sync().ExitRequested());
    EXPECT_FALSE(folder().exitFlagExists());
    // The flag is looked at after a batch that copied something, and the first batch of a cycle is
    // one line, so 1 of the 20 goes over.
    EXPECT_EQ(backOfficeLines(), 1);
    const QStringList cycle = entries();
    EXPECT_FALSE(cycle.contains(CopyFinished));
    ASSERT_GE(cycle.size(), 2);
    EXPECT_EQ(cycle.at(cycle.size() - 2), QStringLiteral("xExitTradepump.txt exists..."));
    // The exit flag ends only the copy. The cycle still closes in the usual way and logs its end,
    // unlike after RequestStop.
    EXPECT_EQ(cycle.last(), QStringLiteral("FINISHED CYCLE"));
}

TEST_P(SalesSyncTest, ClosingTheWindowDuringACycleStopsAfterTheLineInHand)
{
    for (int item = 1; item <= 5; ++item)
        sell(QStringLiteral("010100000001"), item, Shirt, 1);
    // The pump is where a click on the exit picture reaches the window mid-copy.
    sync().SetPump([this] {
        // The first pump call of a cycle comes after the first batch, which is one line, so the
        // stop is seen with exactly one line sent.
        if (sync().InCycle())
            sync().RequestStop();
    });

    EXPECT_TRUE(sync().RunCycle());

    EXPECT_FALSE(sync().InCycle());
    EXPECT_EQ(backOfficeLines(), 1);
    const QStringList cycle = entries();
    EXPECT_FALSE(cycle.contains(CopyFinished));
    EXPECT_FALSE(cycle.contains(QStringLiteral("FINISHED CYCLE")));
    EXPECT_FALSE(cycle.join('\n').contains(QStringLiteral("ERROR")));
}

TEST_P(SalesSyncTest, ReadsTheTillDatabaseWhilePosIsWritingToIt)
{
    sell(QStringLiteral("010100000001"), 1, Shirt, 1);
    // POS in the middle of saving a sale: its transaction holds the write lock.
    till().begin();
    // Goes through the session that has just begun a transaction, so the line is uncommitted while
    // the sync reads with its own session. The first cycle must see one line and not wait or fail.
    sell(QStringLiteral("010100000002"), 1, Shirt, 1);

    EXPECT_TRUE(sync().RunCycle());
    EXPECT_EQ(backOfficeLines(), 1);
    EXPECT_TRUE(entries().filter(QStringLiteral("ERROR")).isEmpty()) << entries().join(u'\n').toStdString();

    till().commit();
    EXPECT_TRUE(sync().RunCycle());
    EXPECT_EQ(backOfficeLines(), 2);
}

TEST_P(SalesSyncTest, AnUnreachableBackOfficeIsLoggedAndNothingElseHappens)
{
    sync().SetBackOffice(DbConnectionSettings::embedded(folder().scratch(QStringLiteral("no back office"))));
    sell(QStringLiteral("010100000001"), 1, Shirt, 1);

    // RunCycle is false only when connecting fails, and it then returns before STARTED CYCLE is
    // written, so the error is the one entry in the log.
    EXPECT_FALSE(sync().RunCycle());

    const QStringList cycle = entries();
    ASSERT_EQ(cycle.size(), 1);
    EXPECT_TRUE(cycle.first().startsWith(QStringLiteral("ERROR: ")));
}

TEST_P(SalesSyncTest, TheLogNamesTheServerButNeverTheLogin)
{
    if (!isPostgres())
        GTEST_SKIP() << "an embedded back office has no login";
    DbConnectionSettings wrong = settings();
    // An unusual name that could not turn up in the log by chance. PostgreSQL's own refusal of a
    // login usually quotes the user, so the server's text must not reach the log as it is.
    wrong.userName = QStringLiteral("clerk_nobody_knows");
    wrong.password = QStringLiteral("Wr0ngPassw0rd");
    sync().SetBackOffice(wrong);

    EXPECT_FALSE(sync().RunCycle());

    const QString log = entries().join(u'\n');
    EXPECT_TRUE(log.contains(wrong.databaseName)) << log.toStdString();
    EXPECT_TRUE(log.contains(wrong.host)) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("clerk_nobody_knows"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Wr0ngPassw0rd")));
}

TEST_P(SalesSyncTest, AMissingTillDatabaseIsLogged)
{
    // Closed first so that the test itself does not hold the database files it is about to remove.
    till().disconnect();
    QDir(folder().path(QStringLiteral("DATARETAIL"))).removeRecursively();

    EXPECT_TRUE(sync().RunCycle());

    const QStringList cycle = entries();
    // The till's database fails to open inside RunCycle's own try block, so the cycle is cut short
    // and FINISHED CYCLE is missing. The result is still true, as the back office had answered.
    ASSERT_EQ(cycle.size(), 2);
    EXPECT_EQ(cycle.at(0), QStringLiteral("STARTED CYCLE"));
    EXPECT_TRUE(cycle.at(1).startsWith(QStringLiteral("ERROR: ")));
}

INSTANTIATE_DATABASE_TEST(SalesSyncTest);

// Settings-only behaviour: no back office involved.
class SalesSyncSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = std::make_unique<TillFolder>();
        m_folder->setSetting(QStringLiteral("Till"), QStringLiteral("TillBranchID"), QStringLiteral("1"));
    }

    // The tests keep their setup, log and sync as locals, which are gone before the fixture
    // destroys this folder.
    std::unique_ptr<TillFolder> m_folder;
};

TEST_F(SalesSyncSettingsTest, TheCycleIsLSDelaySecondsAndAtLeastFive)
{
    struct Case
    {
        const char *lsDelay;
        int milliseconds;
        int setting;
    };
    // The setting is given as text, as it is stored. Values below 5 are raised, so "3" gives 5
    // seconds and 5000 ms; "5" is the lowest one kept, and "12" gives 12000 ms.
    const Case cases[] = {{"0", 5000, 5}, {"-4", 5000, 5}, {"3", 5000, 5}, {"5", 5000, 5}, {"12", 12000, 12}};
    for (const Case &example : cases) {
        SCOPED_TRACE(example.lsDelay);
        m_folder->setSetting(QStringLiteral("LiveStock"), QStringLiteral("LSDelay"), QString::fromLatin1(example.lsDelay));
        // A new object for each case, because SetCycleInterval writes the raised value back into
        // LSDelay and the next case must start from what it has just stored.
        TPOSSetupClass setup;
        setup.InitPaths();
        setup.ReadSetup();
        TradepumpLog log;
        TSalesSync sync(setup, log);
        EXPECT_EQ(sync.SetCycleInterval(), example.milliseconds);
        EXPECT_EQ(setup.LSDelay, example.setting);
    }
}

TEST_F(SalesSyncSettingsTest, AnEmptyDBHostIsNotSetAndNeverConnects)
{
    TPOSSetupClass setup;
    setup.InitPaths();
    setup.ReadSetup();
    QDir().mkpath(m_folder->path(QStringLiteral("logs/tradepump")));
    TradepumpLog log;
    log.open(TradepumpLog::fileNameFor(setup.GetDataPath(), QDate::currentDate()));
    // Without SetBackOffice the sync goes by the settings. With DBHost empty, ConnectRemote throws
    // its own error before it tries to connect, and the text of that error carries the "NOT SET"
    // looked for below.
    TSalesSync sync(setup, log);

    EXPECT_EQ(sync.ServerName(), QStringLiteral("NOT SET"));
    EXPECT_FALSE(sync.RunCycle());
    const QStringList entries = m_folder->logEntries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(entries.first().startsWith(QStringLiteral("ERROR: ")));
    EXPECT_TRUE(entries.first().contains(QStringLiteral("NOT SET")));
}

TEST_F(SalesSyncSettingsTest, ADBHostFolderNamesAnEmbeddedBackOffice)
{
    const QString backOfficeFolder = m_folder->scratch(QStringLiteral("backoffice"));
    const DbConnectionSettings backOffice = TillFolder::createEmbeddedBackOffice(backOfficeFolder);
    m_folder->setSetting(QStringLiteral("Database"), QStringLiteral("DBHost"), backOfficeFolder);
    // The line must reach the database in the DBHost folder even with this name in DBName.
    m_folder->setSetting(QStringLiteral("Database"), QStringLiteral("DBName"), QStringLiteral("OTHER"));
    m_folder->createTillDatabase();
    // CopySalesWhenIdle would refuse the copy without this, and the row count below would be 0.
    m_folder->setIdle(true);
    {
        // Lives in a block of its own so that the till session is closed before the cycle opens
        // the same database.
        DbSession till;
        till.connect(m_folder->tillDatabase());
        SaleLineSamples::addLine(till, TillLines, {QStringLiteral("010100000001"), 1, Shirt, 1});
    }
    TPOSSetupClass setup;
    setup.InitPaths();
    setup.ReadSetup();
    TradepumpLog log;
    TSalesSync sync(setup, log);

    EXPECT_EQ(sync.ServerName(), backOfficeFolder);
    EXPECT_TRUE(sync.RunCycle());

    DbSession session;
    session.connect(backOffice);
    EXPECT_EQ(SaleLineSamples::rowCount(session, QStringLiteral("TRANSACTIONS")), 1);
    // No stock was added for the shirt, so the sale of one counts down from 0 to -1.
    EXPECT_EQ(SaleLineSamples::stock(session, Shirt, 1), QVariant(qint64(-1)));
}

TEST_F(SalesSyncSettingsTest, TheExitFlagIsDeletedAndLogged)
{
    TPOSSetupClass setup;
    setup.InitPaths();
    setup.ReadSetup();
    QDir().mkpath(m_folder->path(QStringLiteral("logs/tradepump")));
    TradepumpLog log;
    log.open(TradepumpLog::fileNameFor(setup.GetDataPath(), QDate::currentDate()));
    TSalesSync sync(setup, log);

    // Without the flag file nothing may be logged either, which the single entry expected at the
    // end also proves.
    EXPECT_FALSE(sync.CheckExitFlag());
    m_folder->createExitFlag();
    EXPECT_TRUE(sync.CheckExitFlag());
    EXPECT_FALSE(m_folder->exitFlagExists());
    EXPECT_EQ(m_folder->logEntries(), QStringList{QStringLiteral("xExitTradepump.txt exists...")});
}
