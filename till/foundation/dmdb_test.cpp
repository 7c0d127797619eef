#include "till/foundation/dmdb.h"

#include "common/dialogs/formloading.h"
#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "till/foundation/tilldatabasetest.h"
#include "testsupport/programdata.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

class TDMDBTest : public TillDatabaseTest
{
};

TEST_P(TDMDBTest, RightsFollowTheUsersLevel)
{
    run("INSERT INTO SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION) VALUES ('MANAGER', 'No Sale')");
    run("INSERT INTO SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION) VALUES ('MANAGER', 'No Sale')");
    run("INSERT INTO SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION) VALUES ('CASHIER', 'Cash')");
    run("INSERT INTO SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION) VALUES ('', 'Cash')");
    const QString refused = "You do not have the required security level for:\n\nZ-Read";

    struct Case
    {
        const char *level;
        const char *function;
        bool showMessage;
        bool granted;
        QStringList messages;
    };
    const Case cases[] = {
        {"MANAGER", "No Sale", true, true, {}},      // listed twice: still granted
        {"CASHIER", "Cash", true, true, {}},
        {"CASHIER", "Z-Read", true, false, {refused}},
        {"CASHIER", "Z-Read", false, false, {}},
        {"", "Cash", true, false, {}},               // no level holds no right, even one listed
        {"cashier", "Cash", true, false, {"You do not have the required security level for:\n\nCash"}},
    };
    for (const Case &c : cases) {
        messages.clear();
        db->SecurityLevel = c.level;
        EXPECT_EQ(db->CheckSecurity(c.function, c.showMessage), c.granted) << c.level << " " << c.function;
        EXPECT_EQ(messages.texts(), c.messages) << c.level << " " << c.function;
        for (const MessageRequest &request : messages.requests())
            EXPECT_EQ(request.caption, "Message");
    }
}

// The hardware module's manager checks (the card terminal's) ask the signed-on user's rights.
TEST_P(TDMDBTest, TheHardwareModulesRightCheckIsTheSignedOnUsers)
{
    run("INSERT INTO SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION) VALUES ('MANAGER', 'Management Access')");
    ASSERT_TRUE(hws->CheckRight);
    db->SecurityLevel = "MANAGER";
    EXPECT_TRUE(hws->CheckRight(TDMHWS::CardTerminalManagerRight));
    EXPECT_TRUE(messages.requests().isEmpty());
    db->SecurityLevel = "CASHIER";
    EXPECT_FALSE(hws->CheckRight(TDMHWS::CardTerminalManagerRight));
    EXPECT_EQ(messages.texts(), QStringList({"You do not have the required security level for:\n\nManagement Access"}));
    db.reset();
    EXPECT_FALSE(hws->CheckRight);
}

TEST_P(TDMDBTest, EmptyLevelAsksNoQuestionOfTheDatabase)
{
    execute("DROP TABLE SECURITY");
    db->SecurityLevel.clear();
    EXPECT_FALSE(db->CheckSecurity("No Sale", true));
    EXPECT_TRUE(messages.requests().isEmpty());  // a query would have failed with a message
}

TEST_P(TDMDBTest, NoSaleWritesBothTablesWithOneTimeStamp)
{
    db->UserID = "7";
    const QString id = db->SaveNoSale(0, "Z-Read");
    ASSERT_FALSE(id.isEmpty());
    EXPECT_TRUE(messages.requests().isEmpty());

    for (const QString table : {"OPENTILL", "OPENTILLZREAD"}) {
        DbQuery rows(session(), "SELECT * FROM " + table);
        rows.exec();
        ASSERT_EQ(rows.recordCount(), 1) << table.toStdString();
        EXPECT_EQ(rows.text("TYPE"), "NOSALE");
        EXPECT_EQ(rows.money("AMOUNT"), Money());
        EXPECT_EQ(rows.integer("REASON_ID"), 0);
        EXPECT_EQ(rows.text("REASON"), "Z-Read");
        EXPECT_EQ(rows.integer("STAFF"), 7);
        EXPECT_EQ(rows.date("DATE"), QDate::currentDate());
        EXPECT_EQ(rows.integer("BRANCH_ID"), 3);
        EXPECT_EQ(rows.integer("POS_ID"), 2);
        if (table == "OPENTILL") {
            EXPECT_EQ(rows.text("ID"), id);
        }
    }
    DbQuery sameTime(session(), "SELECT COUNT(*) AS N FROM OPENTILL T JOIN OPENTILLZREAD Z "
                                "ON Z.DATE = T.DATE AND Z.TIME = T.TIME");
    sameTime.exec();
    EXPECT_EQ(sameTime.integer("N"), 1);
}

