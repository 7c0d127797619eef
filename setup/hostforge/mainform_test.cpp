/*
 * Drives the Hostforge window inside the test process and checks its fields, the messages it shows
 * and its exit code. Tests either call FormShow with chosen arguments, after writing an answer
 * file where one is wanted, or fill the fields and call ButtonSetupClick directly. The
 * ScriptedMessages member records the messages, so a test can count them and look at text, kind
 * and caption. No case completes a setup, so the exit code is 1 wherever it is checked.
 */
#include "setup/hostforge/mainform.h"

#include "platform/db/schemaloader.h"
#include "platform/messages/messages.h"
#include "setup/common/dmdb.h"
#include "setup/common/setupanswers.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The window with its answer file in a folder of the test's own. Nothing here reaches a
// database server: port 1 of this machine refuses every connection.
class HostforgeWindow : public ::testing::Test
{
protected:
    // The form looks for serversetup.ini in the program folder, so pointing that at the temporary
    // folder keeps other answer files out of the tests.
    void SetUp() override { dm.SetProgramFolder(folder.path()); }

    void writeAnswers(const QByteArray &text, QFileDevice::Permissions permissions)
    {
        QFile file(folder.filePath("serversetup.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        // Closed first so that the form reads the whole text, then given the permissions under
        // test.
        file.close();
        ASSERT_TRUE(file.setPermissions(permissions));
    }

    QTemporaryDir folder;
    Setup::TDMDB dm;
    ScriptedMessages messages;
};

const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

TEST_F(HostforgeWindow, StartsWithTheDefaultServerAndLoginAndTheSchemaBesideThePrograms)
{
    TMainForm form({}, dm);
    EXPECT_EQ(form.windowTitle(), "Database Server Setup");
    EXPECT_EQ(form.size(), QSize(385, 201));
    EXPECT_EQ(form.EditServer->text(), "127.0.0.1");
    EXPECT_EQ(form.EditUser->text(), "postgres");
    EXPECT_EQ(form.EditPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.SQLFileName, SchemaLoader::findSchemaFile());
    EXPECT_TRUE(form.ShowCompletion);
    // With no arguments FormShow reads no file and does not close the window; the exit code stays
    // 1 because no setup has completed.
    form.FormShow();
    EXPECT_TRUE(messages.requests().isEmpty()) << "without -load nothing runs";
    EXPECT_EQ(form.exitCode(), 1);
}

struct RefusedEntry
{
    const char *server;
    const char *user;
    const char *warning;
};

TEST_F(HostforgeWindow, AnEmptyServerOrUserIsRefused)
{
    // Each case leaves the other field filled, so the warning can come from one field alone. The
    // user " " counts as empty because ButtonSetupClick trims it.
    const RefusedEntry cases[] = {
        {"", "postgres", "Please enter the database server."},
        {"127.0.0.1", " ", "Please enter the database user."},
    };
    for (const RefusedEntry &entry : cases) {
        messages.clear();
        TMainForm form({}, dm);
        form.EditServer->setText(entry.server);
        form.EditUser->setText(entry.user);
        form.ButtonSetupClick();
        EXPECT_EQ(messages.texts(), QStringList{entry.warning});
        EXPECT_EQ(messages.requests().first().kind, MessageKind::Warning);
        EXPECT_EQ(form.exitCode(), 1);
    }
}

// Arguments and what FormShow should make of them: loads means the answer file's values reach the
// fields, showCompletion is the flag afterwards.
struct StartCase
{
    QStringList arguments;
    bool loads;
    bool showCompletion;
};

// Position matters, while case and surrounding blanks do not. " -LOAD " with "-Silent " loads and
// is silent; "-silent" before "-load" does neither, as both stand in the wrong place; "setup" with
// "-silent" turns off the completion message without loading.
TEST_F(HostforgeWindow, LoadCountsFirstAndSilentSecond)
{
    writeAnswers("[server]\r\nhost=127.0.0.1:1\r\nuser=admin\r\npassword=Pw-31337\r\n[sql]\r\nfile=/opt/schema.sql\r\n",
                 ownerOnly);
    const StartCase cases[] = {
        {{"-load"}, true, true},
        {{" -LOAD ", "-Silent "}, true, false},
        {{"-silent"}, false, true},
        {{"-silent", "-load"}, false, true},
        {{"setup", "-silent"}, false, false},
    };
    for (const StartCase &entry : cases) {
        messages.clear();
        TMainForm form(entry.arguments, dm);
        form.FormShow();
        const std::string what = entry.arguments.join(' ').toStdString();
        // The answer file says admin and the default is postgres, so the user field shows whether
        // the file was read.
        EXPECT_EQ(form.EditUser->text(), entry.loads ? "admin" : "postgres") << what;
        EXPECT_EQ(form.ShowCompletion, entry.showCompletion) << what;
        // The run from the answer file fails to connect and says so, without the password.
        EXPECT_EQ(messages.requests().size(), entry.loads ? 1 : 0) << what;
        for (const MessageRequest &message : messages.requests()) {
            EXPECT_TRUE(message.text.startsWith("TDMDB::SrcConnect: ")) << message.text.toStdString();
            EXPECT_FALSE(message.text.contains("Pw-31337"));
            EXPECT_EQ(message.kind, MessageKind::Error);
        }
        // 1 in all cases: either nothing ran or the connection to port 1 failed.
        EXPECT_EQ(form.exitCode(), 1);
    }
}

// Tests have no screen: with -load and no answer file nobody could use the window, so the run
// says why it ends (an installer waiting for it would otherwise wait for ever).
TEST_F(HostforgeWindow, LoadWithoutAnAnswerFileEndsWithTheReasonWithoutAScreen)
{
    // The first two lists must end with one error. The empty one shows that a missing answer file
    // is not reported unless -load asked for it.
    for (const QStringList &arguments : {QStringList{"-load"}, QStringList{"-load", "-silent"}, QStringList{}}) {
        messages.clear();
        TMainForm form(arguments, dm);
        form.FormShow();
        const std::string what = arguments.join(' ').toStdString();
        if (arguments.isEmpty()) {
            EXPECT_TRUE(messages.requests().isEmpty()) << what;
        } else {
            ASSERT_EQ(messages.requests().size(), 1) << what;
            EXPECT_EQ(messages.texts().first(), SetupAnswers::missingFileText(dm.ProgramFolder(), "serversetup.ini"));
            EXPECT_EQ(messages.requests().first().kind, MessageKind::Error);
            EXPECT_EQ(messages.requests().first().caption, "Database Server Setup");
        }
        EXPECT_EQ(form.exitCode(), 1) << what;
    }
}

TEST_F(HostforgeWindow, AnAnswerFileOthersMayReadIsRefusedWhenItHoldsThePassword)
{
    // The file holds a password and others may read it; the two together get it refused.
    writeAnswers("[server]\r\nhost=127.0.0.1:1\r\nuser=admin\r\npassword=Pw-31337\r\n", ownerOnly | QFileDevice::ReadOther);
    TMainForm form({"-load"}, dm);
    form.FormShow();
    // One message, the refusal itself: FormShow must see that the file exists and close without
    // also saying that it was not found.
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_TRUE(messages.texts().first().contains("other users may read it"));
    EXPECT_FALSE(messages.texts().first().contains("Pw-31337"));
    EXPECT_EQ(form.EditUser->text(), "postgres") << "nothing taken from the refused file";
    EXPECT_EQ(form.exitCode(), 1);
}

TEST_F(HostforgeWindow, AFolderIsNoServer)
{
    TMainForm form({}, dm);
    // The path is not empty, so it passes the check for a missing server and is refused for its
    // form, with a message of its own instead of a connection error.
    form.EditServer->setText("/srv/brisko");
    form.ButtonSetupClick();
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_TRUE(messages.texts().first().startsWith("The database server is a host name or address"));
}

} // namespace
