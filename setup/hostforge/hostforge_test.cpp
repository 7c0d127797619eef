/*
 * Runs the built Hostforge as a separate process and checks its exit code, its output and that no
 * database was made. SetUp copies the program into a temporary folder; a test may then write
 * serversetup.ini beside it, and run starts it and keeps what it left behind. The cases are
 * refusals: a wrong password, no answer file and an answer file with too wide permissions.
 * databaseExists asks the test server itself, so DATARETAIL and DATARETAILTRAIN must not be there
 * beforehand.
 */
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/testing/testdatabase.h"
#include "setup/common/testing/setuptesting.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Hostforge run from a copy with serversetup.ini beside it, against the PostgreSQL test server.
// The program always asks for DATARETAIL and DATARETAILTRAIN, so it is run here only where it
// makes nothing: the setup itself is tested with names of the tests' own.
class HostforgeProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // FAIL and GTEST_SKIP both return from SetUp and keep the test body from running: a
        // required but unconfigured server is a failure, an optional one a skip.
        if (!TestDatabase::postgresConfigured()) {
            if (TestDatabase::postgresRequired())
                FAIL() << "PostgreSQL is required (BRISKO_TEST_REQUIRE_PG=1) but BRISKO_TEST_PGHOST is not set";
            GTEST_SKIP() << "no PostgreSQL test server (BRISKO_TEST_PGHOST)";
        }
        QDir().mkpath(programFolder());
        ASSERT_TRUE(QFile::copy(HOSTFORGE_PATH, programFolder() + "/Hostforge"));
        server = SetupTesting::testServer();
    }

    QString programFolder() const { return folder.filePath("programs"); }

    void writeAnswers(const QString &password, QFileDevice::Permissions permissions)
    {
        QFile file(programFolder() + "/serversetup.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("[server]\r\nhost=%1\r\nuser=%2\r\npassword=%3\r\n[sql]\r\nfile=%4\r\n")
                       .arg(server, qEnvironmentVariable("BRISKO_TEST_PGUSER"), password,
                            QStringLiteral(BRISKO_SCHEMA_FILE))
                       .toUtf8());
        // Closing flushes the text before the program reads it; the permissions decide whether the
        // program accepts the file.
        file.close();
        ASSERT_TRUE(file.setPermissions(permissions));
    }

    void run(const QStringList &arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Offscreen counts as no screen, so no message box waits for a click and holds the process
        // until the timeout below.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(environment);
        process.start(programFolder() + "/Hostforge", arguments);
        ASSERT_TRUE(process.waitForFinished(120000));
        // A crash becomes -1, which is also not 0, so the tests look at the output as well as the
        // exit code.
        exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        output = QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
        processArguments = process.arguments();
    }

    bool databaseExists(const QString &name)
    {
        DbSession admin;
        admin.connect(SetupTesting::testServerDatabase(qEnvironmentVariable("BRISKO_TEST_PGDATABASE")));
        // PostgreSQL folds unquoted names to lower case, so both sides are lowered to find the
        // database in either spelling.
        DbQuery query(admin, "SELECT datname FROM pg_database WHERE lower(datname) = lower(:NAME)");
        query.bindValue(":NAME", name);
        query.open();
        return !query.isEmpty();
    }

    QTemporaryDir folder;
    QString server;
    int exitCode = -1;
    QString output;
    QStringList processArguments;
};

const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

TEST_F(HostforgeProgram, AWrongPasswordEndsNonZeroWithoutShowingItAndMakesNothing)
{
    const QString password = "Wrong-Pass-4711";
    // These permissions are accepted, so the run gets as far as the login. The server has to check
    // passwords for this user, or the run would not stop there.
    writeAnswers(password, ownerOnly);
    run({"-load", "-silent"});
    EXPECT_NE(exitCode, 0);
    EXPECT_TRUE(output.contains("Hostforge: TDMDB::SrcConnect: ")) << output.toStdString();
    EXPECT_FALSE(output.contains(password)) << output.toStdString();
    EXPECT_FALSE(processArguments.join(' ').contains(password));
    EXPECT_FALSE(databaseExists("DATARETAIL"));
    EXPECT_FALSE(databaseExists("DATARETAILTRAIN"));
}

// Without a screen nobody could use the window: the installer waiting for the program hears
// why it ends instead of waiting for ever.
TEST_F(HostforgeProgram, NoAnswerFileEndsNonZeroWithTheReason)
{
    run({"-load", "-silent"});
    EXPECT_NE(exitCode, 0);
    EXPECT_TRUE(output.contains("Hostforge: The answer file " + programFolder()
                                + "/serversetup.ini was not found; nothing was set up.\n"))
        << output.toStdString();
    EXPECT_FALSE(databaseExists("DATARETAIL"));
}

TEST_F(HostforgeProgram, ThePasswordIsNotTakenFromAFileOthersMayRead)
{
    // The right password is used so that a run that ignored the permissions could connect: the
    // group's read right is what has to stop it.
    const QString password = qEnvironmentVariable("BRISKO_TEST_PGPASSWORD");
    writeAnswers(password, ownerOnly | QFileDevice::ReadGroup);
    run({"-load"});
    EXPECT_NE(exitCode, 0);
    EXPECT_TRUE(output.contains("other users may read it")) << output.toStdString();
    EXPECT_FALSE(output.contains(password)) << output.toStdString();
    EXPECT_FALSE(databaseExists("DATARETAIL"));
}

} // namespace