TEST_P(TDMDBTest, PayOutAndPayInKeepTheirSign)
{
    db->UserID = "7";
    const QString payout = db->SavePayoutPayIn("PAYOUT", 4, -Money::fromText("12.50"), "Milk");
    const QString payin = db->SavePayoutPayIn("PAYIN", 5, Money::fromText("20"), "Change");
    ASSERT_FALSE(payout.isEmpty());
    ASSERT_FALSE(payin.isEmpty());
    EXPECT_NE(payout, payin);

    for (const QString table : {"OPENTILL", "OPENTILLZREAD"}) {
        DbQuery rows(session(), "SELECT TYPE, AMOUNT, REASON_ID, REASON FROM " + table + " ORDER BY ID");
        rows.exec();
        ASSERT_EQ(rows.recordCount(), 2);
        EXPECT_EQ(rows.text("TYPE"), "PAYOUT");
        EXPECT_EQ(rows.money("AMOUNT"), -Money::fromText("12.50"));
        EXPECT_EQ(rows.integer("REASON_ID"), 4);
        rows.next();
        EXPECT_EQ(rows.text("TYPE"), "PAYIN");
        EXPECT_EQ(rows.money("AMOUNT"), Money::fromText("20"));
        EXPECT_EQ(rows.text("REASON"), "Change");
    }
}

TEST_P(TDMDBTest, FailedDrawerEventLeavesNeitherRowAndNoRecordOfIt)
{
    execute("DROP TABLE OPENTILLZREAD");
    db->UserID = "7";
    EXPECT_EQ(db->SavePayoutPayIn("PAYOUT", 4, -Money::fromText("12.50"), "Milk"), "");
    EXPECT_EQ(count("OPENTILL"), 0);
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_TRUE(messages.requests()[0].text.startsWith("TDMDB::SavePayoutPayIn"));
    EXPECT_EQ(messages.requests()[0].caption, "Message");
    EXPECT_FALSE(logText().contains("[x]after post: OPENTILL[=]"));

    // The till goes on: the next event is written once the table is back.
    const QString create = "CREATE TABLE OPENTILLZREAD (ID INTEGER PRIMARY KEY AUTOINCREMENT, TYPE VARCHAR(20), "
                           "AMOUNT NUMERIC(19,4), REASON_ID INTEGER, REASON VARCHAR(100), STAFF INTEGER, DATE DATE, "
                           "TIME TIME, BRANCH_ID INTEGER, POS_ID INTEGER)";
    execute(isPostgres() ? SchemaLoader::forPostgres(create) : create);
    EXPECT_FALSE(db->SaveNoSale(1, "Float check").isEmpty());
    EXPECT_EQ(count("OPENTILL"), 1);
}

TEST_P(TDMDBTest, PostedRowsAreRecordedInTheTillLog)
{
    db->UserID = "7";
    const QString id = db->SaveNoSale(2, "Till check");
    const QString log = logText();
    const QRegularExpression record(
        "\r\n\r\n\\[x\\]after post: OPENTILL\\[=\\]\r\nID=" + id +
        "\r\nTYPE=NOSALE\r\nAMOUNT=0[.0]*\r\nREASON_ID=2\r\nREASON=Till check\r\nSTAFF=7\r\nDATE=\\d{4}-\\d\\d-\\d\\d\r\n"
        "TIME=\\d\\d:\\d\\d:\\d\\d\r\nBRANCH_ID=3\r\nPOS_ID=2\r\n\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\r\n"
        "\\[=\\]------end------\\[=\\]\r\n\r\n");
    EXPECT_TRUE(record.match(log).hasMatch()) << log.toStdString();
    EXPECT_TRUE(log.contains("[x]after post: OPENTILLZREAD[=]"));
}

TEST_P(TDMDBTest, FailedQueryIsShownOnceAndLeavesTheQueryClosed)
{
    EXPECT_FALSE(db->RunQuery("SELECT NOTHING FROM NOWHERE", {}, db->DBQueryLocal1));
    EXPECT_FALSE(db->DBQueryLocal1.isActive());
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_TRUE(messages.requests()[0].text.startsWith("TDMDB::RunQuery"));
    EXPECT_EQ(messages.requests()[0].kind, MessageKind::Error);
}

TEST_P(TDMDBTest, QueryValuesAreBoundNotPasted)
{
    run("INSERT INTO STAFF (ID, USERNAME) VALUES (1, 'MARY')");
    ASSERT_TRUE(db->RunQuery("SELECT ID FROM STAFF WHERE USERNAME = :NAME", {{"NAME", "X' OR '1'='1"}},
                             db->DBQueryLocal1));
    EXPECT_TRUE(db->DBQueryLocal1.isEmpty());
}

// Counts busy windows that show, to tell a fresh connection from a reused one.
class BusyWindowCounter : public QObject
{
public:
    BusyWindowCounter() { qApp->installEventFilter(this); }
    ~BusyWindowCounter() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<TFormLoading *>(watched))
            ++shown;
        return false;
    }
};

