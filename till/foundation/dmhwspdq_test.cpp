#include "till/foundation/dmhws.h"

#include "platform/messages/messages.h"
#include "till/foundation/cardterminal/formwaitcancel.h"
#include "till/foundation/cardterminal/pdqgeneral.h"
#include "till/foundation/cardterminal/testing/pdqtestclock.h"
#include "till/foundation/cardterminal/testing/tilldatabase.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include "testsupport/formparts.h"

namespace {

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void writeText(const QString &path, const QString &text)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
}

// The till's card-terminal calls on the hardware data module: start-up, payments and the
// messages the cashier sees.
class TDMHWSCardTerminal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hws.Settings->RootPath = root.path() + u'/';
        hws.TillDatabase = &till.session;
        hws.Log().setLogFileName(tillLog());
        hws.Log().setLogEnabled(true);
        clock.atPause = [this] {
            QThread::msleep(1);  // the responder's turn
            // The cashier gives up once Cancel is there, and only after the terminal took the
            // payment: one it never took would be withdrawn.
            TFormWaitCancel *wait = hws.PDQ->WaitWindow();
            if (wait && part<QPushButton>(*wait, "BitBtnCancel")->isEnabled()
                && !QFile::exists(root.filePath(QStringLiteral("cmd/trec0000.in")))) {
                part<QPushButton>(*wait, "BitBtnCancel")->click();
                part<QPushButton>(*wait, "BitBtnConfirm")->click();
            }
        };
    }

    void TearDown() override
    {
        responder.kill();
        responder.waitForFinished();
    }

    void startTerminal(int type, const QString &programs = QStringLiteral(CARDLIB_PROGRAMS))
    {
        hws.Settings->PDQTypeID = type;
        hws.PDQ = std::make_unique<TPDQGeneral>(clock.timing(), programs);
        hws.StartPDQ();
    }

    void startResponder(const QStringList &script = {})
    {
        QDir(root.path()).mkpath(QStringLiteral("cmd"));
        writeText(root.filePath(QStringLiteral("pdq_commidea_ociusforpc.ini")),
                  QStringLiteral("[general]\r\nCmdDir=%1/cmd/\r\n[login]\r\nTerUserID=U7\r\nTerUserPIN=4321\r\n"
                                 "[receipt]\r\nRctDir=%1/cmd/\r\nRctMerFName=m.txt\r\nRctCustFName=c.txt\r\n"
                                 "RctRepFName=r.txt\r\n")
                      .arg(root.path()));
        writeText(root.filePath(QStringLiteral("script.txt")), script.join(u'\n'));
        responder.start(QStringLiteral(PDQ_RESPONDER),
                        {root.filePath(QStringLiteral("pdq_commidea_ociusforpc.ini")), QStringLiteral("--script"),
                         root.filePath(QStringLiteral("script.txt")), QStringLiteral("--received"), received()});
        ASSERT_TRUE(responder.waitForStarted());
    }

    QString tillLog() const { return root.filePath(QStringLiteral("pos.log")); }
    QString terminalLog() const { return root.filePath(QStringLiteral("pqdlog.txt")); }
    QString received() const { return root.filePath(QStringLiteral("received.txt")); }
    QString answerFile() const { return root.filePath(QStringLiteral("cmd/trec0000.out")); }

    QTemporaryDir root;
    CardTerminalTillDatabase till;
    ScriptedMessages messages;
    PdqTestClock clock;
    TDMHWS hws;
    QProcess responder;
};

} // namespace

TEST_F(TDMHWSCardTerminal, NoTerminalMeansNoLogNoLoginAndInactive)
{
    startTerminal(TPDQGeneral::None);
    EXPECT_FALSE(hws.PDQ->IsActive());
    EXPECT_FALSE(readText(tillLog()).contains(QStringLiteral("Starting PDQ")));
    EXPECT_FALSE(QFile::exists(terminalLog()));
    EXPECT_TRUE(messages.requests().isEmpty());
    QStringList report;
    EXPECT_FALSE(hws.AddPDQReport(report, true));
    EXPECT_TRUE(report.isEmpty());
}

