#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/databasetest.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

class DbSessionTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (!HasFatalFailure())
            SchemaLoader::fromText("CREATE TABLE NOTES (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(30));")
                .createTables(session());
    }

    void insertNote(DbSession &into, int id, const QString &name)
    {
        DbQuery insert(into, "INSERT INTO NOTES (ID, NAME) VALUES (:ID, :NAME)");
        insert.bindValue(":ID", id);
        insert.bindValue(":NAME", name);
        insert.exec();
    }

    int noteCount(DbSession &in)
    {
        DbQuery count(in, "SELECT COUNT(*) AS N FROM NOTES");
        count.open();
        return int(count.integer("N"));
    }

    DbError errorOf(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const DbError &error) {
            return error;
        }
        ADD_FAILURE() << "no DbError was thrown";
        return DbError(DbError::Kind::Other, QString());
    }
};

// Only a refusal for a lock is run again, at most the attempts given; the last refusal and any
// other failure reach the caller.
TEST(RunRetryingBusy, RunsAgainOnlyWhatALockRefused)
{
    const struct
    {
        const char *name;
        int refusals;  // Busy errors before the work goes through
        DbError::Kind kind;
        int expectedRuns;
        int expectedRetries;
        bool expectedThrow;
    } cases[] = {
        {"goes through", 0, DbError::Kind::Busy, 1, 0, false},
        {"refused twice", 2, DbError::Kind::Busy, 3, 2, false},
        {"refused at the last attempt", 3, DbError::Kind::Busy, 3, 2, true},
        {"another failure", 1, DbError::Kind::UniqueViolation, 1, 0, true},
    };
    for (const auto &c : cases) {
        int runs = 0;
        int retries = 0;
        bool thrown = false;
        try {
            runRetryingBusy(
                3,
                [&] {
                    if (++runs <= c.refusals)
                        throw DbError(c.kind, QStringLiteral("refused"));
                },
                [&](const DbError &error) {
                    EXPECT_EQ(error.kind(), DbError::Kind::Busy);
                    ++retries;
                });
        } catch (const DbError &error) {
            thrown = true;
            EXPECT_EQ(error.kind(), c.kind) << c.name;
        }
        EXPECT_EQ(runs, c.expectedRuns) << c.name;
        EXPECT_EQ(retries, c.expectedRetries) << c.name;
        EXPECT_EQ(thrown, c.expectedThrow) << c.name;
    }
}

TEST_P(DbSessionTest, ConnectsAndDisconnects)
{
    EXPECT_TRUE(session().isConnected());
    EXPECT_EQ(session().isPostgres(), isPostgres());
    EXPECT_EQ(session().isSqlite(), !isPostgres());

    session().disconnect();
    EXPECT_FALSE(session().isConnected());
    const DbError error = errorOf([&] { noteCount(session()); });
    EXPECT_EQ(error.kind(), DbError::Kind::Connection);

    session().connect(settings());
    EXPECT_EQ(noteCount(session()), 0);
}

TEST_P(DbSessionTest, TwoSessionsShareOneDatabase)
{
    auto other = openSession();
    insertNote(session(), 1, "first");
    EXPECT_EQ(noteCount(*other), 1);
}

TEST_P(DbSessionTest, CommitKeepsAndRollbackDropsTheWork)
{
    session().begin();
    insertNote(session(), 1, "kept");
    session().commit();

    session().begin();
    insertNote(session(), 2, "dropped");
    EXPECT_TRUE(session().inTransaction());
    session().rollback();

    EXPECT_FALSE(session().inTransaction());
    EXPECT_EQ(noteCount(session()), 1);
}

TEST_P(DbSessionTest, TransactionGuardRollsBackUnlessCommitted)
{
    {
        DbTransaction transaction(session());
        insertNote(session(), 1, "left without commit");
    }
    EXPECT_EQ(noteCount(session()), 0);

    try {
        DbTransaction transaction(session());
        insertNote(session(), 2, "before the failure");
        insertNote(session(), 2, "same key again");
        transaction.commit();
    } catch (const DbError &) {
    }
    EXPECT_FALSE(session().inTransaction());
    EXPECT_EQ(noteCount(session()), 0);

    {
        DbTransaction transaction(session());
        insertNote(session(), 3, "committed");
        transaction.commit();
    }
    EXPECT_EQ(noteCount(session()), 1);
}

