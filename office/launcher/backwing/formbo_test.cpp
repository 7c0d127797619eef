#include "office/launcher/backwing/formbo.h"

#include "office/framework/dmdb.h"
#include "office/framework/programlauncher.h"
#include "office/framework/testing/privateappdata.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/databasetest.h"
#include "platform/files/inifile.h"
#include "platform/files/paths.h"
#include "platform/messages/messages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>

namespace {

using How = ScriptedLauncher::How;

// The data module of a test: connects to the test's database (test databases cannot be called
// DATARETAIL), and can be pointed elsewhere to lose the connection.
class TestDMDB : public Office::TDMDB
{
public:
    explicit TestDMDB(const DbConnectionSettings &database)
        : Office::TDMDB(Office::TDMDB::BriskoBackOffice), m_database(database)
    {
        SetProgramFile(Paths::programsFolder() + QStringLiteral("/Backwing"));
    }
    DbConnectionSettings RemoteConnectionSettings() const override { return m_database; }
    void setDatabase(const DbConnectionSettings &database) { m_database = database; }

private:
    DbConnectionSettings m_database;
};

DbConnectionSettings nowhere()
{
    return DbConnectionSettings::embedded(QDir::temp().filePath(QStringLiteral("no-such-back-office")));
}

// Every program of the menu but the two optional ones, and the outside programs Backwing starts.
const QStringList programsPresent = {"Parameters", "Bannerline", "Staff",     "Security",   "Itembook", "Tagsmith",
                                     "Layoutbench", "Costdial",  "Insightdeck", "Querypad", "Buyline",  "Intakebay",
                                     "Sendback",   "Shrinkbook", "Transfers", "Countround", "Harvester", "Helpdesk",
                                     "Loadbay",    "Billsheet",  "Officeprep", "Backwing"};

class Backwing : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        SchemaLoader(QStringLiteral(BACKWING_DEMO_FILE)).createTables(session());
        // A clerk with the back office and reports but no ordering; a user with letters in
        // the password.
        addStaff(10, "REPS", "5555", "CLERK");
        addRight("CLERK", "Back Office Access");
        addRight("CLERK", "Reports");
        addStaff(11, "LEE", "SECRET", "MANAGER");
        appData.writeSettings("[Database]\r\nDBHost=backoffice.example\r\nDBUser=office\r\nDBPassword=s3cret\r\n"
                              "[Local]\r\nLOBranchID=1\r\nLOUseTrain=0\r\n");
    }

    void TearDown() override
    {
        form.reset();
        dm.reset();
        SchemaDatabaseTest::TearDown();
    }

    void addStaff(int id, const char *userName, const char *password, const char *level)
    {
        DbQuery insert(session(), QStringLiteral("INSERT INTO STAFF (ID, USERNAME, PASSWORD, SECURITY_LEVEL) "
                                                 "VALUES (:ID, :USERNAME, :PASSWORD, :LEVEL)"));
        insert.bindValue(QStringLiteral("ID"), id);
        insert.bindValue(QStringLiteral("USERNAME"), QString::fromLatin1(userName));
        insert.bindValue(QStringLiteral("PASSWORD"), QString::fromLatin1(password));
        insert.bindValue(QStringLiteral("LEVEL"), QString::fromLatin1(level));
        insert.exec();
    }

    void addRight(const char *level, const char *function)
    {
        DbQuery insert(session(), QStringLiteral("INSERT INTO SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION) "
                                                 "VALUES (:LEVEL, :FUNCTION)"));
        insert.bindValue(QStringLiteral("LEVEL"), QString::fromLatin1(level));
        insert.bindValue(QStringLiteral("FUNCTION"), QString::fromLatin1(function));
        insert.exec();
    }

    // Backwing starting up, as its main() does, and showing its window.
    void start(const DbConnectionSettings &database)
    {
        dm = std::make_unique<TestDMDB>(database);
        form = std::make_unique<TFormBO>();
        if (form->Terminated())
            return;
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    void start() { start(settings()); }

    void typeLogin(const QString &user, const QString &password)
    {
        form->EditLoginUser->setFocus();
        QTest::keyClicks(form->EditLoginUser, user);
        form->EditLoginPass->setFocus();
        QTest::keyClicks(form->EditLoginPass, password);
    }

    void login(const QString &user, const QString &password)
    {
        typeLogin(user, password);
        QTest::mouseClick(form->BitBtnLoginOK, Qt::LeftButton);
    }

    QString userFile() const { return appData.dataFolder() + QStringLiteral("user.txt"); }
    QByteArray userFileBytes() const
    {
        QFile file(userFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool onLoginPage() const { return form->PageControlTop->currentWidget() == form->TabSheetLogin; }
    bool onMenuPage() const { return form->PageControlTop->currentWidget() == form->TabSheetMainMenu; }

    void clickProgramButton(const QString &name)
    {
        const BackwingMenu::Button *entry = BackwingMenu::find(name);
        ASSERT_NE(entry, nullptr) << name.toStdString();
        const char *groups[] = {"ButtonParameters", "ButtonProducts", "ButtonReports", "ButtonStock", "ButtonTools"};
        form->Button(QLatin1String(groups[int(entry->page)]))->click();
        ASSERT_EQ(form->ShownGroupPage(), form->GroupPages.value(entry->page));
        form->Button(name)->click();
    }

    PrivateAppData appData;
    ScriptedMessages messages;
    ScriptedLauncher launcher{programsPresent};
    std::unique_ptr<TestDMDB> dm;
    std::unique_ptr<TFormBO> form;
};

} // namespace

TEST_P(Backwing, LoginPageShowsTheServerAndTheCompany)
{
    start();
    ASSERT_FALSE(form->Terminated()) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_TRUE(onLoginPage());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vextor Back Office"));
    EXPECT_EQ(form->PanelTop->text(), QStringLiteral("Login"));
    EXPECT_EQ(form->LabelServer->text(), QStringLiteral("backoffice.example\nDATARETAIL"));
    EXPECT_EQ(form->LabelCompanyName->text(), QStringLiteral("Company Name:\t\tMARRAWAY CLOTHING LTD"));
    EXPECT_EQ(form->LabelCompanyNo->text(), QStringLiteral("Company No:\t\t07654321"));
    EXPECT_EQ(form->LabelCompanyVATNo->text(), QStringLiteral("Company VAT No:\tGB 999 0001 01"));
    EXPECT_TRUE(form->LabelVersion->text().startsWith(QStringLiteral("Vextor   Version ")));
    EXPECT_TRUE(form->LabelTrainingMode->isHidden());
    EXPECT_FALSE(form->Button(QStringLiteral("ButtonToolsTrain"))->isHidden());
    EXPECT_TRUE(form->Button(QStringLiteral("ButtonParamPaper"))->isHidden()) << "no Voucherdesk in the programs' folder";
    EXPECT_TRUE(form->Button(QStringLiteral("ButtonProdPromo"))->isHidden()) << "no Promotions in the programs' folder";
    EXPECT_TRUE(dm->SecurityLevel.isEmpty());
    EXPECT_TRUE(launcher.starts().isEmpty());
}

TEST_P(Backwing, OptionalButtonsShowWhenTheirProgramsArePresent)
{
    ScriptedLauncher withOptional(programsPresent + QStringList{"Voucherdesk", "Promotions"});
    start();
    EXPECT_FALSE(form->Button(QStringLiteral("ButtonParamPaper"))->isHidden());
    EXPECT_FALSE(form->Button(QStringLiteral("ButtonProdPromo"))->isHidden());
}

TEST_P(Backwing, CompanyWithoutANameShowsEmpty)
{
    execute(QStringLiteral("UPDATE COMPANY SET COMPANY_NAME = NULL"));
    start();
    EXPECT_EQ(form->LabelCompanyName->text(), QStringLiteral("Company Name:\t\t(empty)"));
}

TEST_P(Backwing, ManagerLogsInToTheMenuAndUserFileNamesHim)
{
    start();
    login(QStringLiteral("anna"), QStringLiteral("1111"));
    EXPECT_TRUE(messages.requests().isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(onMenuPage());
    EXPECT_EQ(form->PanelTop->text(), QStringLiteral("Main Menu"));
    EXPECT_EQ(form->ShownGroupPage(), nullptr);
    EXPECT_EQ(form->LabelSecurity->text(), QStringLiteral("MANAGER"));
    EXPECT_EQ(form->LoginStaffID, QStringLiteral("1"));
    EXPECT_EQ(form->LoginUserName, QStringLiteral("ANNA"));
    EXPECT_EQ(userFileBytes(), QByteArray("ANNA\r\n1\r\n"));
    EXPECT_EQ(QFile::permissions(userFile()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

TEST_P(Backwing, PasswordTypedInLowerCaseIsSentInUpperCase)
{
    start();
    login(QStringLiteral("lee"), QStringLiteral("secret"));
    EXPECT_TRUE(onMenuPage()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(form->EditLoginPass->echoMode(), QLineEdit::Password);
}

TEST_P(Backwing, TwoStaffRowsWithTheSameLoginTakeTheFirst)
{
    addStaff(12, "ANNA", "1111", "CASHIER");
    start();
    login(QStringLiteral("ANNA"), QStringLiteral("1111"));
    EXPECT_EQ(userFileBytes(), QByteArray("ANNA\r\n1\r\n"));
    EXPECT_EQ(dm->SecurityLevel, QStringLiteral("MANAGER"));
}

TEST_P(Backwing, WrongLoginsAreRefusedWithOneMessage)
{
    const QList<QPair<QString, QString>> cases = {
        {"ANNA", "9999"}, {"NOBODY", "1111"}, {"", "1111"}, {"ANNA", ""}};
    start();
    for (const auto &c : cases) {
        SCOPED_TRACE((c.first + u'/' + c.second).toStdString());
        messages.clear();
        form->EditLoginUser->clear();
        form->EditLoginPass->clear();
        login(c.first, c.second);
        EXPECT_EQ(messages.texts(),
                  QStringList{QStringLiteral("Your username or password is incorrect, please check and try again.")});
        EXPECT_TRUE(onLoginPage());
        EXPECT_FALSE(QFileInfo::exists(userFile()));
        if (c.first.isEmpty()) {
            EXPECT_EQ(form->focusWidget(), form->EditLoginUser);
        } else if (c.second.isEmpty()) {
            EXPECT_EQ(form->focusWidget(), form->EditLoginPass);
        }
    }
    EXPECT_FALSE(form->Terminated());
}

TEST_P(Backwing, EnterMovesFromUserToPasswordThenLogsIn)
{
    start();
    form->EditLoginUser->setFocus();
    QTest::keyClicks(form->EditLoginUser, QStringLiteral("ANNA"));
    QTest::keyClick(form->EditLoginUser, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), form->EditLoginPass);
    EXPECT_TRUE(onLoginPage());
    QTest::keyClicks(form->EditLoginPass, QStringLiteral("1111"));
    QTest::keyClick(form->EditLoginPass, Qt::Key_Return);
    EXPECT_TRUE(onMenuPage());
}

TEST_P(Backwing, UserWithoutBackOfficeAccessIsHandedToBillsheet)
{
    start();
    QByteArray userFileWhileBillsheetRuns;
    launcher.setWhileWaiting([&](const ScriptedLauncher::Start &) { userFileWhileBillsheetRuns = userFileBytes(); });
    login(QStringLiteral("TOM"), QStringLiteral("2222"));

    ASSERT_EQ(launcher.starts().size(), 1);
    const ScriptedLauncher::Start &billsheet = launcher.starts().at(0);
    EXPECT_EQ(billsheet.how, How::Run);
    EXPECT_EQ(billsheet.commandLine, QStringLiteral("Billsheet"));
    EXPECT_EQ(billsheet.workingFolder, dm->ExePath);
    EXPECT_TRUE(billsheet.wait);
    EXPECT_EQ(userFileWhileBillsheetRuns, QByteArray("TOM\r\n2\r\n"));
    EXPECT_TRUE(onLoginPage());
    EXPECT_FALSE(QFileInfo::exists(userFile()));
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST_P(Backwing, MissingBillsheetBringsTheLoginPageBackAtOnce)
{
    ScriptedLauncher withoutBillsheet(QStringList{"Bannerline"});
    start();
    login(QStringLiteral("SAM"), QStringLiteral("3333"));  // no security level: no back-office right
    ASSERT_EQ(withoutBillsheet.starts().size(), 1);
    EXPECT_FALSE(withoutBillsheet.starts().at(0).started);
    EXPECT_TRUE(onLoginPage());
    EXPECT_TRUE(messages.requests().isEmpty());
}

struct ButtonStart
{
    const char *button;
    How how;
    const char *program;
    bool wait;
};

TEST_P(Backwing, EveryProgramButtonStartsItsProgramForAManager)
{
    const ButtonStart expected[] = {
        {"ButtonParamAll", How::Run, "Parameters", true},      {"ButtonParamReceipt", How::Run, "Bannerline", true},
        {"ButtonParamStaff", How::Open, "Staff", false},       {"ButtonParamSecurity", How::Open, "Security", false},
        {"ButtonParamPaper", How::Open, "Voucherdesk", false}, {"ButtonProdFile", How::Open, "Itembook", false},
        {"ButtonProdTickPrint", How::Open, "Tagsmith", false}, {"ButtonProdLabelDes", How::Open, "Layoutbench", false},
        {"ButtonProdPriceMan", How::Open, "Costdial", false},  {"ButtonProdPromo", How::Open, "Promotions", false},
        {"ButtonRepReports", How::Open, "Insightdeck", false}, {"ButtonRepSQL", How::Open, "Querypad", false},
        {"ButtonStockOrders", How::Open, "Buyline", false},    {"ButtonStockBookIn", How::Open, "Intakebay", false},
        {"ButtonStockReturns", How::Open, "Sendback", false},  {"ButtonStockWriteOff", How::Open, "Shrinkbook", false},
        {"ButtonStockTrans", How::Open, "Transfers", false},   {"ButtonStockTake", How::Open, "Countround", false},
        {"ButtonToolsHarvester", How::Open, "Harvester", false}, {"ButtonToolsSupMan", How::Open, "Helpdesk", false},
        {"ButtonToolsImport", How::Open, "Loadbay", false},
    };
    ScriptedLauncher everything(programsPresent + QStringList{"Voucherdesk", "Promotions"});
    start();
    login(QStringLiteral("ANNA"), QStringLiteral("1111"));
    ASSERT_TRUE(onMenuPage());
    for (const ButtonStart &e : expected) {
        SCOPED_TRACE(e.button);
        everything.clear();
        clickProgramButton(QLatin1String(e.button));
        ASSERT_EQ(everything.starts().size(), 1);
        const ScriptedLauncher::Start &start = everything.starts().at(0);
        EXPECT_EQ(start.how, e.how);
        EXPECT_EQ(start.commandLine, QLatin1String(e.program));
        EXPECT_EQ(start.wait, e.wait);
        EXPECT_EQ(start.workingFolder, e.how == How::Run ? dm->ExePath : QString());
        EXPECT_TRUE(start.started);
    }
    EXPECT_TRUE(messages.requests().isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(dm->ExePath, Paths::programsFolder() + u'/');
}

TEST_P(Backwing, RefusedRightShowsTheMessageAndStartsNothing)
{
    start();
    login(QStringLiteral("REPS"), QStringLiteral("5555"));
    ASSERT_TRUE(onMenuPage());
    launcher.clear();

    clickProgramButton(QStringLiteral("ButtonRepReports"));
    clickProgramButton(QStringLiteral("ButtonRepSQL"));
    EXPECT_TRUE(messages.requests().isEmpty());
    ASSERT_EQ(launcher.starts().size(), 2);
    EXPECT_EQ(launcher.starts().at(0).commandLine, QStringLiteral("Insightdeck"));
    EXPECT_EQ(launcher.starts().at(1).commandLine, QStringLiteral("Querypad"));

    launcher.clear();
    clickProgramButton(QStringLiteral("ButtonStockOrders"));
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("Sorry, you do not have the required security level for function: Orders")});
    EXPECT_TRUE(launcher.starts().isEmpty());

    messages.clear();
    clickProgramButton(QStringLiteral("ButtonToolsHarvester"));  // Data Poll asks for no right
    clickProgramButton(QStringLiteral("ButtonToolsHelp"));       // Help does nothing
    EXPECT_TRUE(messages.requests().isEmpty());
    ASSERT_EQ(launcher.starts().size(), 1);
    EXPECT_EQ(launcher.starts().at(0).commandLine, QStringLiteral("Harvester"));
}

TEST_P(Backwing, ProgramThatIsNotThereIsSimplyNotStarted)
{
    ScriptedLauncher fewPrograms(QStringList{"Bannerline"});
    start();
    login(QStringLiteral("ANNA"), QStringLiteral("1111"));
    clickProgramButton(QStringLiteral("ButtonStockOrders"));
    clickProgramButton(QStringLiteral("ButtonParamAll"));
    ASSERT_EQ(fewPrograms.starts().size(), 2);
    EXPECT_FALSE(fewPrograms.starts().at(0).started);
    EXPECT_FALSE(fewPrograms.starts().at(1).started);
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_TRUE(onMenuPage());
}

TEST_P(Backwing, MenuKeysAndTheExitPicture)
{
    start();
    login(QStringLiteral("ANNA"), QStringLiteral("1111"));
    launcher.clear();
    QTest::keyClick(form.get(), Qt::Key_Return);
    ASSERT_EQ(launcher.starts().size(), 1);
    EXPECT_EQ(launcher.starts().at(0).how, How::Open);
    EXPECT_EQ(launcher.starts().at(0).commandLine, QStringLiteral("Billsheet"));
    EXPECT_TRUE(onMenuPage());

    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(onLoginPage());
    EXPECT_FALSE(QFileInfo::exists(userFile()));
    EXPECT_TRUE(form->LabelSecurity->text().isEmpty());

    login(QStringLiteral("ANNA"), QStringLiteral("1111"));
    ASSERT_TRUE(QFileInfo::exists(userFile()));
    form->ImageExit->click();
    EXPECT_TRUE(onLoginPage());
    EXPECT_FALSE(QFileInfo::exists(userFile()));
    EXPECT_TRUE(form->EditLoginUser->text().isEmpty());
    EXPECT_FALSE(form->Terminated());
}

TEST_P(Backwing, CancelAsksFirstAndClosingDeletesTheUserFile)
{
    start();
    messages.answerNext(false);
    QTest::keyClick(form->EditLoginUser, Qt::Key_Escape);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Are you sure you want to close back office?")});
    EXPECT_FALSE(form->Terminated());

    login(QStringLiteral("ANNA"), QStringLiteral("1111"));
    ASSERT_TRUE(QFileInfo::exists(userFile()));
    form->close();  // the window closed from the menu page
    EXPECT_TRUE(form->Terminated());
    EXPECT_FALSE(QFileInfo::exists(userFile()));
    EXPECT_TRUE(launcher.starts().isEmpty()) << "live mode: no restart";
}

TEST_P(Backwing, TrainingSwitchSavesAndRestarts)
{
    start();
    login(QStringLiteral("ANNA"), QStringLiteral("1111"));
    launcher.clear();
    messages.answerNext(false);
    clickProgramButton(QStringLiteral("ButtonToolsTrain"));
    EXPECT_FALSE(form->Terminated());
    EXPECT_TRUE(launcher.starts().isEmpty());

    messages.answerNext(true);
    clickProgramButton(QStringLiteral("ButtonToolsTrain"));
    EXPECT_EQ(messages.texts().last(), QStringLiteral("Are you sure you want to enter training mode?"));
    EXPECT_TRUE(form->Restarting);
    EXPECT_TRUE(form->Terminated());
    ASSERT_EQ(launcher.starts().size(), 1);
    EXPECT_EQ(launcher.starts().at(0).how, How::Open);
    EXPECT_EQ(launcher.starts().at(0).commandLine, QStringLiteral("Backwing"));
    const IniFile ini(appData.dataFolder() + QStringLiteral("SetupMUBO.ini"));
    EXPECT_EQ(ini.readString(QStringLiteral("Local"), QStringLiteral("LOUseTrain"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("Database"), QStringLiteral("DBName"), QString()),
              QStringLiteral("DATARETAILTRAIN"));
    EXPECT_EQ(ini.readString(QStringLiteral("Database"), QStringLiteral("DBPassword"), QString()), QStringLiteral("s3cret"));
    EXPECT_FALSE(QFileInfo::exists(userFile()));
}

TEST_P(Backwing, TrainingSwitchThatCannotSaveStaysAndSaysSo)
{
    start();
    login(QStringLiteral("ANNA"), QStringLiteral("1111"));
    launcher.clear();
    // A folder where the settings file was: nothing can be written there any more.
    const QString ini = appData.dataFolder() + QStringLiteral("SetupMUBO.ini");
    QFile::remove(ini);
    QDir().mkpath(ini);
    messages.answerNext(true);
    clickProgramButton(QStringLiteral("ButtonToolsTrain"));

    EXPECT_TRUE(messages.sawText(QStringLiteral("Training mode could not be switched on")));
    EXPECT_FALSE(form->Terminated());
    EXPECT_FALSE(form->Restarting);
    EXPECT_FALSE(dm->Settings->LOUseTrain);
    EXPECT_EQ(dm->Settings->DBName, QStringLiteral("DATARETAIL"));
    EXPECT_TRUE(launcher.starts().isEmpty());
    EXPECT_TRUE(onMenuPage());
}

TEST_P(Backwing, ClosingInTrainingGoesBackToLiveAndRestarts)
{
    appData.writeSettings("[Database]\r\nDBHost=backoffice.example\r\nDBPassword=s3cret\r\n[Local]\r\nLOUseTrain=1\r\n");
    start();
    EXPECT_FALSE(form->LabelTrainingMode->isHidden());
    EXPECT_EQ(form->LabelTrainingMode->text(), QStringLiteral("Training Mode"));
    EXPECT_TRUE(form->Button(QStringLiteral("ButtonToolsTrain"))->isHidden());
    EXPECT_EQ(form->LabelServer->text(), QStringLiteral("backoffice.example\nDATARETAILTRAIN"));

    form->close();
    EXPECT_TRUE(form->Terminated());
    ASSERT_EQ(launcher.starts().size(), 1);
    EXPECT_EQ(launcher.starts().at(0).commandLine, QStringLiteral("Backwing"));
    const IniFile ini(appData.dataFolder() + QStringLiteral("SetupMUBO.ini"));
    EXPECT_EQ(ini.readString(QStringLiteral("Local"), QStringLiteral("LOUseTrain"), QString()), QStringLiteral("0"));
    EXPECT_EQ(ini.readString(QStringLiteral("Database"), QStringLiteral("DBName"), QString()), QStringLiteral("DATARETAIL"));
}

TEST_P(Backwing, ClosingInTrainingThatCannotSaveEndsWithoutARestart)
{
    appData.writeSettings("[Local]\r\nLOUseTrain=1\r\n");
    start();
    const QString ini = appData.dataFolder() + QStringLiteral("SetupMUBO.ini");
    QFile::remove(ini);
    QDir().mkpath(ini);

    form->close();
    EXPECT_TRUE(form->Terminated());
    EXPECT_TRUE(messages.sawText(QStringLiteral("Training mode could not be switched off")));
    EXPECT_TRUE(launcher.starts().isEmpty()) << "a restart would come back in training, again and again";
}

TEST_P(Backwing, WithoutSettingsOfficeprepIsStartedAndBackwingEnds)
{
    QFile::remove(appData.dataFolder() + QStringLiteral("SetupMUBO.ini"));
    start();
    EXPECT_TRUE(form->Terminated());
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests().at(0).text, QStringLiteral("Error: There are no settings available."));
    EXPECT_EQ(messages.requests().at(0).caption, QStringLiteral("Brisko Back Office"));
    ASSERT_EQ(launcher.starts().size(), 1);
    EXPECT_EQ(launcher.starts().at(0).how, How::Run);
    EXPECT_EQ(launcher.starts().at(0).commandLine, QStringLiteral("Officeprep"));
    EXPECT_EQ(launcher.starts().at(0).workingFolder, dm->ExePath);
    EXPECT_FALSE(launcher.starts().at(0).wait);
    EXPECT_FALSE(dm->DBSessionRemote.isConnected());
}

TEST_P(Backwing, NoConnectionAtStartEndsAfterTheConnectionMessage)
{
    start(nowhere());
    EXPECT_TRUE(form->Terminated());
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_TRUE(messages.requests().at(0).text.startsWith(QStringLiteral("TDMDB::ConnectRemoteDB ")));
    EXPECT_FALSE(messages.sawText(QStringLiteral("s3cret")));
}

TEST_P(Backwing, NoConnectionAtLoginEndsWithoutTheLoginMessage)
{
    start();
    dm->DisconnectRemoteDB();
    dm->setDatabase(nowhere());
    login(QStringLiteral("ANNA"), QStringLiteral("1111"));
    EXPECT_TRUE(form->Terminated());
    EXPECT_TRUE(messages.sawText(QStringLiteral("TDMDB::ConnectRemoteDB ")));
    EXPECT_TRUE(messages.sawText(QStringLiteral("Unable to connect to remote database.")));
    EXPECT_FALSE(messages.sawText(QStringLiteral("Your username or password is incorrect")));
}

TEST_P(Backwing, UserFileThatCannotBeWrittenIsAFailedLogin)
{
    start();
    QDir().mkpath(userFile());  // a folder in its place
    login(QStringLiteral("ANNA"), QStringLiteral("1111"));
    EXPECT_TRUE(onLoginPage());
    ASSERT_EQ(messages.requests().size(), 2);
    EXPECT_TRUE(messages.requests().at(0).text.contains(QStringLiteral("user.txt")));
    EXPECT_EQ(messages.requests().at(1).text, QStringLiteral("Your username or password is incorrect, please check and try again."));
}

// Killed with ANNA signed on, Backwing leaves user.txt behind (only closing or the login page
// removes it). The next start removes it and says so, before anyone signs on.
TEST_P(Backwing, AUserFileLeftByAKilledBackwingIsRemovedAtTheNextStartAndTheUserTold)
{
    start();
    login(QStringLiteral("ANNA"), QStringLiteral("1111"));
    ASSERT_TRUE(onMenuPage());
    form.reset();  // gone without closing, as when killed
    dm.reset();
    ASSERT_EQ(userFileBytes(), QByteArray("ANNA\r\n1\r\n"));

    start();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("The sign-on of ANNA was left behind by a back office that did not "
                                                           "close properly. It has been removed: please sign on again.")});
    EXPECT_FALSE(QFileInfo::exists(userFile()));
    EXPECT_TRUE(onLoginPage());

    // A clean close leaves nothing behind: the next start says nothing.
    form->close();
    form.reset();
    dm.reset();
    messages.clear();
    start();
    EXPECT_TRUE(messages.requests().isEmpty()) << messages.texts().join(u'\n').toStdString();
}

// A user.txt put there as a link or a FIFO: the start neither hangs on it nor follows it; the
// entry itself is removed and the file it pointed to is left alone.
TEST_P(Backwing, AUserFileThatIsALinkOrAFifoAtTheStartIsRemovedNotFollowed)
{
    QDir().mkpath(appData.dataFolder());
    const QString elsewhere = appData.dataFolder() + QStringLiteral("elsewhere.txt");
    appData.writeFile(QStringLiteral("elsewhere.txt"), "LEE\r\n11\r\n");
    ASSERT_TRUE(QFile::link(elsewhere, userFile()));
    start();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("A sign-on was left behind by a back office that did not close "
                                                           "properly. It has been removed: please sign on again.")});
    EXPECT_FALSE(QFileInfo(userFile()).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(elsewhere));

    form.reset();
    dm.reset();
    messages.clear();
    ASSERT_EQ(::mkfifo(QFile::encodeName(userFile()).constData(), 0600), 0);
    start();
    EXPECT_EQ(messages.requests().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(userFile()));
}

INSTANTIATE_DATABASE_TEST(Backwing);
