#include "setup/common/serversetup.h"

#include "platform/db/dbcatalog.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/testdatabase.h"
#include "setup/common/dmdb.h"
#include "setup/common/testing/setuptesting.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using SetupTesting::messageText;

// The setup on the PostgreSQL test server, with database names of the test's own; every
// database a test may have made is dropped afterwards.
class ServerSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!TestDatabase::postgresConfigured()) {
            if (TestDatabase::postgresRequired())
                FAIL() << "PostgreSQL is required (BRISKO_TEST_REQUIRE_PG=1) but BRISKO_TEST_PGHOST is not set";
            GTEST_SKIP() << "no PostgreSQL test server (BRISKO_TEST_PGHOST)";
        }
        static int counter = 0;
        const QString stem = QStringLiteral("SETUPTEST_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        request.liveDatabase = stem + "_LIVE";
        request.trainingDatabase = stem + "_TRAIN";
        request.server = SetupTesting::testServer();
        request.user = qEnvironmentVariable("BRISKO_TEST_PGUSER");
        request.password = qEnvironmentVariable("BRISKO_TEST_PGPASSWORD");
        request.maintenanceDatabase = qEnvironmentVariable("BRISKO_TEST_PGDATABASE");
        request.sqlFile = SchemaLoader::findSchemaFile();
        admin.connect(settings(request.maintenanceDatabase));
    }

    void TearDown() override
    {
        if (!admin.isConnected())
            return;
        QStringList made;
        for (const QString &name : {request.liveDatabase, request.trainingDatabase}) {
            for (const QString &found : databases(name))
                made.append(found.section(' ', 0, 0));
        }
        // Names of the test's own, read back from the server. The server's own autovacuum may
        // still be at work in a database just filled, which this login may not end: try again
        // shortly.
        for (const QString &name : made) {
            for (int attempt = 1;; ++attempt) {
                try {
                    admin.execute(QStringLiteral("DROP DATABASE \"%1\" WITH (FORCE)").arg(name));
                    break;
                } catch (const DbError &) {
                    if (attempt == 10)
                        throw;
                    QThread::msleep(300);
                }
            }
        }
    }

    DbConnectionSettings settings(const QString &database) const
    {
        return SetupTesting::testServerDatabase(database);
    }

    SetupOutcome run()
    {
        Setup::TDMDB dm;
        return ServerSetup(dm).run(request);
    }

    // The databases of that name on the server, in any letter case, with their collation.
    QStringList databases(const QString &name)
    {
        DbQuery query(admin, "SELECT datname AS NAME, datcollate AS COLLATE_NAME FROM pg_database"
                             " WHERE lower(datname) = lower(:NAME) ORDER BY datname");
        query.bindValue(":NAME", name);
        query.open();
        QStringList found;
        for (; !query.eof(); query.next())
            found.append(query.text("NAME") + " " + query.text("COLLATE_NAME"));
        return found;
    }

    ServerSetupRequest request;
    DbSession admin;
};

TEST_F(ServerSetupTest, MakesBothDatabasesWithCCollationAndTheSchemasTables)
{
    const SetupOutcome outcome = run();
    EXPECT_TRUE(outcome.isComplete()) << messageText(outcome).toStdString();
    EXPECT_TRUE(outcome.messages().isEmpty());
    for (const QString &name : {request.liveDatabase, request.trainingDatabase}) {
        EXPECT_EQ(databases(name), QStringList{name + " C"});
        SetupTesting::expectSchema(settings(name));
    }
}

TEST_F(ServerSetupTest, ARerunKeepsRows)
{
    ASSERT_TRUE(run().isComplete());
    {
        DbSession live;
        live.connect(settings(request.liveDatabase));
        live.execute("INSERT INTO BRANCHES (ID, NAME) VALUES (4, 'HARBOUR ROW')");
        live.execute("DROP TABLE RECEIPT");
    }
    const SetupOutcome outcome = run();
    EXPECT_TRUE(outcome.isComplete()) << messageText(outcome).toStdString();
    DbSession live;
    live.connect(settings(request.liveDatabase));
    DbQuery branch(live, "SELECT NAME FROM BRANCHES WHERE ID = :ID");
    branch.bindValue(":ID", 4);
    branch.open();
    EXPECT_EQ(branch.text("NAME"), "HARBOUR ROW");
    SetupTesting::expectSchema(settings(request.liveDatabase));
}