TEST_P(DbSessionTest, AFailedStatementSpoilsTheTransactionOnBothDatabases)
{
    insertNote(session(), 1, "there");
    session().begin();
    insertNote(session(), 2, "in the transaction");
    EXPECT_TRUE(errorOf([&] { insertNote(session(), 1, "duplicate"); }).isUniqueViolation());
    // Going on as if nothing happened is refused, so no half of the action is committed.
    EXPECT_THROW(insertNote(session(), 3, "after the failure"), DbError);

    // The locks went with the failure: another program writes at once.
    auto other = openSession();
    other->execute(isPostgres() ? "SET lock_timeout = 50" : "PRAGMA busy_timeout = 50");
    DbTransaction theirs(*other);
    insertNote(*other, 2, "theirs");
    theirs.commit();

    EXPECT_THROW(session().commit(), DbError);
    EXPECT_FALSE(session().inTransaction());
    EXPECT_EQ(noteCount(session()), 2);
}

TEST_P(DbSessionTest, TransactionsDoNotNest)
{
    session().begin();
    EXPECT_THROW(session().begin(), DbError);
    session().rollback();
    EXPECT_THROW(session().commit(), DbError);
}

TEST_P(DbSessionTest, ErrorKindsTellFailuresApart)
{
    insertNote(session(), 1, "first");
    const DbError duplicate = errorOf([&] { insertNote(session(), 1, "again"); });
    EXPECT_EQ(duplicate.kind(), DbError::Kind::UniqueViolation);
    EXPECT_FALSE(duplicate.message().isEmpty());
    EXPECT_STREQ(duplicate.what(), duplicate.message().toUtf8().constData());

    const DbError syntax = errorOf([&] { session().execute("SELEKT 1"); });
    EXPECT_EQ(syntax.kind(), DbError::Kind::Other);

    const DbError missing = errorOf([&] { session().execute("SELECT * FROM NO_SUCH_TABLE"); });
    EXPECT_EQ(missing.kind(), DbError::Kind::Other);
    EXPECT_TRUE(missing.message().contains("no_such_table", Qt::CaseInsensitive));
}

TEST_P(DbSessionTest, ALockHeldByAnotherSessionEndsInBusy)
{
    auto other = openSession();
    insertNote(session(), 1, "locked");
    session().begin();
    DbQuery update(session(), "UPDATE NOTES SET NAME = :NAME WHERE ID = 1");
    update.bindValue(":NAME", "mine");
    update.exec();

    // The second session gives up quickly instead of the usual 10 s.
    other->execute(isPostgres() ? "SET lock_timeout = 50" : "PRAGMA busy_timeout = 50");
    const DbError busy = errorOf([&] {
        DbTransaction transaction(*other);
        DbQuery theirs(*other, "UPDATE NOTES SET NAME = :NAME WHERE ID = 1");
        theirs.bindValue(":NAME", "theirs");
        theirs.exec();
        transaction.commit();
    });
    EXPECT_EQ(busy.kind(), DbError::Kind::Busy);
    session().commit();

    DbQuery name(*other, "SELECT NAME FROM NOTES WHERE ID = 1");
    name.open();
    EXPECT_EQ(name.text("NAME"), "mine");
}

TEST_P(DbSessionTest, WritersOfOneResourceTakeTurns)
{
    auto other = openSession();
    session().begin();
    session().lockWriters("PARAMETERS CATEGORY");

    other->execute(isPostgres() ? "SET lock_timeout = 50" : "PRAGMA busy_timeout = 50");
    const DbError busy = errorOf([&] {
        DbTransaction transaction(*other);
        other->lockWriters("PARAMETERS CATEGORY");
        insertNote(*other, 2, "theirs");
        transaction.commit();
    });
    EXPECT_EQ(busy.kind(), DbError::Kind::Busy);
    if (isPostgres()) {
        // Another resource is not held up (SQLite has one write lock for the whole database).
        DbTransaction transaction(*other);
        other->lockWriters("PARAMETERS VAT");
        transaction.commit();
    }
    session().commit();

    // Once the first transaction has ended the lock is free again.
    DbTransaction transaction(*other);
    other->lockWriters("PARAMETERS CATEGORY");
    insertNote(*other, 3, "later");
    transaction.commit();
    EXPECT_EQ(noteCount(session()), 1);
}

