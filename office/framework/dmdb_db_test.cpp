#include "office/framework/dmdb.h"

#include "core/formats.h"
#include "office/framework/mainformsteps.h"
#include "office/framework/testing/privateappdata.h"
#include "platform/db/testing/databasetest.h"
#include "platform/files/paths.h"
#include "platform/messages/messages.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <iostream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString dataFolder()
{
    return Paths::commonAppDataFolder() + QStringLiteral("/Quorlan/BriskoBO/");
}

// The data module of a test: connects to the test's database instead of the one the settings
// name (the test databases cannot be called DATARETAIL).
class TestDMDB : public Office::TDMDB
{
public:
    explicit TestDMDB(const DbConnectionSettings &database) : m_database(database)
    {
        SetProgramFile(QStringLiteral("/opt/brisko/bin/Itembook"));
    }
    DbConnectionSettings RemoteConnectionSettings() const override { return m_database; }

private:
    DbConnectionSettings m_database;
};

void writeUserFile(const QByteArray &bytes)
{
    QFile file(dataFolder() + QStringLiteral("user.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString todaysLogText()
{
    QFile file(dataFolder() + QStringLiteral("bologs/Itembook/%1 Itembook.log")
                                  .arg(Formats::dateText(QDate::currentDate())));
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

class UsersAndRights : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        appData.writeSettings("[Local]\r\nLOBranchID=1\r\n");

        staff(1, "ANNA", "MANAGER");
        staff(2, "TOM", "CASHIER");
        staff(3, "SAM", nullptr);
        right("MANAGER", "Reports");
        right("MANAGER", "Orders");
        right("CASHIER", "Reports");
        right("CASHIER", "Reports");  // a right listed twice is still one right
        right(nullptr, "Staff");      // a right of the empty level
    }

    void staff(int id, const char *userName, const char *level)
    {
        DbQuery insert(session(), QStringLiteral("INSERT INTO STAFF (ID, USERNAME, PASSWORD, SECURITY_LEVEL) "
                                                 "VALUES (:ID, :USERNAME, :PASSWORD, :LEVEL)"));
        insert.bindValue(QStringLiteral("ID"), id);
        insert.bindValue(QStringLiteral("USERNAME"), QString::fromLatin1(userName));
        insert.bindValue(QStringLiteral("PASSWORD"), QStringLiteral("1111"));
        insert.bindValue(QStringLiteral("LEVEL"), level ? QVariant(QString::fromLatin1(level)) : QVariant());
        insert.exec();
    }

    void right(const char *level, const char *function)
    {
        DbQuery insert(session(), QStringLiteral("INSERT INTO SECURITY (SECURITY_LEVEL, SECURITY_FUNCTION) "
                                                 "VALUES (:LEVEL, :FUNCTION)"));
        insert.bindValue(QStringLiteral("LEVEL"), level ? QVariant(QString::fromLatin1(level)) : QVariant());
        insert.bindValue(QStringLiteral("FUNCTION"), QString::fromLatin1(function));
        insert.exec();
    }

    PrivateAppData appData;
};

} // namespace

TEST_P(UsersAndRights, CheckUserRecognisesTheUserOfUserFile)
{
    struct Case
    {
        const char *name;
        QByteArray file;  // empty: no user.txt
        bool recognised;
        QString userName;
        QString userId;
        QString level;
    };
    const Case cases[] = {
        {"Manager", "ANNA\r\n1\r\n", true, "ANNA", "1", "MANAGER"},
        {"NoLevel", "SAM\r\n3\r\n", true, "SAM", "3", ""},
        {"OnlyAName", "ANNA\r\n", false, "ANNA", "", ""},
        {"DeletedStaff", "ZOE\r\n9\r\n", false, "ZOE", "9", ""},
        {"IdNoNumber", "ANNA\r\nx1\r\n", false, "ANNA", "x1", ""},
        {"NameOfAnotherId", "TOM\r\n1\r\n", false, "TOM", "1", ""},  // never trusted as ANNA
        {"NoFile", "", false, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dataFolder() + QStringLiteral("user.txt"));
        if (!c.file.isEmpty())
            writeUserFile(c.file);
        ScriptedMessages messages;
        TestDMDB dm(settings());
        ASSERT_TRUE(dm.StartUp());
        ASSERT_TRUE(dm.ConnectRemoteDB());

        EXPECT_EQ(dm.CheckUser(dm.DBQueryRemote1, true), c.recognised);
        EXPECT_EQ(dm.UserName, c.userName);
        EXPECT_EQ(dm.UserID, c.userId);
        EXPECT_EQ(dm.SecurityLevel, c.level);
        if (c.recognised) {
            EXPECT_TRUE(messages.requests().isEmpty());
        } else {
            ASSERT_EQ(messages.requests().size(), 1);
            EXPECT_EQ(messages.requests().at(0).text, QStringLiteral("Unknown or invalid user credentials."));
            EXPECT_EQ(messages.requests().at(0).kind, MessageKind::Error);
        }
    }
    EXPECT_TRUE(todaysLogText().contains(QStringLiteral("user.txt")));
}

// user.txt decides who a program runs as: one written by hand for everybody to change, a link
// to a file elsewhere, a FIFO (which would hang the start) or one of another user is refused,
// and the message says why.
TEST_P(UsersAndRights, CheckUserRefusesAUserFileThatIsNotTrusted)
{
    const QString path = dataFolder() + QStringLiteral("user.txt");
    const QString elsewhere = dataFolder() + QStringLiteral("elsewhere.txt");
    struct Case
    {
        const char *name;
        std::function<void()> make;
        QString why;
    };
    const QList<Case> cases = {
        {"WritableByAll", [&] { writeUserFile("ANNA\r\n1\r\n"); ::chmod(QFile::encodeName(path).constData(), 0666); },
         QStringLiteral("others may write it (rights 0666)")},
        {"WritableByTheGroup", [&] { writeUserFile("ANNA\r\n1\r\n"); ::chmod(QFile::encodeName(path).constData(), 0620); },
         QStringLiteral("others may write it (rights 0620)")},
        {"Link", [&] {
             appData.writeFile(QStringLiteral("elsewhere.txt"), "ANNA\r\n1\r\n");
             QFile::link(elsewhere, path);
         },
         QStringLiteral("a link, not a file")},
        {"Fifo", [&] { ::mkfifo(QFile::encodeName(path).constData(), 0600); }, QStringLiteral("a FIFO, not a file")},
        {"AnotherUsers", [&] {
             writeUserFile("ANNA\r\n1\r\n");
             if (::chown(QFile::encodeName(path).constData(), 65534, 65534) != 0)
                 ADD_FAILURE() << "cannot give the file away";
         },
         QStringLiteral("it belongs to another user (65534), not to the user running this program")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (QByteArray(c.name) == "AnotherUsers" && ::geteuid() != 0) {
            std::cout << "AnotherUsers skipped: giving a file to another user takes root\n";
            continue;
        }
        QFile::remove(path);
        c.make();
        ScriptedMessages messages;
        TestDMDB dm(settings());
        ASSERT_TRUE(dm.StartUp());
        ASSERT_TRUE(dm.ConnectRemoteDB());
        EXPECT_FALSE(dm.CheckUser(dm.DBQueryRemote1, true));
        EXPECT_TRUE(dm.UserName.isEmpty());
        EXPECT_TRUE(dm.SecurityLevel.isEmpty());
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Unknown or invalid user credentials.\n\nThe sign-on file \"%1\" "
                                                               "is not trusted: %2.").arg(path, c.why)});
    }
    QFile::remove(path);
}

