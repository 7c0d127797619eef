#include "till/foundation/dmhws.h"

#include "core/formats.h"
#include "till/foundation/peripheraldevices.h"
#include "testsupport/programdata.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

// Stand-ins for the serial devices: the tests only need objects to point at.
class TPOSPrinter {};
class TPOSCashDrawer {};
class TPHCustDisplay {};

namespace {

const QRegularExpression TimeStamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));

QString today()
{
    return Formats::dateText(QDate::currentDate());
}

QStringList logLines(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    lines.removeLast();  // after the last CR LF
    return lines;
}

class FakeDevices : public PeripheralDevices
{
public:
    explicit FakeDevices(bool opens, bool throws = false) : m_opens(opens), m_throws(throws) {}
    bool Open(TDMHWS &hws) override
    {
        if (m_throws)
            throw std::runtime_error("port exploded");
        openedWithDelay = hws.Settings->PrtDelay;
        return m_opens;
    }
    TPOSPrinter *Printer() const override { return const_cast<TPOSPrinter *>(&m_printer); }
    TPOSCashDrawer *Drawer() const override { return const_cast<TPOSCashDrawer *>(&m_drawer); }
    TPHCustDisplay *Display() const override { return const_cast<TPHCustDisplay *>(&m_display); }
    void ShowClock() override { ++*clockShown; }

    int openedWithDelay = 0;
    int *clockShown = &m_unused;

private:
    bool m_opens;
    bool m_throws;
    int m_unused = 0;
    TPOSPrinter m_printer;
    TPOSCashDrawer m_drawer;
    TPHCustDisplay m_display;
};

class TDMHWSTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programData.isValid());
        root = programData.path() + "/Quorlan/briskopos/";
    }

    void makeRoot(const QByteArray &ini = QByteArray())
    {
        QDir().mkpath(root);
        if (ini.isNull())
            return;
        QFile file(root + "SetupPOS.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }

    QString liveLog() const { return root + "poslogs/pos" + today() + ".log"; }

    ScopedProgramData programData;
    QString root;
    ScriptedMessages messages;
};

const QStringList LiveTree = {
    "receipts", "receipts/SuspendSale", "receipts/nosale", "receipts/payout", "receipts/payin",
    "receipts/xread", "receipts/zread", "receipts/transaction", "receipts/creditnote", "receipts/giftvoucher",
    "receipts/pdq", "logs", "logsbk", "tempdb", "poslogs", "prtmod", "training", "DATARETAIL", "Images",
    "HARVESTER",
};

TEST_F(TDMHWSTest, FirstStartBuildsTheWholeTreeAndOpensTheDaysLog)
{
    makeRoot();
    {
        TDMHWS hws;
        ASSERT_TRUE(hws.InitSettings());
        EXPECT_EQ(hws.LogFileName(), liveLog());
        for (const QString &folder : LiveTree)
            EXPECT_TRUE(QFileInfo(root + folder).isDir()) << folder.toStdString();
        EXPECT_TRUE(messages.requests().isEmpty());
    }
    const QStringList lines = logLines(liveLog());
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(TimeStamp.match(lines[0]).hasMatch());
    EXPECT_EQ(lines[1], "[=]program started[=]");
    EXPECT_TRUE(TimeStamp.match(lines[2]).hasMatch());
    EXPECT_EQ(lines[3], "[=]program stopped[=]");
    EXPECT_EQ(lines[4], "");
}

// A link planted as the day's log on the till's share is never written through: the file it
// points to stays as it was, and the till tells the cashier that it runs without its log.
TEST_F(TDMHWSTest, ALinkPlantedAsTheDaysLogIsNeverWrittenThrough)
{
    makeRoot();
    ASSERT_TRUE(QDir().mkpath(root + "poslogs"));
    const QString target = programData.path() + "/elsewhere.txt";
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    ASSERT_TRUE(QFile::link(target, liveLog()));
    {
        TDMHWS hws;
        ASSERT_TRUE(hws.InitSettings());
        hws.WriteLog("a sale", true);
    }
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "keep me");
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests()[0].kind, MessageKind::Warning);
    EXPECT_EQ(messages.requests()[0].text, "The till's log cannot be written: " + liveLog()
                                               + ": a link, not written through.\n\nPOS goes on without its log.");
}

