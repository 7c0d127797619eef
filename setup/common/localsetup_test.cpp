#include "setup/common/localsetup.h"

#include "platform/db/dbcatalog.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "setup/common/dmdb.h"
#include "setup/common/testing/setuptesting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using SetupTesting::expectSchema;
using SetupTesting::messageText;

class LocalSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath("till/DATARETAIL");
        QDir(root.path()).mkpath("till/DATARETAILTRAIN");
        request.liveFolder = root.filePath("till/DATARETAIL");
        request.trainingFolder = root.filePath("till/DATARETAILTRAIN/");
        request.temporaryFolder = root.filePath("temp");
        request.sqlFile = SchemaLoader::findSchemaFile();
    }

    SetupOutcome run()
    {
        Setup::TDMDB dm;
        return LocalSetup(dm).run(request);
    }

    static bool hasDatabase(const QString &folder)
    {
        return QFile::exists(DbSession::embeddedDatabaseFile(folder));
    }

    QTemporaryDir root;
    LocalSetupRequest request;
};

TEST_F(LocalSetupTest, MakesTheLiveAndTrainingDatabasesInTheirFolders)
{
    const SetupOutcome outcome = run();
    EXPECT_TRUE(outcome.isComplete()) << messageText(outcome).toStdString();
    EXPECT_TRUE(outcome.messages().isEmpty());
    EXPECT_EQ(request.liveFolder, root.filePath("till/DATARETAIL/"));
    EXPECT_EQ(request.temporaryFolder, root.filePath("temp/"));
    EXPECT_TRUE(QDir(root.filePath("temp")).exists()) << "the temporary folder is made";
    expectSchema(request.liveFolder);
    expectSchema(request.trainingFolder);
}

// The databases hold the staff's passwords and card numbers: after a set-up only the account
// that runs the till may read them, their journal files included, however the machine's
// default rights are set, and also when an older database readable by all is set up again.
TEST_F(LocalSetupTest, TheDatabasesAreReadableByTheirOwnerOnly)
{
    const mode_t before = ::umask(022);
    ASSERT_TRUE(QDir().mkpath(request.liveFolder));
    QFile old(DbSession::embeddedDatabaseFile(request.liveFolder));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    ASSERT_TRUE(old.setPermissions(old.permissions() | QFileDevice::ReadOther | QFileDevice::ReadGroup));
    const SetupOutcome outcome = run();
    ::umask(before);
    EXPECT_TRUE(outcome.isComplete()) << messageText(outcome).toStdString();
    for (const QString &folder : {request.liveFolder, request.trainingFolder}) {
        const QDir files(folder);
        const QStringList names = files.entryList(QDir::Files | QDir::Hidden);
        EXPECT_TRUE(names.contains("database.sqlite")) << folder.toStdString();
        for (const QString &name : names) {
            const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::ReadOther
                                                    | QFileDevice::WriteGroup | QFileDevice::WriteOther;
            EXPECT_EQ(QFileInfo(files.filePath(name)).permissions() & others, QFileDevice::Permissions())
                << files.filePath(name).toStdString();
        }
    }
}

struct MissingEntry
{
    const char *what;
    void (*clear)(LocalSetupRequest &);
    const char *warning;
};

TEST_F(LocalSetupTest, EachMissingEntryIsAskedForInTurnAndNothingIsMade)
{
    const MissingEntry cases[] = {
        {"live folder", [](LocalSetupRequest &r) { r.liveFolder.clear(); }, "Please select a live database directory."},
        {"everything",
         [](LocalSetupRequest &r) {
             r.liveFolder.clear();
             r.temporaryFolder.clear();
             r.sqlFile.clear();
         },
         "Please select a live database directory."},
        {"temporary folder", [](LocalSetupRequest &r) { r.temporaryFolder.clear(); },
         "Please select a temporary directory."},
        {"temporary folder and SQL file",
         [](LocalSetupRequest &r) {
             r.temporaryFolder.clear();
             r.sqlFile.clear();
         },
         "Please select a temporary directory."},
        {"SQL file", [](LocalSetupRequest &r) { r.sqlFile.clear(); }, "Please select a SQL file."},
    };
    const LocalSetupRequest full = request;
    for (const MissingEntry &entry : cases) {
        request = full;
        entry.clear(request);
        const SetupOutcome outcome = run();
        EXPECT_FALSE(outcome.isComplete()) << entry.what;
        ASSERT_EQ(outcome.messages().size(), 1) << entry.what;
        EXPECT_EQ(outcome.messages().first().kind, MessageKind::Warning);
        EXPECT_EQ(outcome.messages().first().text, entry.warning) << entry.what;
        EXPECT_FALSE(hasDatabase(full.liveFolder)) << entry.what;
    }
}

