#include "platform/db/testing/databasetest.h"
#include "platform/db/testing/testdatabase.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Sets or removes one environment variable for the object's life.
class ScopedVariable
{
public:
    ScopedVariable(const char *name, const char *value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_previous(qgetenv(name))
    {
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_previous);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_previous;
};

struct ServerCase {
    const char *host;  // BRISKO_TEST_PGHOST, nullptr: not set
    DbBackend backend;
    bool runs;
};

class TestDatabaseBackends : public ::testing::TestWithParam<ServerCase> {};

TEST_P(TestDatabaseBackends, ListsBothAndSaysWhyOneCannotRun)
{
    const ServerCase &c = GetParam();
    ScopedVariable host("BRISKO_TEST_PGHOST", c.host);

    EXPECT_EQ(TestDatabase::listedBackends(),
              (std::vector<DbBackend>{DbBackend::SQLite, DbBackend::PostgreSQL}));
    const QString reason = TestDatabase::unavailableReason(c.backend);
    EXPECT_EQ(reason.isEmpty(), c.runs);
    if (!c.runs) {
        EXPECT_TRUE(reason.contains(QStringLiteral("BRISKO_TEST_PGHOST"))) << reason.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TestDatabaseBackends,
                         ::testing::Values(ServerCase{nullptr, DbBackend::SQLite, true},
                                           ServerCase{"", DbBackend::SQLite, true},
                                           ServerCase{nullptr, DbBackend::PostgreSQL, false},
                                           ServerCase{"", DbBackend::PostgreSQL, false},
                                           ServerCase{"127.0.0.1", DbBackend::SQLite, true},
                                           ServerCase{"127.0.0.1", DbBackend::PostgreSQL, true}),
                         [](const ::testing::TestParamInfo<ServerCase> &info) {
                             const char *host = !info.param.host ? "NoHost" : *info.param.host ? "Host" : "EmptyHost";
                             return host + TestDatabase::backendName(info.param.backend).toStdString();
                         });

// A database test as every folder writes one; its PostgreSQL case is run below in a process
// of its own without the test server's settings.
class ListedOnEveryBackend : public DatabaseTest {};

TEST_P(ListedOnEveryBackend, Connects)
{
    EXPECT_TRUE(session().isConnected());
}

INSTANTIATE_DATABASE_TEST(ListedOnEveryBackend);

struct RunResult {
    int exitCode;
    QString output;
};

RunResult runPostgresCaseWithoutServer(bool required)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("BRISKO_TEST_PGHOST"));
    if (required)
        environment.insert(QStringLiteral("BRISKO_TEST_REQUIRE_PG"), QStringLiteral("1"));
    else
        environment.remove(QStringLiteral("BRISKO_TEST_REQUIRE_PG"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=ListedOnEveryBackend.Connects/PostgreSQL")});
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromLocal8Bit(process.readAll())};
}

TEST(DatabaseTestWithoutServer, SkipsThePostgresCaseWithItsReason)
{
    const RunResult run = runPostgresCaseWithoutServer(false);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  SKIPPED ] ListedOnEveryBackend.Connects/PostgreSQL")))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("BRISKO_TEST_PGHOST is not set")))
        << run.output.toStdString();
}

TEST(DatabaseTestWithoutServer, FailsThePostgresCaseWhenRequired)
{
    const RunResult run = runPostgresCaseWithoutServer(true);
    EXPECT_NE(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("[  FAILED  ] ListedOnEveryBackend.Connects/PostgreSQL")))
        << run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("BRISKO_TEST_REQUIRE_PG=1"))) << run.output.toStdString();
}

}  // namespace
