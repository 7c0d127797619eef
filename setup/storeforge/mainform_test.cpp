/*
 * Drives the Storeforge window inside the test process against embedded databases in a temporary
 * folder. Tests either let FormShow work from arguments and possetup.ini, or fill the fields and
 * call ButtonSetupClick. Afterwards they compare the messages and the exit code with what is on
 * the disk, which liveMade looks up.
 */
#include "setup/storeforge/mainform.h"

#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "platform/messages/messages.h"
#include "setup/common/dmdb.h"
#include "setup/common/setupanswers.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The window with its answer file in a folder of the test's own.
class StoreforgeWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dm.SetProgramFolder(folder.path());
        live = folder.filePath("DATARETAIL");
        // The live folder has to exist before a run, as the setup puts its database file into it.
        QDir().mkpath(live);
    }

    void writeAnswers(const QString &text)
    {
        QFile file(folder.filePath("possetup.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The QFile destructor closes and flushes the file on return, before a form reads it.
        file.write(text.toUtf8());
    }

    // Asks the disk and not the form, so a run that reports success without making a database is
    // noticed.
    bool liveMade() const { return QFile::exists(DbSession::embeddedDatabaseFile(live)); }

    QTemporaryDir folder;
    QString live;
    Setup::TDMDB dm;
    ScriptedMessages messages;
};

TEST_F(StoreforgeWindow, StartsWithTheTemporaryFolderOnly)
{
    TMainForm form({}, dm);
    EXPECT_EQ(form.windowTitle(), "Database Setup");
    EXPECT_EQ(form.size(), QSize(385, 240));
    EXPECT_EQ(form.EditDBDir->text(), "");
    EXPECT_EQ(form.EditDBTrainDir->text(), "");
    EXPECT_EQ(form.EditSQLFile->text(), "");
    EXPECT_EQ(form.EditTempDir->text(), Setup::TDMDB::GetTempFolder());
    EXPECT_TRUE(form.EditTempDir->text().endsWith("/dbsetup/"));
    // No file is read and the live folder stays empty, so FormShow neither starts the setup nor
    // closes the window.
    form.FormShow();
    EXPECT_TRUE(messages.requests().isEmpty()) << "without -load nothing runs";
    EXPECT_EQ(form.exitCode(), 1);
}

struct StartCase
{
    QStringList arguments;
    const char *answers;  // %1: the live folder, %2: the schema file; nullptr: no answer file
    bool setupRuns;
    QStringList texts;  // the messages shown
};

// "-load" counts whatever its case and surrounding blanks, but "load" without the dash does not. A
// second argument asks for the completion message, so "-load -silent" shows it here. An answer
// file with a live folder but no SQL file gets as far as the setup, which warns and makes nothing.
TEST_F(StoreforgeWindow, TheCommandLineAndAnswerFileDecideWhatRuns)
{
    const StartCase cases[] = {
        {{"-load"}, "[database]\r\ndataretail=%1\r\n[sql]\r\nfile=%2\r\n", true, {}},
        {{" -LoAd "}, "[database]\r\ndataretail=%1\r\n[sql]\r\nfile=%2\r\n", true, {}},
        {{"-load", "-silent"}, "[database]\r\ndataretail=%1\r\n[sql]\r\nfile=%2\r\n", true, {"Database setup complete."}},
        {{"load"}, "[database]\r\ndataretail=%1\r\n[sql]\r\nfile=%2\r\n", false, {}},
        // Tests have no screen: nobody could use the window, so the run says why it ends.
        {{"-load"}, "[sql]\r\nfile=%2\r\n", false, {SetupAnswers::noLiveFolderText(dm.ProgramFolder())}},
        {{"-load"}, nullptr, false, {SetupAnswers::missingFileText(dm.ProgramFolder(), "possetup.ini")}},
        {{}, nullptr, false, {}},
        {{"-load"}, "[database]\r\ndataretail=%1\r\n", false, {"Please select a SQL file."}},
    };
    for (const StartCase &entry : cases) {
        // Each case starts with an empty live folder and no answer file, so what the case before
        // left cannot decide the result.
        QDir(live).removeRecursively();
        QDir().mkpath(live);
        messages.clear();
        QFile::remove(folder.filePath("possetup.ini"));
        if (entry.answers)
            writeAnswers(QString(entry.answers).arg(live, SchemaLoader::findSchemaFile()));
        TMainForm form(entry.arguments, dm);
        form.FormShow();
        const std::string what = entry.arguments.join(' ').toStdString() + " / " + (entry.answers ? entry.answers : "no answer file");
        EXPECT_EQ(liveMade(), entry.setupRuns) << what;
        EXPECT_EQ(form.exitCode(), entry.setupRuns ? 0 : 1) << what;
        EXPECT_EQ(messages.texts(), entry.texts) << what;
        for (const MessageRequest &message : messages.requests())
            EXPECT_EQ(message.caption, "Database Setup") << what;
    }
}

TEST_F(StoreforgeWindow, TheFoldersGetATrailingSlashAndTheTrainingFolderIsNotChecked)
{
    // Two arguments of any content make ButtonSetupClick show the completion message. Neither is
    // -load, and FormShow is not called here.
    TMainForm form({"a", "b"}, dm);
    form.EditDBDir->setText(live);
    form.EditTempDir->setText(folder.filePath("temp"));
    form.EditSQLFile->setText(SchemaLoader::findSchemaFile());
    // The training field is still empty: that leaves the training database out and counts as
    // complete.
    form.ButtonSetupClick();
    EXPECT_EQ(form.EditDBDir->text(), live + "/");
    EXPECT_EQ(form.EditTempDir->text(), folder.filePath("temp/"));
    EXPECT_EQ(messages.texts(), QStringList{"Database setup complete."});
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests().first().kind, MessageKind::Information);
    EXPECT_EQ(messages.requests().first().caption, "Database Setup");
    EXPECT_EQ(form.exitCode(), 0);
}

TEST_F(StoreforgeWindow, AFailureIsShownAsAnErrorAndTheExitCodeSaysSo)
{
    TMainForm form({"a", "b"}, dm);
    form.EditDBDir->setText(live);
    // A training folder that is named but does not exist is an error, unlike an empty field.
    form.EditDBTrainDir->setText(folder.filePath("NOSUCH"));
    form.EditSQLFile->setText(SchemaLoader::findSchemaFile());
    form.ButtonSetupClick();
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests().first().kind, MessageKind::Error);
    EXPECT_TRUE(messages.requests().first().text.startsWith("Training database " + folder.filePath("NOSUCH")));
    EXPECT_EQ(form.exitCode(), 1);
    // The live database is made although the training one fails, so the second press below meets a
    // live database that already exists and must still complete.
    EXPECT_TRUE(liveMade());

    // Put right and pressed again in the same window: complete.
    messages.clear();
    // An empty field asks for no training database, so nothing is left to fail and the exit code
    // goes from 1 to 0.
    form.EditDBTrainDir->clear();
    form.ButtonSetupClick();
    EXPECT_EQ(messages.texts(), QStringList{"Database setup complete."});
    EXPECT_EQ(form.exitCode(), 0);
}

} // namespace