TEST_F(LocalSetupTest, ATemporaryFolderThatCannotBeMadeStopsTheSetup)
{
    QFile blocker(root.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    request.temporaryFolder = root.filePath("file/temp");
    const SetupOutcome outcome = run();
    EXPECT_FALSE(outcome.isComplete());
    ASSERT_EQ(outcome.messages().size(), 1);
    EXPECT_EQ(outcome.messages().first().kind, MessageKind::Error);
    EXPECT_TRUE(outcome.messages().first().text.startsWith("TDMDB::SrcConnect: "));
    EXPECT_FALSE(hasDatabase(request.liveFolder));
}

TEST_F(LocalSetupTest, AFailingScriptOnTheLiveFolderStillMakesTheTrainingDatabase)
{
    // An index of the schema's name on another table makes the live script fail half-way.
    DbSession::createEmbeddedDatabase(request.liveFolder);
    {
        DbSession live;
        live.connect(DbConnectionSettings::embedded(request.liveFolder));
        live.execute("CREATE TABLE OLDTABLE (DATE DATE)");
        live.execute("CREATE INDEX OPENTILL_DATE ON OLDTABLE (DATE)");
    }
    const SetupOutcome outcome = run();
    EXPECT_FALSE(outcome.isComplete());
    const QString text = messageText(outcome);
    EXPECT_TRUE(text.startsWith("Live database " + request.liveFolder + ": TDMDB::mQuery: ")) << text.toStdString();
    EXPECT_FALSE(text.contains("Training database"));

    DbSession live;
    live.connect(DbConnectionSettings::embedded(request.liveFolder));
    EXPECT_EQ(DbCatalog::tableNames(live), QStringList{"OLDTABLE"}) << "no half database";
    expectSchema(request.trainingFolder);
}

TEST_F(LocalSetupTest, AMissingFolderIsReportedAndNotMade)
{
    request.trainingFolder = root.filePath("till/NOSUCHFOLDER/");
    const SetupOutcome outcome = run();
    EXPECT_FALSE(outcome.isComplete());
    EXPECT_EQ(messageText(outcome), "Training database " + request.trainingFolder
                                      + ": TDMDB::GetDatabase: The database folder does not exist: "
                                      + request.trainingFolder);
    EXPECT_FALSE(QDir(request.trainingFolder).exists());
    expectSchema(request.liveFolder);
}

TEST_F(LocalSetupTest, AMissingSqlFileIsReportedForEachDatabase)
{
    request.sqlFile = root.filePath("nosuch.sql");
    const SetupOutcome outcome = run();
    EXPECT_FALSE(outcome.isComplete());
    const QString missing = ": the SQL file " + request.sqlFile + " does not exist";
    EXPECT_EQ(messageText(outcome), "Live database " + request.liveFolder + missing + "\nTraining database "
                                      + request.trainingFolder + missing);
    EXPECT_FALSE(hasDatabase(request.liveFolder));
}

TEST_F(LocalSetupTest, AnEmptyTrainingFolderSetsUpTheLiveDatabaseOnly)
{
    request.trainingFolder.clear();
    const SetupOutcome outcome = run();
    EXPECT_TRUE(outcome.isComplete()) << messageText(outcome).toStdString();
    expectSchema(request.liveFolder);
    EXPECT_FALSE(hasDatabase(root.filePath("till/DATARETAILTRAIN")));
}

TEST_F(LocalSetupTest, ARerunKeepsRowsAndReportsATableThatDiffers)
{
    ASSERT_TRUE(run().isComplete());
    {
        DbSession live;
        live.connect(DbConnectionSettings::embedded(request.liveFolder));
        live.execute("INSERT INTO STAFF (ID, USERNAME) VALUES (5, 'ANNA')");
        live.execute("DROP TABLE RECEIPT");
        DbSession training;
        training.connect(DbConnectionSettings::embedded(request.trainingFolder));
        training.execute("DROP TABLE COMPANY");
        training.execute("CREATE TABLE COMPANY (ID INTEGER PRIMARY KEY, NAME VARCHAR(10))");
    }
    const SetupOutcome outcome = run();
    EXPECT_FALSE(outcome.isComplete());
    EXPECT_EQ(messageText(outcome), "Training database " + request.trainingFolder
                                      + ": table COMPANY: column 2 is NAME, the schema file has COMPANY_NAME;"
                                        " it was left as it is");

    DbSession live;
    live.connect(DbConnectionSettings::embedded(request.liveFolder));
    DbQuery staff(live, "SELECT USERNAME FROM STAFF WHERE ID = :ID");
    staff.bindValue(":ID", 5);
    staff.open();
    EXPECT_EQ(staff.text("USERNAME"), "ANNA");
    EXPECT_TRUE(DbCatalog::tableExists(live, "RECEIPT")) << "the missing table is made again";
    DbSession training;
    training.connect(DbConnectionSettings::embedded(request.trainingFolder));
    EXPECT_EQ(DbCatalog::tableInfo(training, "COMPANY").columnNames(), QStringList({"ID", "NAME"}));
}

} // namespace