// Every program that changes data starts with the right Backwing checks before starting it:
// a cashier or a user with no security level who starts the orders program directly is
// refused with the right's message; a program that changes nothing asks for no right.
TEST_P(UsersAndRights, ConnectAndCheckProgramRightHoldsADirectStartToTheMenusRule)
{
    struct Case
    {
        QByteArray user;
        QString program;
        bool allowed;
    };
    const QList<Case> cases = {
        {"ANNA\r\n1\r\n", QStringLiteral("Buyline"), true},
        {"TOM\r\n2\r\n", QStringLiteral("Buyline"), false},
        {"SAM\r\n3\r\n", QStringLiteral("Buyline"), false},
        {"TOM\r\n2\r\n", QStringLiteral("Insightdeck"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user.constData() + c.program.toStdString());
        writeUserFile(c.user);
        ScriptedMessages messages;
        TestDMDB dm(settings());
        ASSERT_TRUE(dm.StartUp());
        EXPECT_EQ(ConnectAndCheckProgramRight(c.program), c.allowed);
        EXPECT_EQ(messages.texts(), c.allowed ? QStringList()
                                              : QStringList{QStringLiteral("Sorry, you do not have the required security "
                                                                           "level for function: Orders")});
    }
}

TEST_P(UsersAndRights, CheckUserWithoutMessageStaysQuiet)
{
    ScriptedMessages messages;
    TestDMDB dm(settings());
    ASSERT_TRUE(dm.StartUp());
    ASSERT_TRUE(dm.ConnectRemoteDB());
    EXPECT_FALSE(dm.CheckUser(dm.DBQueryRemote1, false));
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST_P(UsersAndRights, CheckSecurityByLevel)
{
    struct Case
    {
        QString level;
        QString function;
        bool granted;
    };
    const Case cases[] = {
        {"MANAGER", "Reports", true},
        {"MANAGER", "Orders", true},
        {"CASHIER", "Reports", true},
        {"CASHIER", "Orders", false},
        {"MANAGER", "Staff", false},
        {"", "Staff", true},     // an empty level matches the rights of the empty level only
        {"", "Reports", false},
        {"manager", "Reports", false},  // levels compare as whole texts
        {"MANAGER", "reports", false},
    };
    ScriptedMessages messages;
    TestDMDB dm(settings());
    ASSERT_TRUE(dm.StartUp());
    for (const Case &c : cases) {
        SCOPED_TRACE((c.level + u'/' + c.function).toStdString());
        messages.clear();
        dm.SecurityLevel = c.level;
        EXPECT_EQ(dm.CheckSecurity(c.function, true), c.granted);
        if (c.granted)
            EXPECT_TRUE(messages.requests().isEmpty());
        else
            EXPECT_EQ(messages.texts(),
                      QStringList{QStringLiteral("Sorry, you do not have the required security level for function: ") + c.function});
        EXPECT_FALSE(dm.CheckSecurity(QStringLiteral("Stocktaking"), false));
    }
    EXPECT_TRUE(todaysLogText().contains(QStringLiteral("Sorry, you do not have the required security level for function: Orders")))
        << "the refusal is logged";
}

TEST_P(UsersAndRights, ConnectUserAndRightChecksOfAMainForm)
{
    writeUserFile("TOM\r\n2\r\n");
    ScriptedMessages messages;
    TestDMDB dm(settings());
    ASSERT_TRUE(dm.StartUp());
    ASSERT_TRUE(ConnectAndCheckUser());
    EXPECT_EQ(dm.SecurityLevel, QStringLiteral("CASHIER"));
    EXPECT_TRUE(dm.CheckSecurity(QStringLiteral("Reports"), true));
    EXPECT_FALSE(dm.CheckSecurity(QStringLiteral("Orders"), true));
}

TEST_P(UsersAndRights, RunQueryFailureIsLoggedNotShown)
{
    ScriptedMessages messages;
    TestDMDB dm(settings());
    ASSERT_TRUE(dm.StartUp());
    ASSERT_TRUE(dm.ConnectRemoteDB());
    EXPECT_TRUE(dm.ConnectRemoteDB()) << "a second call finds the session connected";
    EXPECT_TRUE(dm.RunQuery(QStringLiteral("SELECT USERNAME FROM STAFF WHERE ID = :ID"), {{QStringLiteral("ID"), 2}},
                            dm.DBQueryRemote2));
    EXPECT_EQ(dm.DBQueryRemote2.text(QStringLiteral("USERNAME")), QStringLiteral("TOM"));

    EXPECT_FALSE(dm.RunQuery(QStringLiteral("SELECT NOPE FROM NOWHERE"), {}, dm.DBQueryRemote2));
    EXPECT_FALSE(dm.DBQueryRemote2.isActive());
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_FALSE(dm.LastError().isEmpty());
    EXPECT_TRUE(todaysLogText().contains(QStringLiteral("\r\n\r\n")));  // the empty context line
}

TEST_P(UsersAndRights, RowsPostedThroughTheTablesAreLoggedWithPasswordsMasked)
{
    TestDMDB dm(settings());
    ASSERT_TRUE(dm.StartUp());
    ASSERT_TRUE(dm.ConnectRemoteDB());
    ASSERT_TRUE(dm.OpenTable(QStringLiteral("STAFF"), dm.DBTableRemote1));
    dm.DBTableRemote1.append();
    dm.DBTableRemote1.setValue(QStringLiteral("ID"), 8);
    dm.DBTableRemote1.setValue(QStringLiteral("USERNAME"), QStringLiteral("LEO"));
    dm.DBTableRemote1.setValue(QStringLiteral("PASSWORD"), QStringLiteral("9876"));
    dm.DBTableRemote1.post();
    dm.CloseTable(dm.DBTableRemote1);
    EXPECT_FALSE(dm.OpenTable(QStringLiteral("NOSUCHTABLE"), dm.DBTableRemote2));

    const QString log = todaysLogText();
    EXPECT_TRUE(log.contains(QStringLiteral("\r\n[x]after post: STAFF[=]\r\nID=8\r\nUSERNAME=LEO\r\nPASSWORD=********\r\n")));
    EXPECT_FALSE(log.contains(QStringLiteral("9876")));
    EXPECT_TRUE(log.contains(QStringLiteral("[=]------end------[=]")));
}

TEST_P(UsersAndRights, FailedConnectionIsShownWithTheOperationsNameAndLogged)
{
    DbConnectionSettings nowhere = DbConnectionSettings::embedded(QDir::temp().filePath(QStringLiteral("no-such-back-office")));
    ScriptedMessages messages;
    TestDMDB dm(nowhere);
    ASSERT_TRUE(dm.StartUp());
    EXPECT_FALSE(dm.ConnectRemoteDB());
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_TRUE(messages.requests().at(0).text.startsWith(QStringLiteral("TDMDB::ConnectRemoteDB ")));
    EXPECT_EQ(messages.requests().at(0).caption, Office::TDMDB::GlimraMultiClient);
    EXPECT_FALSE(dm.LastError().isEmpty());

    messages.clear();
    EXPECT_FALSE(dm.CheckSecurity(QStringLiteral("Reports"), true));
    EXPECT_EQ(messages.requests().size(), 1) << "only the connection's own message";
    EXPECT_FALSE(messages.sawText(QStringLiteral("Sorry")));
}

INSTANTIATE_DATABASE_TEST(UsersAndRights);

// DBHost naming a folder: the back office is the embedded database DBName inside it, and the
// training switch picks DATARETAILTRAIN there.
TEST(EmbeddedBackOffice, DbHostFolderAndTrainingSwitchChooseTheDatabase)
{
    QTemporaryDir share;
    DbSession::createEmbeddedDatabase(share.filePath(QStringLiteral("DATARETAIL")));
    DbSession::createEmbeddedDatabase(share.filePath(QStringLiteral("DATARETAILTRAIN")));
    {
        DbSession live;
        live.connect(DbConnectionSettings::embedded(share.filePath(QStringLiteral("DATARETAIL"))));
        live.execute(QStringLiteral("CREATE TABLE MARK (NAME VARCHAR(10))"));
        live.execute(QStringLiteral("INSERT INTO MARK (NAME) VALUES ('LIVE')"));
        DbSession training;
        training.connect(DbConnectionSettings::embedded(share.filePath(QStringLiteral("DATARETAILTRAIN"))));
        training.execute(QStringLiteral("CREATE TABLE MARK (NAME VARCHAR(10))"));
        training.execute(QStringLiteral("INSERT INTO MARK (NAME) VALUES ('TRAINING')"));
    }
    for (const bool train : {false, true}) {
        PrivateAppData appData;
        appData.writeSettings(QStringLiteral("[Database]\r\nDBHost=%1\r\n[Local]\r\nLOUseTrain=%2\r\n")
                                  .arg(share.path(), train ? QStringLiteral("1") : QStringLiteral("0"))
                                  .toUtf8());

        ScriptedMessages messages;
        Office::TDMDB dm;
        dm.SetProgramFile(QStringLiteral("/opt/brisko/bin/Itembook"));
        ASSERT_TRUE(dm.StartUp());
        ASSERT_TRUE(dm.ConnectRemoteDB()) << messages.texts().join(u'\n').toStdString();
        ASSERT_TRUE(dm.RunQuery(QStringLiteral("SELECT NAME FROM MARK"), {}, dm.DBQueryRemote3));
        EXPECT_EQ(dm.DBQueryRemote3.text(QStringLiteral("NAME")), train ? QStringLiteral("TRAINING") : QStringLiteral("LIVE"));
    }
}
