/*
 * Runs a copy of Storeforge as a process and checks its exit code, its standard error output and
 * the databases it leaves. The fixture makes both database folders and writes a complete answer
 * file, which some tests replace or remove. The first test goes on to open the results with the
 * till's own classes. The others cover the completion message and runs that fail, among them that
 * a failure of one database does not keep the other from being made.
 */
#include "setup/storeforge/storeforgecopy.h"

#include "platform/db/dbcatalog.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "platform/messages/messages.h"
#include "setup/common/testing/setuptesting.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "testsupport/programdata.h"

#include <gtest/gtest.h>

namespace {

using SetupTesting::expectSchema;

// A till in its own PROGRAMDATA: the databases go where POS looks for them.
class StoreforgeProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(copy.isValid());
        // The trailing slash is needed: the database folder names are appended without a
        // separator, here and in the tests.
        tillRoot = programData.filePath("Quorlan/briskopos/");
        QDir().mkpath(tillRoot + "DATARETAIL");
        QDir().mkpath(tillRoot + "DATARETAILTRAIN");
        copy.writeAnswers(QStringLiteral("[database]\r\ndataretail=%1DATARETAIL\r\ndatatrain=%1DATARETAILTRAIN\r\n"
                                         "[sql]\r\nfile=%2\r\n")
                              .arg(tillRoot, SchemaLoader::findSchemaFile())
                              .toUtf8());
    }


    ScopedProgramData programData;
    QString tillRoot;
    StoreforgeCopy copy;
};

TEST_F(StoreforgeProgram, MakesATillsDatabasesThatPosOpens)
{
    ASSERT_TRUE(copy.run({"-load"}));
    EXPECT_EQ(copy.exitCode, 0) << copy.errorOutput.toStdString();
    EXPECT_EQ(copy.errorOutput, "") << "-load alone says nothing on success";
    expectSchema(tillRoot + "DATARETAIL");
    expectSchema(tillRoot + "DATARETAILTRAIN");

    // One pass for each mode. InitSettings comes first because Settings is used right after it;
    // the training mode is set and applied before ConnectLocalDB, so that the connection is made
    // in that mode.
    for (const bool training : {false, true}) {
        ScriptedMessages messages;
        TDMHWS hws;
        ASSERT_TRUE(hws.InitSettings());
        hws.Settings->TillIsTrain = training;
        hws.Settings->ApplyTrainingMode();
        // Built on hws and declared after it, so it is destroyed first.
        Till::TDMDB db(hws);
        db.SetSetup(hws.Settings.get());
        ASSERT_TRUE(db.ConnectLocalDB()) << messages.texts().join('\n').toStdString();
        EXPECT_TRUE(db.RunQuery("SELECT COUNT(*) AS N FROM TRANSACTIONSZREAD", {}, db.DBQueryLocal1));
        EXPECT_EQ(db.DBQueryLocal1.integer("N"), 0);
        EXPECT_TRUE(messages.requests().isEmpty());
    }
}

TEST_F(StoreforgeProgram, CompletionIsSaidOnTheStandardErrorOutputWithASecondArgument)
{
    // Capitals in the first argument still load, and "x" shows that the content of the second does
    // not matter.
    ASSERT_TRUE(copy.run({"-LOAD", "x"}));
    EXPECT_EQ(copy.exitCode, 0);
    EXPECT_EQ(copy.errorOutput, "Storeforge: Database setup complete.\n");
}

TEST_F(StoreforgeProgram, AFailingLiveScriptEndsNonZeroAndStillMakesTheTrainingDatabase)
{
    // The live database exists beforehand, with an index OPENTILL_DATE on a table of its own, so
    // that the live script fails. The inner block ends this session before the program opens the
    // same database.
    DbSession::createEmbeddedDatabase(tillRoot + "DATARETAIL");
    {
        DbSession live;
        live.connect(DbConnectionSettings::embedded(tillRoot + "DATARETAIL"));
        live.execute("CREATE TABLE OLDTABLE (DATE DATE)");
        live.execute("CREATE INDEX OPENTILL_DATE ON OLDTABLE (DATE)");
    }
    ASSERT_TRUE(copy.run({"-load", "x"}));
    EXPECT_NE(copy.exitCode, 0);
    // The answer file gives the live folder without a slash at the end; the setup adds one, and
    // the message shows it.
    EXPECT_TRUE(copy.errorOutput.startsWith("Storeforge: Live database " + tillRoot + "DATARETAIL/: TDMDB::mQuery: "))
        << copy.errorOutput.toStdString();
    EXPECT_FALSE(copy.errorOutput.contains("complete"));
    expectSchema(tillRoot + "DATARETAILTRAIN");
}

TEST_F(StoreforgeProgram, AMissingFolderEndsNonZeroNamingTheDatabase)
{
    QDir(tillRoot + "DATARETAILTRAIN").removeRecursively();
    ASSERT_TRUE(copy.run({"-load"}));
    EXPECT_NE(copy.exitCode, 0);
    // The training folder appears as the answer file gives it, without an added slash, unlike the
    // live one.
    EXPECT_TRUE(copy.errorOutput.contains("Training database " + tillRoot + "DATARETAILTRAIN: TDMDB::GetDatabase: "))
        << copy.errorOutput.toStdString();
    // The missing training folder must not cost the live database.
    expectSchema(tillRoot + "DATARETAIL");
}

// Without a screen nobody could use the window: the installer waiting for the program hears
// why it ends instead of waiting for ever.
TEST_F(StoreforgeProgram, NoAnswerFileOrNoLiveFolderEndsNonZeroWithTheReason)
{
    struct Case
    {
        const char *answers;  // nullptr: no answer file
        QString reason;
    };
    const QString answerFile = copy.programFolder() + "/possetup.ini";
    const Case cases[] = {
        {nullptr, "The answer file " + answerFile + " was not found; nothing was set up."},
        {"[sql]\r\nfile=/opt/schema.sql\r\n",
         "The answer file " + answerFile + " names no live database folder ([database] dataretail); nothing was set up."},
    };
    for (const Case &c : cases) {
        // SetUp has written a complete answer file, so it goes first; the nullptr case then has
        // none.
        QFile::remove(answerFile);
        if (c.answers)
            copy.writeAnswers(c.answers);
        ASSERT_TRUE(copy.run({"-load"})) << "the program did not end";
        EXPECT_NE(copy.exitCode, 0);
        // The whole text is compared, so a second message would fail the test too.
        EXPECT_EQ(copy.errorOutput, "Storeforge: " + c.reason + "\n");
    }
}

TEST_F(StoreforgeProgram, AnAnswerFileWithoutAnSqlFileWarnsAndCloses)
{
    // Replaces the answer file from SetUp. The live folder exists, so the missing SQL file is what
    // has to stop the setup.
    copy.writeAnswers(QStringLiteral("[database]\r\ndataretail=%1DATARETAIL\r\n").arg(tillRoot).toUtf8());
    ASSERT_TRUE(copy.run({"-load"}));
    EXPECT_NE(copy.exitCode, 0);
    EXPECT_EQ(copy.errorOutput, "Storeforge: Please select a SQL file.\n");
    // The refusal must come before the database is created, so not even an empty file may be left.
    EXPECT_FALSE(QFile::exists(DbSession::embeddedDatabaseFile(tillRoot + "DATARETAIL")));
}

} // namespace