TEST_P(DbSessionTest, WritersAreLockedOnlyInsideATransaction)
{
    EXPECT_EQ(errorOf([&] { session().lockWriters("PARAMETERS"); }).kind(), DbError::Kind::Other);
}

TEST_P(DbSessionTest, ALostServerConnectionIsAConnectionError)
{
    if (!isPostgres())
        GTEST_SKIP() << "an embedded database has no connection to lose";
    DbQuery pid(session(), "SELECT pg_backend_pid() AS PID");
    pid.open();
    auto other = openSession();
    DbQuery terminate(*other, "SELECT pg_terminate_backend(:PID)");
    terminate.bindValue(":PID", pid.integer("PID"));
    terminate.exec();

    const DbError lost = errorOf([&] { noteCount(session()); });
    EXPECT_EQ(lost.kind(), DbError::Kind::Connection);
    EXPECT_FALSE(session().isConnected());
    session().connect(settings());
    EXPECT_EQ(noteCount(session()), 0);
}

TEST_P(DbSessionTest, AFailedServerConnectionNeverShowsThePasswordOrTheUser)
{
    if (!isPostgres())
        GTEST_SKIP() << "an embedded database has no password";
    DbConnectionSettings wrong = settings();
    wrong.password = "Wr0ngPassw0rd";
    wrong.userName = "clerk_nobody_knows";
    DbSession failing;
    const DbError error = errorOf([&] { failing.connect(wrong); });
    EXPECT_EQ(error.kind(), DbError::Kind::Connection);
    EXPECT_FALSE(error.message().contains("Wr0ngPassw0rd"));
    EXPECT_FALSE(error.message().contains("clerk_nobody_knows")) << error.message().toStdString();
    EXPECT_TRUE(error.message().contains(wrong.databaseName));
    EXPECT_FALSE(failing.isConnected());
}

INSTANTIATE_DATABASE_TEST(DbSessionTest);

TEST(DbSessionEmbedded, CreateMakesFolderAndFileInWalMode)
{
    QTemporaryDir temporary;
    const QString folder = temporary.filePath("shop/DATARETAIL");
    DbSession::createEmbeddedDatabase(folder);
    EXPECT_TRUE(QFileInfo::exists(folder + "/database.sqlite"));

    DbSession session;
    session.connect(DbConnectionSettings::fromSettings(temporary.filePath("shop"), "DATARETAIL", "", ""));
    DbQuery mode(session, "PRAGMA journal_mode");
    mode.open();
    EXPECT_EQ(mode.value("journal_mode").toString(), "wal");

    // Creating it again keeps what is there.
    session.execute("CREATE TABLE KEPT (ID INTEGER)");
    DbSession::createEmbeddedDatabase(folder);
    DbQuery kept(session, "SELECT COUNT(*) AS N FROM KEPT");
    kept.open();
    EXPECT_EQ(kept.integer("N"), 0);
}

TEST(DbSessionEmbedded, ConnectingNeverCreatesADatabase)
{
    QTemporaryDir temporary;
    DbSession session;
    try {
        session.connect(DbConnectionSettings::embedded(temporary.filePath("MISSING")));
        FAIL() << "connected to a missing database";
    } catch (const DbError &error) {
        EXPECT_EQ(error.kind(), DbError::Kind::Connection);
    }
    EXPECT_FALSE(session.isConnected());
    EXPECT_FALSE(QFileInfo::exists(temporary.filePath("MISSING")));
}

TEST(DbSessionEmbedded, AFileThatIsNoDatabaseFailsToConnect)
{
    QTemporaryDir temporary;
    QDir().mkpath(temporary.filePath("DATA"));
    QFile file(temporary.filePath("DATA/database.sqlite"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();

    DbSession session;
    EXPECT_THROW(session.connect(DbConnectionSettings::embedded(temporary.filePath("DATA"))), DbError);
    EXPECT_FALSE(session.isConnected());
}

TEST(DbSessionEmbedded, LikeIsCaseSensitive)
{
    TestDatabase database(DbBackend::SQLite);
    DbSession session;
    session.connect(database.settings());
    DbQuery like(session, "SELECT CASE WHEN 'Shirt' LIKE 'shirt' THEN 1 ELSE 0 END AS SAME");
    like.open();
    EXPECT_EQ(like.integer("SAME"), 0);
}

} // namespace