TEST_F(ServerSetupTest, AWrongPasswordFailsWithoutShowingItAndMakesNothing)
{
    request.password = "Wrong-Pass-4711";
    const SetupOutcome outcome = run();
    EXPECT_FALSE(outcome.isComplete());
    const QString text = messageText(outcome);
    EXPECT_TRUE(text.startsWith("TDMDB::SrcConnect: ")) << text.toStdString();
    EXPECT_FALSE(text.contains("Wrong-Pass-4711")) << text.toStdString();
    EXPECT_TRUE(databases(request.liveDatabase).isEmpty());
    EXPECT_TRUE(databases(request.trainingDatabase).isEmpty());
}

// A database made by hand with another collation or encoding is not used. SQL_ASCII with the C
// collation keeps any bytes: the collation alone would let it through.
TEST_F(ServerSetupTest, ADatabaseOfAnotherCollationOrEncodingIsReportedAndNotUsed)
{
    struct Case
    {
        const char *encoding;
        const char *collation;
        QString problem;
    };
    const Case cases[] = {
        {"UTF8", "C.UTF-8", "its collation is C.UTF-8, not C; it was not used"},
        {"SQL_ASCII", "C", "its encoding is SQL_ASCII, not UTF8; it was not used"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.encoding);
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(request.liveDatabase));
        admin.execute(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING '%2'"
                                     " LC_COLLATE '%3' LC_CTYPE '%3'")
                          .arg(request.liveDatabase, QLatin1String(c.encoding), QLatin1String(c.collation)));
        const SetupOutcome outcome = run();
        EXPECT_FALSE(outcome.isComplete());
        EXPECT_EQ(messageText(outcome), "Database " + request.liveDatabase + ": " + c.problem);
        DbSession live;
        live.connect(settings(request.liveDatabase));
        EXPECT_TRUE(DbCatalog::tableNames(live).isEmpty());
    }
}

TEST_F(ServerSetupTest, ANameThatDiffersOnlyInLetterCaseIsReportedAndNotUsed)
{
    const QString lower = request.trainingDatabase.toLower();
    admin.execute(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8'"
                                 " LC_COLLATE 'C' LC_CTYPE 'C'")
                      .arg(lower));
    const SetupOutcome outcome = run();
    EXPECT_FALSE(outcome.isComplete());
    EXPECT_EQ(messageText(outcome), "Database " + request.trainingDatabase + ": the server has a database \"" + lower
                                      + "\" whose name differs only in letter case; it was not used");
    EXPECT_EQ(databases(request.trainingDatabase), QStringList{lower + " C"});
}

TEST_F(ServerSetupTest, AMissingSqlFileIsReportedForEachDatabase)
{
    request.sqlFile = "/no/such/schema.sql";
    const SetupOutcome outcome = run();
    EXPECT_FALSE(outcome.isComplete());
    EXPECT_EQ(messageText(outcome), "Database " + request.liveDatabase + ": the SQL file /no/such/schema.sql does not exist\n"
                                      + "Database " + request.trainingDatabase
                                      + ": the SQL file /no/such/schema.sql does not exist");
}

struct RefusedEntry
{
    const char *server;
    const char *user;
    const char *warning;
};

TEST_F(ServerSetupTest, AnEmptyServerOrUserIsRefused)
{
    const RefusedEntry cases[] = {
        {"", "brisko", "Please enter the database server."},
        {"  ", "", "Please enter the database server."},
        {"127.0.0.1", "", "Please enter the database user."},
        {"/srv/brisko", "brisko", "The database server is a host name or address"},
    };
    for (const RefusedEntry &entry : cases) {
        request.server = entry.server;
        request.user = entry.user;
        const SetupOutcome outcome = run();
        ASSERT_EQ(outcome.messages().size(), 1);
        EXPECT_EQ(outcome.messages().first().kind, MessageKind::Warning);
        EXPECT_TRUE(outcome.messages().first().text.startsWith(entry.warning)) << entry.server;
    }
    EXPECT_TRUE(databases(request.liveDatabase).isEmpty());
}

} // namespace