TEST_P(TDMDBTest, BackOfficeConnectsOnceAndIsReused)
{
    // The back office is the test database: a server, or a folder holding the embedded one.
    TPOSSetupClass &s = *hws->Settings;
    if (settings().isEmbedded()) {
        const QFileInfo folder(settings().embeddedFolder);
        s.DBHost = folder.absolutePath();
        s.DBName = folder.fileName();
    } else {
        s.DBHost = settings().host + ":" + QString::number(settings().port);
        s.DBName = settings().databaseName;
        s.DBUser = settings().userName;
        s.DBPassword = settings().password;
    }
    run("INSERT INTO STAFF (ID, USERNAME) VALUES (1, 'MARY')");

    BusyWindowCounter busy;
    ASSERT_TRUE(db->ConnectRemoteDB(false));
    EXPECT_EQ(busy.shown, 1);
    ASSERT_TRUE(db->RunQuery("SELECT USERNAME FROM STAFF", {}, db->DBQueryRemote1));
    EXPECT_EQ(db->DBQueryRemote1.text("USERNAME"), "MARY");
    EXPECT_TRUE(db->ConnectRemoteDB(false));
    EXPECT_EQ(busy.shown, 1);
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_FALSE(logText().contains(s.DBPassword));
}

INSTANTIATE_DATABASE_TEST(TDMDBTest);

// The tests below need no database server.
class TDMDBFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programData.isValid());
        root = programData.path() + "/Quorlan/briskopos/";
        QDir().mkpath(root);
    }

    ScopedProgramData programData;
    QString root;
    ScriptedMessages messages;
};

TEST_F(TDMDBFolderTest, UnreachableBackOfficeIsOnlyLogged)
{
    TDMHWS hws;
    hws.InitSettings();
    Till::TDMDB db(hws);
    db.SetSetup(hws.Settings.get());
    const QStringList hosts = {"127.0.0.1:1", ""};
    for (const QString &host : hosts) {
        hws.Settings->DBHost = host;
        hws.Settings->DBUser = "tillclerk";
        hws.Settings->DBPassword = "Sesame7";
        EXPECT_FALSE(db.ConnectRemoteDB(false)) << host.toStdString();
    }
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_FALSE(db.TerminateRequested());
    QFile log(hws.LogFileName());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains("No back-office database host is set (DBHost)."));
    EXPECT_TRUE(QRegularExpression("\\d\\d:\\d\\d:\\d\\d\r\nCannot connect").match(text).hasMatch()) << text.toStdString();
    EXPECT_FALSE(text.contains("Sesame7"));
    EXPECT_FALSE(text.contains("tillclerk"));
}

TEST_F(TDMDBFolderTest, TrainingReachesTheTrainingBackOffice)
{
    QFile ini(root + "SetupPOS.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Till]\r\nTillIsTrain=1\r\n");
    ini.close();
    QTemporaryDir server;
    DbSession::createEmbeddedDatabase(server.path() + "/DATARETAILTRAIN");

    TDMHWS hws;
    hws.InitSettings();
    hws.LoadSettings();
    hws.Settings->DBHost = server.path();
    Till::TDMDB db(hws);
    db.SetSetup(hws.Settings.get());
    ASSERT_TRUE(db.ConnectRemoteDB(false));
    EXPECT_TRUE(db.SessionRemote.settings().embeddedFolder.endsWith("/DATARETAILTRAIN"));
}

TEST_F(TDMDBFolderTest, LocalDatabaseOpensFromTheDatabaseFolder)
{
    TDMHWS hws;
    hws.InitSettings();
    Till::TDMDB db(hws);
    EXPECT_FALSE(db.ConnectLocalDB());  // no settings yet
    db.SetSetup(hws.Settings.get());
    DbSession::createEmbeddedDatabase(root + "DATARETAIL");
    EXPECT_TRUE(db.ConnectLocalDB());
    EXPECT_TRUE(db.SessionLocal.isConnected());
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST_F(TDMDBFolderTest, MissingLocalDatabaseIsShownAndEndsTheProgram)
{
    TDMHWS hws;
    hws.InitSettings();
    QDir(root + "DATARETAIL").removeRecursively();
    Till::TDMDB db(hws);
    db.SetSetup(hws.Settings.get());
    EXPECT_FALSE(db.ConnectLocalDB());
    EXPECT_TRUE(db.TerminateRequested());
    ASSERT_EQ(messages.requests().size(), 1);
    // The place and the error are kept apart, as in the back office.
    EXPECT_TRUE(messages.requests()[0].text.startsWith("TDMDB::ConnectLocalDB The database does not exist"))
        << messages.requests()[0].text.toStdString();
    EXPECT_EQ(messages.requests()[0].kind, MessageKind::Error);
    QCoreApplication::processEvents();  // lets the queued quit go; nothing is running to end
}

} // namespace