TEST_F(TDMHWSCardTerminal, FailedLoginIsShownOnceAndLeavesTheTerminalOff)
{
    writeText(root.filePath(QStringLiteral("pdq_commidea_ociusforpc.ini")),
              QStringLiteral("[general]\r\nCmdDir=%1/missing/\r\n[receipt]\r\nRctDir=%1/rct/\r\n").arg(root.path()));
    startTerminal(TPDQGeneral::FileExchange);
    EXPECT_FALSE(hws.PDQ->IsActive());
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests().at(0).caption, QStringLiteral("Message"));
    EXPECT_TRUE(messages.requests().at(0).text.startsWith(QStringLiteral("Error: Cannot write the card terminal's command file")));
    EXPECT_TRUE(readText(tillLog()).contains(QStringLiteral("Starting PDQ...")));
    EXPECT_EQ(clock.pauses, QList<int>({250}));  // no wait: the command could not be sent

    QStringList report;
    EXPECT_FALSE(hws.AddPDQReport(report, false));
    EXPECT_FALSE(hws.PDQPayment(Money::fromText(QStringLiteral("5.00")), Money()));
}

TEST_F(TDMHWSCardTerminal, PaymentOutcomesAsTheCashierSeesThem)
{
    struct Case
    {
        int type;
        const char *programs;
        const char *amount;
        bool confirm;       // the simulator's operator
        bool approved;
        const char *shown;  // the one message, or none
    };
    const Case cases[] = {
        {TPDQGeneral::Simulator, CARDLIB_PROGRAMS, "30.00", true, true, nullptr},
        {TPDQGeneral::Simulator, CARDLIB_PROGRAMS, "30.00", false, false, "Error: pdq_test_debug::GetResultMsg"},
        {TPDQGeneral::Library, CARDLIB_PROGRAMS, "30.00", false, true, nullptr},
        {TPDQGeneral::Library, CARDLIB_PROGRAMS, "-5.00", false, true, nullptr},
        {TPDQGeneral::Library, CARDLIB_DECLINING, "30.00", false, false, "Error: "},
        {TPDQGeneral::Library, "/nonexistent", "30.00", false, false, "Error: The card terminal library is not loaded."},
        {TPDQGeneral::Library, CARDLIB_PROGRAMS, "0.00", false, false, "Payment amount cannot be zero."},
    };
    for (const Case &c : cases) {
        startTerminal(c.type, QString::fromLatin1(c.programs));
        messages.clear();
        messages.answerNext(c.confirm);
        EXPECT_EQ(hws.PDQPayment(Money::fromText(QString::fromLatin1(c.amount)), Money()), c.approved) << c.programs;
        QStringList shown;
        for (const MessageRequest &request : messages.requests()) {
            if (request.caption != QStringLiteral("pdq_test_debug"))
                shown << request.text;
        }
        EXPECT_EQ(shown, c.shown ? QStringList{QString::fromLatin1(c.shown)} : QStringList()) << c.programs << c.amount;
    }
    const QString log = readText(tillLog());
    EXPECT_TRUE(log.contains(QStringLiteral("PDQ Payment: 30\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("PDQ Payment: -5\r\n")));
}

TEST_F(TDMHWSCardTerminal, WholeRunLeavesNoPinOrReceiptLineInEitherLog)
{
    startResponder();
    startTerminal(TPDQGeneral::FileExchange);
    ASSERT_TRUE(hws.PDQ->IsActive());
    EXPECT_TRUE(hws.PDQPayment(Money::fromText(QStringLiteral("12.00")), Money::fromText(QStringLiteral("2.00"))));
    EXPECT_TRUE(hws.PDQPayment(Money::fromText(QStringLiteral("-3.00")), Money()));
    QStringList report;
    EXPECT_TRUE(hws.AddPDQReport(report, true));
    EXPECT_EQ(report.value(0), QStringLiteral("X REPORT"));
    hws.PDQ->Logout();

    startTerminal(TPDQGeneral::Simulator);
    messages.answerNext(true);
    EXPECT_TRUE(hws.PDQPayment(Money::fromText(QStringLiteral("4.00")), Money()));

    for (const QString &log : {readText(tillLog()), readText(terminalLog())}) {
        ASSERT_FALSE(log.isEmpty());
        EXPECT_FALSE(log.contains(QStringLiteral("4321")));                 // the PIN
        EXPECT_FALSE(log.contains(QStringLiteral("1234")));                 // card numbers
        EXPECT_FALSE(log.contains(QStringLiteral("COPY")));                 // the terminal's receipts
        EXPECT_FALSE(log.contains(QStringLiteral("TRANSACTIONS 3")));       // its report
    }
    EXPECT_TRUE(readText(terminalLog()).contains(QStringLiteral("d_O4PC_WriteIn: L,U7,****,0000,01FF")));
}

TEST_F(TDMHWSCardTerminal, ALateApprovalIsShownAndTheCashierDecidesBeforeTheNextPaymentIsSent)
{
    startResponder({"approve", "hold", "approve"});
    startTerminal(TPDQGeneral::FileExchange);
    ASSERT_TRUE(hws.PDQ->IsActive());
    EXPECT_FALSE(hws.PDQPayment(Money::fromText(QStringLiteral("8.00")), Money()));  // given up at the till
    writeText(root.filePath(QStringLiteral("cmd/release")), QStringLiteral("go"));
    QDeadlineTimer limit(20000);  // a net against a responder gone, never a measure of speed
    while (!QFile::exists(answerFile()) && !limit.hasExpired())
        QThread::msleep(2);
    ASSERT_TRUE(QFile::exists(answerFile()));
    const QString sentBefore = readText(received());

    // The cashier sees the approval first and sends nothing more.
    messages.clear();
    messages.answerNext(false);
    EXPECT_FALSE(hws.PDQPayment(Money::fromText(QStringLiteral("8.00")), Money()));
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_TRUE(messages.requests().at(0).text.contains(QStringLiteral("approved a payment after the till had stopped")));
    EXPECT_TRUE(messages.requests().at(0).text.endsWith(QStringLiteral("Send this payment to the card terminal now?")));
    EXPECT_EQ(readText(received()), sentBefore);

    // Told once: the next payment goes without a question.
    messages.clear();
    EXPECT_TRUE(hws.PDQPayment(Money::fromText(QStringLiteral("8.00")), Money()));
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_EQ(readText(received()).count(QStringLiteral("T,")), 2);
}

TEST_F(TDMHWSCardTerminal, ALateApprovalLeftFromTheLastRunIsShownAtStartUp)
{
    startResponder();
    writeText(answerFile(), QStringLiteral("0,1,,,,,,,,,,,VISA,,,,,APPROVED,,,\r\n"));
    startTerminal(TPDQGeneral::FileExchange);
    EXPECT_TRUE(hws.PDQ->IsActive());
    // Told as a payment without a sale, which a manager may settle.
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_TRUE(messages.requests().at(0).text.startsWith(QStringLiteral("A card payment of an unknown amount was approved at ")))
        << messages.requests().at(0).text.toStdString();
    EXPECT_TRUE(messages.requests().at(0).text.contains(QStringLiteral("its sale was not saved: the card has been charged (VISA)")));
    EXPECT_FALSE(QFile::exists(answerFile()));
    QStringList report;
    hws.AddPDQReport(report, true);
    ASSERT_FALSE(report.isEmpty());
    EXPECT_TRUE(report.last().startsWith(QStringLiteral("CARD APPROVED, NO SALE: "))) << report.last().toStdString();
}

TEST_F(TDMHWSCardTerminal, APaymentGivenUpIsAnsweredBeforeTheNextIsSentOrAManagerConfirmsItFinished)
{
    startResponder({"approve", "hold", "approve", "none", "approve"});
    startTerminal(TPDQGeneral::FileExchange);
    ASSERT_TRUE(hws.PDQ->IsActive());
    QStringList rightsAsked;
    bool managerSignedOn = false;
    hws.CheckRight = [&](const QString &right) {
        rightsAsked << right;
        return managerSignedOn;
    };
    const auto paymentsSent = [&] { return readText(received()).count(QStringLiteral("T,")); };

    EXPECT_FALSE(hws.PDQPayment(Money::fromText(QStringLiteral("50.00")), Money()));  // given up at the till
    EXPECT_TRUE(messages.requests().last().text.contains(QStringLiteral("Nothing more is sent")));

    // Not answered yet: the next payment is not sent.
    messages.clear();
    messages.answerNext(false);
    EXPECT_FALSE(hws.PDQPayment(Money::fromText(QStringLiteral("30.00")), Money()));
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_TRUE(messages.requests().at(0).text.contains(QStringLiteral("has not yet answered the payment of 50.00")));
    EXPECT_EQ(paymentsSent(), 1);

    // Answered now: shown as the late approval it is, then the 30.00 goes with its own answer.
    writeText(root.filePath(QStringLiteral("cmd/release")), QStringLiteral("go"));
    QDeadlineTimer limit(20000);  // a net against a responder gone, never a measure of speed
    while (!QFile::exists(answerFile()) && !limit.hasExpired())
        QThread::msleep(2);
    ASSERT_TRUE(QFile::exists(answerFile()));
    messages.clear();
    messages.answerNext(true);
    EXPECT_TRUE(hws.PDQPayment(Money::fromText(QStringLiteral("30.00")), Money()));
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_TRUE(messages.requests().at(0).text.contains(QStringLiteral("approved a payment after the till had stopped")));
    EXPECT_EQ(paymentsSent(), 2);
    EXPECT_TRUE(rightsAsked.isEmpty());

    // One never answered: only a manager's confirmation lets the next payment go.
    EXPECT_FALSE(hws.PDQPayment(Money::fromText(QStringLiteral("20.00")), Money()));
    EXPECT_EQ(paymentsSent(), 3);
    messages.clear();
    messages.answerNext(true);
    EXPECT_FALSE(hws.PDQPayment(Money::fromText(QStringLiteral("20.00")), Money()));  // no manager signed on
    EXPECT_EQ(rightsAsked, QStringList({"Management Access"}));
    EXPECT_EQ(paymentsSent(), 3);
    managerSignedOn = true;
    messages.clear();
    messages.answerNext(true);
    EXPECT_TRUE(hws.PDQPayment(Money::fromText(QStringLiteral("20.00")), Money()));
    EXPECT_EQ(paymentsSent(), 4);
    EXPECT_TRUE(readText(tillLog()).contains(QStringLiteral("The manager confirmed")));
}

// The terminal's settings are told at start-up when they cannot be used: nothing is written into
// the working folder, and the terminal stays off.
TEST_F(TDMHWSCardTerminal, UnusableTerminalSettingsAreToldAtStartUp)
{
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), root.filePath(QStringLiteral("pdq_commidea_ociusforpc.ini"))));
    startTerminal(TPDQGeneral::FileExchange);
    EXPECT_FALSE(hws.PDQ->IsActive());
    ASSERT_EQ(messages.requests().size(), 2);
    EXPECT_EQ(messages.requests().at(0).caption, QStringLiteral("Warning"));
    EXPECT_TRUE(messages.requests().at(0).text.startsWith(QStringLiteral("Settings file ")))
        << messages.requests().at(0).text.toStdString();
    EXPECT_TRUE(messages.requests().at(0).text.contains(QStringLiteral("CmdDir= in")));
    EXPECT_TRUE(messages.requests().at(1).text.startsWith(QStringLiteral("Error: ")));
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("login000.in"))));
    EXPECT_FALSE(QFile::exists(QStringLiteral("login000.in")));
}
