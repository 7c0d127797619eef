#include "till/foundation/cardterminal/pdqgeneral.h"

#include "platform/messages/messages.h"
#include "till/foundation/cardterminal/formwaitcancel.h"
#include "till/foundation/cardterminal/testing/pdqtestclock.h"
#include "till/foundation/cardterminal/testing/tilldatabase.h"
#include "till/foundation/possetupclass.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include "testsupport/formparts.h"

namespace {

QString readAll(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

class CardTerminalFront : public ::testing::Test
{
protected:
    // Init, Configure, SetLogFile and Login as the till's start-up does them.
    bool start(int type, const QString &programs = QStringLiteral(CARDLIB_PROGRAMS))
    {
        settings.RootPath = root.path() + u'/';
        settings.PDQTypeID = type;
        settings.PDQComPort = QStringLiteral("COM1:");
        settings.PDQeftposMerchID = 42;
        front = std::make_unique<TPDQGeneral>(clock.timing(), programs);
        front->Init(&settings);
        front->SetCommandLog(till.session);
        front->Configure();
        front->SetLogFile(logPath());
        const bool loggedIn = front->Login();
        front->SetActive(loggedIn);
        front->SetPrintCallback([this](const QStringList &lines) { printed << lines; });
        return loggedIn;
    }

    QString logPath() const { return root.filePath(QStringLiteral("pqdlog.txt")); }
    QStringList libraryCalls() const
    {
        QStringList calls = readAll(logPath()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        calls.removeIf([](const QString &line) { return !line.startsWith(QStringLiteral("Purchase")) && !line.startsWith(QStringLiteral("Refund")); });
        return calls;
    }

    QTemporaryDir root;
    CardTerminalTillDatabase till;
    TPOSSetupClass settings;
    PdqTestClock clock;
    std::unique_ptr<TPDQGeneral> front;
    QList<QStringList> printed;
};

} // namespace

TEST_F(CardTerminalFront, SimulatorLogsEachCallPrintsItsReceiptAndAsksTheOperator)
{
    ScriptedMessages script;
    ASSERT_TRUE(start(TPDQGeneral::Simulator));
    front->SetReference(QStringLiteral("pdq 20260102"));

    script.answerNext(true);
    EXPECT_TRUE(front->Purchase(Money::fromText(QStringLiteral("30.00")), Money::fromText(QStringLiteral("20.00"))));
    EXPECT_EQ(front->GetTenderName(), QStringLiteral("test"));
    EXPECT_EQ(printed, QList<QStringList>({{"-pdq_test_debug-", "1234 5678 1234 5678"}}));
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests().at(0).caption, QStringLiteral("pdq_test_debug"));
    EXPECT_EQ(script.requests().at(0).text, QStringLiteral("Accept Card?"));

    script.answerNext(false);
    EXPECT_FALSE(front->Refund(Money::fromText(QStringLiteral("-5.00"))));
    EXPECT_EQ(front->GetLastError(), QStringLiteral("pdq_test_debug::GetResultMsg"));

    QStringList report;
    EXPECT_TRUE(front->PushOfflineTrans());
    EXPECT_TRUE(front->GetReport(report, true));
    EXPECT_EQ(report, QStringList({"-pdq_test_debug-", "0123456789"}));
    front->Logout();

    EXPECT_EQ(readAll(logPath()), QStringLiteral("pdq_test_debug::StartLogin\r\npdq_test_debug::ProcessLogin\r\n"
                                                 "pdq_test_debug::Purchase\r\npdq_test_debug::Refund\r\n"
                                                 "pdq_test_debug::PushOfflineTrans\r\npdq_test_debug::StartGetReport\r\n"
                                                 "pdq_test_debug::Logout\r\n"));
    // Every wait of the simulator is one poll of half a second.
    EXPECT_EQ(clock.pauses, QList<int>({500, 500, 500, 500, 500}));
    EXPECT_FALSE(front->WaitWindow()->isVisible());
}

TEST_F(CardTerminalFront, LibraryReceivesTheAmountsAsTheTillSendsThem)
{
    struct Case
    {
        const char *amount;
        const char *cashBack;
        bool refund;
        const char *libraryCall;
    };
    const Case cases[] = {
        {"30.00", "20.00", false, "Purchase pence=1000 bits=41200000 answer=1"},  // the card less the cash back
        {"-5.00", "3.00", true, "Refund pence=500 bits=40a00000 answer=1"},       // absolute, no cash back
        {"12.34", "0.00", false, "Purchase pence=1234 bits=414570a4 answer=1"},   // nearest single precision
        {"-7.50", "0.00", true, "Refund pence=750 bits=40f00000 answer=1"},
    };
    ASSERT_TRUE(start(TPDQGeneral::Library));
    EXPECT_FALSE(front->OffersCashBack());
    QStringList expected;
    for (const Case &c : cases) {
        const Money amount = Money::fromText(QString::fromLatin1(c.amount));
        const bool approved = c.refund ? front->Refund(amount) : front->Purchase(amount, Money::fromText(QString::fromLatin1(c.cashBack)));
        EXPECT_TRUE(approved) << c.amount;
        expected << QString::fromLatin1(c.libraryCall);
    }
    EXPECT_EQ(libraryCalls(), expected);
    EXPECT_EQ(front->GetTenderName(), QStringLiteral("EFTPOS"));
    EXPECT_TRUE(clock.pauses.isEmpty());  // no wait window, no polling
}

TEST_F(CardTerminalFront, LibraryAnswersAreJudgedByTheirLowByte)
{
    struct Case
    {
        const char *folder;
        bool approved;
        const char *lastError;
    };
    const Case cases[] = {
        {CARDLIB_PROGRAMS, true, ""},
        {CARDLIB_DECLINING, false, ""},  // 256: low byte 0
        {CARDLIB_NOPURCHASE, false, ""},
        {"/nonexistent-folder", false, "The card terminal library is not loaded."},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(start(TPDQGeneral::Library, QString::fromLatin1(c.folder))) << c.folder;  // no login: always in
        EXPECT_EQ(front->Purchase(Money::fromText(QStringLiteral("10.00")), Money()), c.approved) << c.folder;
        EXPECT_EQ(front->GetLastError(), QString::fromLatin1(c.lastError)) << c.folder;
    }
}

TEST_F(CardTerminalFront, NoTerminalAndUnknownTypes)
{
    ASSERT_TRUE(start(TPDQGeneral::None));
    EXPECT_FALSE(front->Purchase(Money::fromText(QStringLiteral("1.00")), Money()));
    ASSERT_TRUE(start(7));  // an unknown type accepts the login and declines every payment
    EXPECT_FALSE(front->Purchase(Money::fromText(QStringLiteral("1.00")), Money()));
    EXPECT_EQ(front->GetTenderName(), QStringLiteral("PDQ"));
    front->SetActive(false);
    QStringList report;
    EXPECT_FALSE(front->GetReport(report, false));  // inactive: refused
    EXPECT_TRUE(clock.pauses.isEmpty());
}

// The file exchange with nobody answering: the wait lasts until the cashier gives up, which is
// possible only after 20 seconds and only with Cancel then Confirm.
TEST_F(CardTerminalFront, CancelIsAvailableAfterTwentySecondsAndNeedsTwoPresses)
{
    QDir(root.path()).mkdir(QStringLiteral("cmd"));
    QFile ini(root.filePath(QStringLiteral("pdq_commidea_ociusforpc.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[general]\r\nCmdDir=%1/cmd/\r\n[receipt]\r\nRctDir=%1/cmd/\r\n").arg(root.path()).toUtf8());
    ini.close();
    QFile login(root.filePath(QStringLiteral("cmd/login000.out")));
    clock.atPause = [&] {
        if (!login.exists()) {
            login.open(QIODevice::WriteOnly);
            login.write("0,,,,,,,,,,,,VISA,,,,,OK\r\n");
            login.close();
        }
    };
    ASSERT_TRUE(start(TPDQGeneral::FileExchange));
    clock.now = 0;

    TFormWaitCancel *wait = front->WaitWindow();
    QStringList seen;
    qint64 confirmedAt = -1;
    clock.atPause = [&] {
        EXPECT_TRUE(wait->isVisible());
        EXPECT_EQ(part<QLabel>(*wait, "PanelInfo")->text(), QStringLiteral("Processing Purchase"));
        if (clock.now == 10000) {  // too early: Cancel does nothing
            seen << QStringLiteral("cancel at 10 s: %1").arg(part<QPushButton>(*wait, "BitBtnCancel")->isEnabled());
            part<QPushButton>(*wait, "BitBtnCancel")->click();
            part<QPushButton>(*wait, "BitBtnConfirm")->click();
        }
        if (clock.now == 19950)
            seen << QStringLiteral("cancel at 19.95 s: %1").arg(part<QPushButton>(*wait, "BitBtnCancel")->isEnabled());
        if (clock.now == 20050) {
            seen << QStringLiteral("cancel at 20.05 s: %1").arg(part<QPushButton>(*wait, "BitBtnCancel")->isEnabled());
            part<QPushButton>(*wait, "BitBtnCancel")->click();
            seen << QStringLiteral("confirm after cancel: %1").arg(part<QPushButton>(*wait, "BitBtnConfirm")->isEnabled());
        }
        if (clock.now == 30000) {
            part<QPushButton>(*wait, "BitBtnConfirm")->click();
            confirmedAt = clock.now;
        }
    };
    EXPECT_FALSE(front->Purchase(Money::fromText(QStringLiteral("10.00")), Money()));
    EXPECT_EQ(seen, QStringList({"cancel at 10 s: 0", "cancel at 19.95 s: 0", "cancel at 20.05 s: 1",
                                 "confirm after cancel: 1"}));
    // The wait ends at the next poll after Confirm.
    EXPECT_EQ(clock.now, confirmedAt);
    EXPECT_TRUE(front->GetLastError().startsWith(QStringLiteral("Transaction cancelled.\n\n")));
    // Nobody seems to have taken the command, but the till cannot show it: its file is taken
    // back, and the payment stays awaited until it answers or a manager confirms.
    EXPECT_TRUE(front->GetLastError().endsWith(QStringLiteral("or a manager confirms that it has finished.")));
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("cmd/trec0000.in"))));
    EXPECT_TRUE(front->HasOutstandingCommand());
    EXPECT_FALSE(wait->isVisible());
    EXPECT_TRUE(readAll(logPath()).contains(QStringLiteral("TPDQGeneral: Purchase cancelled at the till")));
}

TEST_F(CardTerminalFront, NothingElseStartsWhileAWaitIsOn)
{
    ScriptedMessages script(true);
    ASSERT_TRUE(start(TPDQGeneral::Simulator));
    bool secondStarted = true;
    QWidget *modal = nullptr;
    clock.atPause = [&] {
        modal = QApplication::activeModalWidget();
        secondStarted = front->Purchase(Money::fromText(QStringLiteral("1.00")), Money());
    };
    EXPECT_TRUE(front->Purchase(Money::fromText(QStringLiteral("2.00")), Money()));
    EXPECT_FALSE(secondStarted);
    EXPECT_EQ(modal, front->WaitWindow());
    EXPECT_EQ(script.requests().size(), 1);  // one question: the first payment's
}