// A settings file holding the database password that other accounts may read is told at
// start-up, as the server setup tells of its answer file; the till still starts.
TEST_F(TDMHWSTest, ADatabasePasswordOthersMayReadIsTold)
{
    makeRoot("[Database]\r\nDBPassword=secret\r\n");
    ASSERT_TRUE(QFile::setPermissions(root + "SetupPOS.ini", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    {
        TDMHWS hws;
        ASSERT_TRUE(hws.InitSettings());
        EXPECT_TRUE(hws.LoadSettings());
    }
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests()[0].text, root + "SetupPOS.ini holds the database password, but other users may read it. "
                                                  "Allow only its owner to read it (chmod 600 " + root + "SetupPOS.ini).");
    messages.clear();
    ASSERT_TRUE(QFile::setPermissions(root + "SetupPOS.ini", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    {
        TDMHWS hws;
        ASSERT_TRUE(hws.InitSettings());
        EXPECT_TRUE(hws.LoadSettings());
    }
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST_F(TDMHWSTest, NoRootFolderReportsAndLeavesLogOffAndDiskUntouched)
{
    {
        TDMHWS hws;
        EXPECT_FALSE(hws.InitSettings());
        EXPECT_FALSE(hws.LogEnabled());
        EXPECT_FALSE(hws.LoadSettings());
    }
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests()[0].text, "Error: No settings available.");
    EXPECT_EQ(messages.requests()[0].kind, MessageKind::Error);
    EXPECT_EQ(messages.requests()[0].caption, QCoreApplication::applicationFilePath());
    EXPECT_FALSE(QFileInfo::exists(root));
}

TEST_F(TDMHWSTest, TrainingOpensTheLiveLogThenItsOwnTreeAndLog)
{
    makeRoot("[Till]\r\nTillIsTrain=1\r\n");
    TDMHWS hws;
    ASSERT_TRUE(hws.InitSettings());
    ASSERT_TRUE(hws.LoadSettings());

    const QString trainingLog = root + "training/poslogs/postr" + today() + ".log";
    EXPECT_EQ(hws.LogFileName(), trainingLog);
    EXPECT_EQ(logLines(liveLog()).value(1), "[=]program started[=]");
    EXPECT_EQ(logLines(trainingLog).value(1), "[=]program started[=]");
    EXPECT_TRUE(QFileInfo(root + "training/receipts/transaction").isDir());
    EXPECT_TRUE(QFileInfo(root + "training/prtmod").isDir());
    EXPECT_FALSE(QFileInfo::exists(root + "training/training"));
    EXPECT_TRUE(QFileInfo(root + "DATARETAILTRAIN").isDir());
}

// A till that cannot use its settings file sells as branch 1, till 1: the log says so at
// start-up, naming the file, what is wrong with it and every default in use (never the
// database login).
TEST_F(TDMHWSTest, ASettingsFileThatCannotBeUsedIsLoggedWithTheDefaults)
{
    enum class Damage { Missing, Folder, Utf16, Unreadable };
    const struct
    {
        Damage damage;
        const char *reason;
    } cases[] = {{Damage::Missing, "is missing"},
                 {Damage::Folder, "is a folder, not a file"},
                 {Damage::Utf16, "is not in a text encoding the system reads (UTF-16)"},
                 {Damage::Unreadable, "cannot be read"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        ScopedProgramData ownFolder;
        root = ownFolder.tillRoot();
        makeRoot();
        const QString ini = root + "SetupPOS.ini";
        switch (c.damage) {
        case Damage::Missing:
            break;
        case Damage::Folder:
            ASSERT_TRUE(QDir().mkpath(ini));
            break;
        case Damage::Utf16: {
            QFile file(ini);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            const QString text = QStringLiteral("[Till]\r\nTillBranchID=4\r\nTillPOSID=2\r\n");
            file.write("\xFF\xFE");
            file.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
            break;
        }
        case Damage::Unreadable: {
            QFile file(ini);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[Till]\r\nTillBranchID=4\r\n");
            file.close();
            file.setPermissions(QFileDevice::Permissions());
            if (file.open(QIODevice::ReadOnly))
                continue;  // the superuser reads any file
            break;
        }
        }
        {
            TDMHWS hws;
            ASSERT_TRUE(hws.InitSettings());
            EXPECT_FALSE(hws.LoadSettings());
            EXPECT_EQ(hws.Settings->TillBranchID, 1);
            EXPECT_EQ(hws.Settings->TillPOSID, 1);
        }
        QFile(ini).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QStringList lines = logLines(liveLog()).filter("SetupPOS.ini");
        ASSERT_EQ(lines.size(), 1) << logLines(liveLog()).join('|').toStdString();
        const QString line = lines.first();
        EXPECT_TRUE(line.startsWith("Settings file " + ini + " " + c.reason)) << line.toStdString();
        for (const char *value : {"POS runs on the defaults", "TillBranchID=1", "TillPOSID=1", "TillIsTrain=0",
                                  "HWEnabled=0", "DBHost=,"})
            EXPECT_TRUE(line.contains(value)) << value << " in " << line.toStdString();
        EXPECT_FALSE(line.contains("DBUser")) << line.toStdString();
        EXPECT_FALSE(line.contains("DBPassword")) << line.toStdString();
        EXPECT_FALSE(line.contains(TPOSSetupClass::DefaultDBPassword())) << line.toStdString();
    }
}

// A SetupPOS.ini that is there but damaged never hangs the start and is told to the user at
// start-up, naming the file and what is wrong with it; the till then runs on the defaults.
TEST_F(TDMHWSTest, ADamagedSettingsFileIsToldAtStartUpWithoutHanging)
{
    enum class Damage { Garbage, HugeLine, Fifo, LinkToEndlessDevice };
    const struct
    {
        Damage damage;
        const char *problem;
    } cases[] = {{Damage::Garbage, "holds binary data, not text"},
                 {Damage::HugeLine, "is too large"},
                 {Damage::Fifo, "is a FIFO, not a file"},
                 {Damage::LinkToEndlessDevice, "is a link, not a file"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.problem);
        ScopedProgramData ownFolder;
        root = ownFolder.tillRoot();
        makeRoot();
        const QString ini = root + "SetupPOS.ini";
        switch (c.damage) {
        case Damage::Garbage: {
            QByteArray garbage("[Till]\r\nTillBranchID=4\r\n");
            for (int i = 0; i < 2048; ++i)
                garbage.append(char((i * 131) % 256));
            makeRoot(garbage);
            break;
        }
        case Damage::HugeLine:
            makeRoot("[Till]\r\nTillBranchID=" + QByteArray(50 * 1024 * 1024, '4') + "\r\n");
            break;
        case Damage::Fifo:
            ASSERT_EQ(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
            break;
        case Damage::LinkToEndlessDevice:
            ASSERT_TRUE(QFile::link("/dev/zero", ini));
            break;
        }
        messages.clear();
        TDMHWS hws;
        ASSERT_TRUE(hws.InitSettings());
        EXPECT_FALSE(hws.LoadSettings());
        EXPECT_EQ(hws.Settings->TillBranchID, 1);
        EXPECT_EQ(hws.Settings->TillPOSID, 1);
        ASSERT_EQ(messages.requests().size(), 1);
        const QString text = messages.requests()[0].text;
        EXPECT_TRUE(text.startsWith("Settings file " + ini + " " + c.problem)) << text.toStdString();
        EXPECT_TRUE(text.contains("branch 1, till 1")) << text.toStdString();
        EXPECT_EQ(messages.requests()[0].kind, MessageKind::Warning);
    }
}

// A value the till's number or money depends on that is out of range is told at start-up with
// the file, the key and the value, and the default is used; an unknown card terminal takes no
// card payments.
TEST_F(TDMHWSTest, AnOutOfRangeValueIsToldAtStartUpAndTheDefaultUsed)
{
    const struct
    {
        const char *line;
        const char *told;
    } cases[] = {{"[Till]\r\nTillPOSID=-1\r\n", "SetupPOS.ini: [Till] TillPOSID=-1 is not a till number from 1 to 99; POS uses 1."},
                 {"[Till]\r\nTillBranchID=100\r\n", "SetupPOS.ini: [Till] TillBranchID=100 is not a branch number from 1 to 99; POS uses 1."},
                 {"[Till]\r\nTillPOSID=two\r\n", "SetupPOS.ini: [Till] TillPOSID=two is not a till number from 1 to 99; POS uses 1."},
                 {"[Till]\r\nTenderLimit=-5.00\r\n", "SetupPOS.ini: [Till] TenderLimit=-5.00 is no amount above 0.00; POS uses 999999.99."},
                 {"[PDQ]\r\nPDQTypeID=7\r\n", "SetupPOS.ini: [PDQ] PDQTypeID=7 is no card terminal type (0 to 3); POS uses no card terminal and takes no card payments."}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        ScopedProgramData ownFolder;
        root = ownFolder.tillRoot();
        makeRoot(c.line);
        messages.clear();
        TDMHWS hws;
        ASSERT_TRUE(hws.InitSettings());
        EXPECT_TRUE(hws.LoadSettings());
        ASSERT_EQ(messages.requests().size(), 1);
        EXPECT_EQ(messages.requests()[0].text, c.told);
        EXPECT_EQ(hws.Settings->TillBranchID, 1);
        EXPECT_EQ(hws.Settings->TillPOSID, 1);
        EXPECT_EQ(hws.Settings->PDQTypeID, 0);
        EXPECT_EQ(hws.Settings->TenderLimit, TPOSSetupClass::DefaultTenderLimit());
        EXPECT_EQ(hws.Settings->CardPaymentRefusal().isEmpty(), !QByteArray(c.line).contains("PDQ"));
        EXPECT_FALSE(logLines(liveLog()).filter(c.told).isEmpty());
    }
}

TEST_F(TDMHWSTest, AGoodSettingsFileIsNotReported)
{
    makeRoot("[Till]\r\nTillBranchID=4\r\n");
    {
        TDMHWS hws;
        ASSERT_TRUE(hws.InitSettings());
        ASSERT_TRUE(hws.LoadSettings());
        EXPECT_EQ(hws.Settings->TillBranchID, 4);
    }
    EXPECT_TRUE(logLines(liveLog()).filter("SetupPOS.ini").isEmpty());
}

TEST_F(TDMHWSTest, FolderThatCannotBeMadeIsReportedOnceAndStopsTheTree)
{
    makeRoot();
    QFile blocker(root + "receipts");  // a file where the folder should go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TDMHWS hws;
    EXPECT_TRUE(hws.InitSettings());
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests()[0].text, "Unable to create directory.\n" + root + "receipts/");
    EXPECT_FALSE(QFileInfo::exists(root + "logs"));
    EXPECT_FALSE(QFileInfo::exists(root + "poslogs"));
}

TEST_F(TDMHWSTest, FolderOfAnotherCaseCountsAsThere)
{
    makeRoot();
    QDir().mkpath(root + "receipts/Transaction");
    TDMHWS hws;
    ASSERT_TRUE(hws.InitSettings());
    EXPECT_FALSE(QFileInfo::exists(root + "receipts/transaction"));
    EXPECT_EQ(hws.ReceiptsFolder("transaction"), root + "receipts/Transaction/");
}

TEST_F(TDMHWSTest, PeripheralsOffMeansNoMessageAndNoDump)
{
    makeRoot("[Hardware]\r\nHWEnabled=0\r\n");
    TDMHWS hws;
    hws.InitSettings();
    hws.LoadSettings();
    const int linesBefore = logLines(liveLog()).size();
    EXPECT_FALSE(hws.StartPeripherals());
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_EQ(logLines(liveLog()).size(), linesBefore);
}

TEST_F(TDMHWSTest, WorkingPortsRaiseTheDelayAndDumpTheSettingsWithoutTheLogin)
{
    makeRoot("[Hardware]\r\nHWEnabled=1\r\nPrtDelay=5\r\n[Database]\r\nDBHost=bo\r\nDBUser=till\r\nDBPassword=Sesame7\r\n");
    TDMHWS hws;
    auto devices = std::make_unique<FakeDevices>(true);
    FakeDevices *fake = devices.get();
    hws.SetPeripheralDevices(std::move(devices));
    hws.InitSettings();
    hws.LoadSettings();
    const int linesBefore = logLines(liveLog()).size();

    EXPECT_TRUE(hws.StartPeripherals());
    EXPECT_EQ(fake->openedWithDelay, 25);
    EXPECT_NE(hws.Printer, nullptr);
    EXPECT_NE(hws.Drawer, nullptr);
    EXPECT_NE(hws.Display, nullptr);

    const QStringList dump = logLines(liveLog()).mid(linesBefore);
    const QStringList expected = {
        "AppDataPath: " + root, "DBDataPath: " + root + "DATARETAIL/", "ImagePath: " + root + "Images/",
        "HWEnabled: 1", "PrtCOMPort: COM1:", "PrtBaudRate: 38400", "PrtDelay: 25", "DisCOMPort: COM3:",
        "DisBaudRate: 9600", "DrwUse: 1", "DrwWaitClosed: 1", "TSHasTouch: 1", "TillBranchID: 1", "TillPOSID: 1",
        "TillIsTrain: 0", "DBHost: bo", "DBSharePath: ", "DBName: DATARETAIL", "DBUseInternet: 0",
        "GFIsBSPrice: 1", "GFIsAllowTransfer: 0", "GFIsRemSuspend: 0", "RctPrtEuro: 0", "PDQTypeID: 0",
        "PDQComPort: COM1:", "PDQeftposMerchID: 1",
    };
    EXPECT_EQ(dump, expected);
    QFile log(liveLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_FALSE(text.contains("Sesame7"));
    EXPECT_FALSE(text.contains("till\r\n"));
}

TEST_F(TDMHWSTest, PortsThatDoNotOpenSwitchThePeripheralsOffForTheRun)
{
    makeRoot("[Hardware]\r\nHWEnabled=1\r\n");
    TDMHWS hws;
    hws.SetPeripheralDevices(std::make_unique<FakeDevices>(false));
    hws.InitSettings();
    hws.LoadSettings();

    EXPECT_FALSE(hws.StartPeripherals());
    EXPECT_FALSE(hws.Settings->HWEnabled);
    EXPECT_EQ(hws.Drawer, nullptr);
    EXPECT_EQ(hws.Display, nullptr);
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_TRUE(messages.requests()[0].text.startsWith("No serial ports available, no peripherals devices will work."));
    EXPECT_TRUE(logLines(liveLog()).contains("HWEnabled: 0"));
}

TEST_F(TDMHWSTest, TillWithoutSerialDevicesBehavesAsPortsThatDoNotOpen)
{
    makeRoot("[Hardware]\r\nHWEnabled=1\r\n");
    TDMHWS hws;
    hws.InitSettings();
    hws.LoadSettings();
    EXPECT_FALSE(hws.StartPeripherals());
    EXPECT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(hws.Printer, nullptr);
}

TEST_F(TDMHWSTest, DeviceFailureIsLoggedWithoutMessageOrDump)
{
    makeRoot("[Hardware]\r\nHWEnabled=1\r\n");
    TDMHWS hws;
    hws.SetPeripheralDevices(std::make_unique<FakeDevices>(true, true));
    hws.InitSettings();
    hws.LoadSettings();
    const int linesBefore = logLines(liveLog()).size();

    EXPECT_FALSE(hws.StartPeripherals());
    EXPECT_FALSE(hws.Settings->HWEnabled);
    EXPECT_TRUE(messages.requests().isEmpty());
    const QStringList added = logLines(liveLog()).mid(linesBefore);
    ASSERT_EQ(added.size(), 4);
    EXPECT_EQ(added[0], "");
    EXPECT_TRUE(TimeStamp.match(added[1]).hasMatch());
    EXPECT_EQ(added[2], "port exploded");
    EXPECT_EQ(added[3], "");
}

TEST_F(TDMHWSTest, DisplayShowsTheClockAtExitOnlyWithAPrinter)
{
    makeRoot("[Hardware]\r\nHWEnabled=1\r\n");
    int clockShown = 0;
    TDMHWS hws;
    auto devices = std::make_unique<FakeDevices>(true);
    devices->clockShown = &clockShown;
    hws.SetPeripheralDevices(std::move(devices));
    hws.InitSettings();
    hws.LoadSettings();
    hws.ShowDisplayClock();
    EXPECT_EQ(clockShown, 0);
    hws.StartPeripherals();
    hws.ShowDisplayClock();
    EXPECT_EQ(clockShown, 1);
}

TEST_F(TDMHWSTest, MessagesAndQuestionsAreLoggedAndGoThroughTheSeam)
{
    makeRoot();
    TDMHWS hws;
    hws.InitSettings();
    messages.answerNext(true);

    hws.ShowMsg("Card declined", "Warning");
    EXPECT_TRUE(hws.ShowConfirm("Void the sale?"));

    ASSERT_EQ(messages.requests().size(), 2);
    EXPECT_EQ(messages.requests()[0].caption, "Warning");
    EXPECT_EQ(messages.requests()[0].kind, MessageKind::Information);
    EXPECT_EQ(messages.requests()[1].kind, MessageKind::Confirmation);
    const QStringList lines = logLines(liveLog());
    ASSERT_GE(lines.size(), 6);
    EXPECT_TRUE(TimeStamp.match(lines[2]).hasMatch());
    EXPECT_EQ(lines[3], "Card declined");
    EXPECT_TRUE(TimeStamp.match(lines[4]).hasMatch());
    EXPECT_EQ(lines[5], "Void the sale?");
}

TEST_F(TDMHWSTest, PrintModuleMustBeABareNameInsidePrtmod)
{
    struct Case { const char *name; bool present; };
    // "printmod.exe" names the program as it is started: with or without the suffix.
    const Case cases[] = {{"", false}, {"printmod", true}, {"PRINTMOD", true}, {"printmod.exe", true},
                          {"PrintMod.EXE", true}, {"../printmod", false}, {"prtmod/printmod", false},
                          {"missing", false}};
    QTemporaryDir programs;
    QDir().mkpath(programs.path() + "/prtmod");
    QFile module(programs.path() + "/prtmod/printmod");
    ASSERT_TRUE(module.open(QIODevice::WriteOnly));
    module.close();
    module.setPermissions(module.permissions() | QFile::ExeOwner);
    QFile outside(programs.path() + "/printmod");
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();

    for (const Case &c : cases) {
        makeRoot(QByteArray("[Hardware]\r\nStdPrtExeName=") + c.name + "\r\n");
        TDMHWS hws;
        hws.ExePath = programs.path() + "/";
        hws.InitSettings();
        ASSERT_TRUE(hws.LoadSettings());
        EXPECT_EQ(hws.PrintModulePresent, c.present) << c.name;
    }
}

} // namespace
