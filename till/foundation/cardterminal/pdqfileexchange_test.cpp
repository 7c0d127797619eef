#include "till/foundation/cardterminal/pdqcommideaociusforpc.h"
#include "till/foundation/cardterminal/pdqgeneral.h"

#include "till/foundation/cardterminal/formwaitcancel.h"
#include "till/foundation/cardterminal/testing/pdqtestclock.h"
#include "till/foundation/cardterminal/testing/tilldatabase.h"
#include "till/foundation/possetupclass.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include "testsupport/formparts.h"

#include <sys/stat.h>

namespace {

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// Waits for another process's work (never a measure of speed: the limit is only a safety net).
bool waitFor(const std::function<bool()> &done)
{
    QDeadlineTimer limit(20000);
    while (!done()) {
        if (limit.hasExpired())
            return false;
        QThread::msleep(2);
    }
    return true;
}

// The till's side of the file exchange against the responder process, which plays the
// terminal software.
class FileExchange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("cmd")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("rct")));
        writeSettings(path(QStringLiteral("cmd/")));
    }

    void TearDown() override
    {
        responder.kill();
        responder.waitForFinished();
    }

    QString path(const QString &name) const { return root.filePath(name); }

    void writeSettings(const QString &commandFolder)
    {
        writeBytes(path(pdq_commidea_ociusforpc::SettingsFileName),
                   QStringLiteral("[general]\r\nCmdDir=%1\r\n"
                                  "[login]\r\nTerUserID=ID1\r\nTerUserPIN=9876\r\n"
                                  "[transaction]\r\nTranAccNo=ACC1\r\nTranAccID=AID1\r\n"
                                  "[receipt]\r\nRctDir=%2\r\nRctMerFName=merchant.txt\r\nRctCustFName=customer.txt\r\n"
                                  "RctRepFName=report.txt\r\n")
                       .arg(commandFolder, path(QStringLiteral("rct/")))
                       .toUtf8());
    }

    void startResponder(const QStringList &script)
    {
        writeBytes(path(QStringLiteral("script.txt")), script.join(u'\n').toUtf8());
        responder.start(QStringLiteral(PDQ_RESPONDER),
                        {path(pdq_commidea_ociusforpc::SettingsFileName), QStringLiteral("--script"),
                         path(QStringLiteral("script.txt")), QStringLiteral("--received"), path(QStringLiteral("received.txt"))});
        ASSERT_TRUE(responder.waitForStarted());
    }

    // The till's start-up of the terminal. The cashier waits for the responder's answer, and
    // gives up once Cancel is there only where the test says no usable answer will come, and
    // only once the responder has done what it does with the command.
    bool start()
    {
        settings.RootPath = root.path() + u'/';
        settings.PDQTypeID = TPDQGeneral::FileExchange;
        clock.atPause = [this] { atPause(); };
        front = std::make_unique<TPDQGeneral>(clock.timing());
        front->Init(&settings);
        front->SetCommandLog(till.session);
        front->Configure();
        front->SetLogFile(path(QStringLiteral("pqdlog.txt")));
        const bool loggedIn = front->Login();
        front->SetActive(loggedIn);
        front->SetPrintCallback([this](const QStringList &lines) {
            printed << lines;
            tenderWhenPrinted << front->GetTenderName();
        });
        return loggedIn;
    }

    void atPause()
    {
        QThread::msleep(1);  // gives the responder its turn; the till's own clock moves by the pause
        if (releaseHalf) {
            const QByteArray out = readBytes(path(QStringLiteral("cmd/trec0000.out")));
            // The terminal pauses between the halves for many of the till's polls.
            if (!out.isEmpty() && !out.contains('\n') && ++halfSightings == HalfPolls) {
                writeBytes(path(QStringLiteral("cmd/release")), "go");
                EXPECT_TRUE(waitFor([&] { return readBytes(path(QStringLiteral("cmd/trec0000.out"))).contains('\n'); }));
            }
        }
        TFormWaitCancel *wait = front->WaitWindow();
        if (!part<QPushButton>(*wait, "BitBtnCancel")->isEnabled()) {
            cancelAllowed.invalidate();
            return;
        }
        // The till's clock runs far ahead of the responder, a process of its own that a busy
        // machine may keep waiting for seconds: an answer still to come is waited for.
        if (!cancelAllowed.isValid())
            cancelAllowed.start();
        const bool responderGone = cancelAllowed.hasExpired(ResponderSilenceMs);
        if ((giveUpWhen && giveUpWhen()) || responderGone) {
            EXPECT_FALSE(responderGone) << "no answer from the responder";
            part<QPushButton>(*wait, "BitBtnCancel")->click();
            part<QPushButton>(*wait, "BitBtnConfirm")->click();
        }
    }

    static constexpr int HalfPolls = 10;
    static constexpr int ResponderSilenceMs = 60000;  // a net against a responder gone, never met

    QTemporaryDir root;
    CardTerminalTillDatabase till;
    TPOSSetupClass settings;
    PdqTestClock clock;
    QProcess responder;
    std::unique_ptr<TPDQGeneral> front;
    QList<QStringList> printed;
    QStringList tenderWhenPrinted;
    bool releaseHalf = false;
    int halfSightings = 0;
    // Set for a command whose step never gives a usable answer: when the responder is done.
    std::function<bool()> giveUpWhen;
    std::function<bool()> commandTaken = [this] { return !QFile::exists(path(QStringLiteral("cmd/trec0000.in"))); };
    std::function<bool()> answerWritten = [this] { return QFile::exists(path(QStringLiteral("cmd/trec0000.out"))); };
    QElapsedTimer cancelAllowed;
};

} // namespace

TEST_F(FileExchange, CommandRecordsReceiptsAndReports)
{
    startResponder({"approve", "approve VISA", "approve MASTERCARD", "approve", "approve", "approve", "approve"});
    ASSERT_TRUE(start());
    front->SetReference(QStringLiteral("pdq 20260102"));

    // A stale receipt from an earlier command is kept aside unprinted.
    writeBytes(path(QStringLiteral("rct/merchant.txt")), "STALE\r\n");
    EXPECT_TRUE(front->Purchase(Money::fromText(QStringLiteral("30.00")), Money::fromText(QStringLiteral("20.00"))));
    EXPECT_EQ(front->GetTenderName(), QStringLiteral("VISA"));
    EXPECT_TRUE(front->Refund(Money::fromText(QStringLiteral("-5.00"))));
    EXPECT_EQ(front->GetTenderName(), QStringLiteral("MASTERCARD"));

    QStringList xReport;
    QStringList zReport;
    EXPECT_TRUE(front->PushOfflineTrans());
    EXPECT_TRUE(front->GetReport(xReport, true));
    EXPECT_TRUE(front->PushOfflineTrans());
    EXPECT_TRUE(front->GetReport(zReport, false));
    front->Logout();
    ASSERT_TRUE(waitFor([&] { return !QFile::exists(path(QStringLiteral("cmd/logout00.in"))); }));

    EXPECT_EQ(readBytes(path(QStringLiteral("received.txt"))),
              QByteArray("L,ID1,9876,0000,01FF\r\n"
                         "T,ACC1,01,0000,,,,,,,10.00,20.00,,,,,,,,,,,pdq 20260102,AID1\r\n"
                         "T,ACC1,02,0000,,,,,,,5.00,0.00,,,,,,,,,,,pdq 20260102,AID1\r\n"
                         "OLS,\r\n"
                         "REP,2\r\n"
                         "OLS,\r\n"
                         "REP,1\r\n"
                         "O,0\r\n"));
    EXPECT_EQ(xReport, QStringList({"X REPORT", "TRANSACTIONS 3", "TOTAL 42.00"}));
    EXPECT_EQ(zReport, QStringList({"Z REPORT", "TRANSACTIONS 3", "TOTAL 42.00"}));
    EXPECT_EQ(printed, QList<QStringList>({{"MERCHANT COPY", "SALE", "VISA ************1234", "AMOUNT 10.00"},
                                          {"CUSTOMER COPY", "SALE", "VISA ************1234", "AMOUNT 10.00"},
                                          {"MERCHANT COPY", "REFUND", "VISA ************1234", "AMOUNT 5.00"},
                                          {"CUSTOMER COPY", "REFUND", "VISA ************1234", "AMOUNT 5.00"}}));
    // Printed while the terminal worked, before its answer named the tender.
    EXPECT_EQ(tenderWhenPrinted, QStringList({"", "", "", ""}));
    const QStringList kept = QDir(path(QStringLiteral("rct"))).entryList({QStringLiteral("merchant.txt.kept-*")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readBytes(path(QStringLiteral("rct/") + kept.at(0))), QByteArray("STALE\r\n"));

    const QByteArray log = readBytes(path(QStringLiteral("pqdlog.txt")));
    EXPECT_TRUE(log.contains("d_O4PC_WriteIn: L,ID1,****,0000,01FF\r\n"));
    EXPECT_TRUE(log.contains("d_O4PC_ReadOut: trec0000.out\r\n"));
    EXPECT_TRUE(log.contains("d_O4PC_ReadCmdToList:\r\n== d_LastResultID: + 0\r\n== d_LastResultMsg: + APPROVED\r\n"));
    EXPECT_FALSE(log.contains("9876"));
    EXPECT_FALSE(log.contains("1234"));
    EXPECT_FALSE(log.contains("COPY"));
}

TEST_F(FileExchange, AnswersDecideThePayment)
{
    struct Case
    {
        const char *step;
        bool approved;
        const char *lastError;  // its start
    };
    const Case cases[] = {
        {"approve AMEX", true, ""},
        {"decline 5 CARD DECLINED", false, "CARD DECLINED"},
        {"short", false, "The card terminal's answer is too short: 3 fields."},
        // never taken: the cashier gives up, warned that it may have been approved
        {"emptyline", false, "Transaction cancelled.\n\nThe card terminal's answer could not be read: the payment may "
                             "have been approved."},
        {"none", false, "Transaction cancelled."},
        {"noeol", true, ""},                             // every field, and quiet long enough: whole
        {"halves", true, ""},                            // the half is not taken for an answer
        {"halves 30", true, ""},                         // every field, the message cut: not yet quiet
    };
    QStringList script = {"approve"};
    for (const Case &c : cases)
        script << QString::fromLatin1(c.step);
    startResponder(script);
    ASSERT_TRUE(start());
    for (const Case &c : cases) {
        releaseHalf = QByteArray(c.step).startsWith("halves");
        halfSightings = 0;
        giveUpWhen = QByteArray(c.step) == "emptyline" ? answerWritten
                     : QByteArray(c.step) == "none"    ? commandTaken
                                                       : std::function<bool()>();
        EXPECT_EQ(front->Purchase(Money::fromText(QStringLiteral("4.00")), Money()), c.approved) << c.step;
        if (!c.approved) {
            EXPECT_TRUE(front->GetLastError().startsWith(QString::fromLatin1(c.lastError))) << c.step;
        }
        // Nothing of the answer is left for the next command; a command given up after the
        // terminal took it is confirmed finished by the manager.
        QFile::remove(path(QStringLiteral("cmd/trec0000.out")));
        EXPECT_EQ(front->HasOutstandingCommand(), QByteArray(c.step) == "emptyline" || QByteArray(c.step) == "none")
            << c.step;
        front->ConfirmTerminalFinished();
    }
    EXPECT_EQ(front->GetTenderName(), QStringLiteral("VISA"));
    const QByteArray log = readBytes(path(QStringLiteral("pqdlog.txt")));
    EXPECT_EQ(log.count("has no first line"), 1);
    EXPECT_FALSE(log.contains("== d_LastResultMsg: + APPR\r\n"));
}

TEST_F(FileExchange, LateApprovalIsFoundBeforeTheNextPaymentIsSent)
{
    startResponder({"approve", "hold", "approve"});
    ASSERT_TRUE(start());
    giveUpWhen = commandTaken;
    EXPECT_FALSE(front->Purchase(Money::fromText(QStringLiteral("8.00")), Money()));  // given up at the till
    giveUpWhen = nullptr;
    EXPECT_TRUE(front->GetLastError().startsWith(QStringLiteral("Transaction cancelled.")));

    writeBytes(path(QStringLiteral("cmd/release")), "go");
    ASSERT_TRUE(waitFor([&] { return QFile::exists(path(QStringLiteral("cmd/trec0000.out"))); }));

    // Looked for before anything new is sent: shown once.
    const QString notice = front->TakeLateApproval();
    EXPECT_TRUE(notice.contains(QStringLiteral("did not record"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("VISA, APPROVED"))) << notice.toStdString();
    EXPECT_TRUE(front->TakeLateApproval().isEmpty());
    EXPECT_TRUE(readBytes(path(QStringLiteral("pqdlog.txt")))
                    .contains("Late answer to trec0000: result 0, tender VISA, message APPROVED"));
    EXPECT_TRUE(front->Purchase(Money::fromText(QStringLiteral("8.00")), Money()));
}

TEST_F(FileExchange, ALateAnswerFoundAtSendingStopsTheCommand)
{
    struct Case
    {
        const char *answer;
        bool sent;
        const char *notice;  // part of the reason the command was not sent
    };
    const Case cases[] = {
        {"0,1,,,,,,,,,,,VISA,,,,,APPROVED,,,\r\n", false, "approved a payment"},
        {"0,1,,,,,,,,,,,VISA,,,,,APP", false, "approved a payment"},  // every field, no line end
        {"0,1,,,,,,", false, "could not be read"},                     // half written
        {"5,1,,,,,,,,,,,VISA,,,,,DECLINED,,,\r\n", true, ""},          // a decline charged nothing
    };
    for (const Case &c : cases) {
        pdq_commidea_ociusforpc driver;
        driver.Configure(root.path() + u'/');
        driver.SetLogFile(path(QStringLiteral("pqdlog.txt")), true);
        writeBytes(path(QStringLiteral("cmd/trec0000.out")), c.answer);
        EXPECT_EQ(driver.Purchase(Money::fromText(QStringLiteral("3.00")), Money()), c.sent) << c.answer;
        EXPECT_EQ(QFile::exists(path(QStringLiteral("cmd/trec0000.in"))), c.sent) << c.answer;
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("cmd/trec0000.out")))) << c.answer;
        EXPECT_TRUE(driver.SendError().contains(QString::fromLatin1(c.notice))) << c.answer;
        QFile::remove(path(QStringLiteral("cmd/trec0000.in")));
    }
}

TEST_F(FileExchange, MissingCommandFolderFailsAtOnce)
{
    writeSettings(path(QStringLiteral("missing/")));
    EXPECT_FALSE(start());
    EXPECT_TRUE(front->GetLastError().startsWith(QStringLiteral("Cannot write the card terminal's command file")))
        << front->GetLastError().toStdString();
    EXPECT_TRUE(clock.pauses.isEmpty());
    EXPECT_FALSE(front->WaitWindow()->isVisible());
}

TEST_F(FileExchange, CommandFileIsWholeAndTheOwnersOnly)
{
    pdq_commidea_ociusforpc driver;
    driver.Configure(root.path() + u'/');
    ASSERT_TRUE(driver.StartLogin());
    const QString command = path(QStringLiteral("cmd/login000.in"));
    EXPECT_EQ(readBytes(command), QByteArray("L,ID1,9876,0000,01FF\r\n"));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther;
    EXPECT_EQ(QFileInfo(command).permissions() & others, QFileDevice::Permissions());
    EXPECT_EQ(QDir(path(QStringLiteral("cmd"))).entryList(QDir::Files | QDir::Hidden), QStringList({"login000.in"}));
}

TEST_F(FileExchange, MissingSettingsFileGivesTheDefaults)
{
    QFile::remove(path(pdq_commidea_ociusforpc::SettingsFileName));
    pdq_commidea_ociusforpc driver;
    EXPECT_TRUE(driver.Configure(root.path() + u'/'));
    EXPECT_TRUE(driver.Setup().CmdDir.isEmpty());
    EXPECT_EQ(driver.Setup().TerMenuOp, QStringLiteral("0000,01FF"));
    EXPECT_EQ(driver.TransactionRecord(QStringLiteral("01"), Money::fromText(QStringLiteral("1")), Money()),
              QStringLiteral("T,,01,0000,,,,,,,1.00,0.00,,,,,,,,,,,,"));
}

TEST_F(FileExchange, ACancelledPaymentAnsweredLaterIsNeverTakenForTheNextOne)
{
    startResponder({"approve", "hold", "approve"});
    ASSERT_TRUE(start());
    giveUpWhen = commandTaken;
    EXPECT_FALSE(front->Purchase(Money::fromText(QStringLiteral("50.00")), Money()));
    giveUpWhen = nullptr;
    EXPECT_TRUE(front->GetLastError().contains(QStringLiteral("Nothing more is sent to the card terminal until it answers")))
        << front->GetLastError().toStdString();
    ASSERT_TRUE(front->HasOutstandingCommand());
    EXPECT_TRUE(front->OutstandingCommandNotice().contains(QStringLiteral("the payment of 50.00")));

    // The next payment is not sent while the cancelled one may still be answered.
    const int pausesBefore = clock.pauses.size();
    EXPECT_FALSE(front->Purchase(Money::fromText(QStringLiteral("30.00")), Money()));
    EXPECT_EQ(clock.pauses.size(), pausesBefore);  // no wait: nothing was sent
    EXPECT_TRUE(front->GetLastError().contains(QStringLiteral("the payment of 50.00")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("cmd/trec0000.in"))));

    // The terminal answers the 50.00 only now: read as the late answer it is.
    writeBytes(path(QStringLiteral("cmd/release")), "go");
    ASSERT_TRUE(waitFor([&] { return QFile::exists(path(QStringLiteral("cmd/trec0000.out"))); }));
    EXPECT_TRUE(front->TakeLateApproval().contains(QStringLiteral("did not record")));
    EXPECT_FALSE(front->HasOutstandingCommand());
    EXPECT_FALSE(QFile::exists(path(pdq_commidea_ociusforpc::OutstandingFileName)));

    EXPECT_TRUE(front->Purchase(Money::fromText(QStringLiteral("30.00")), Money()));
    const QList<QByteArray> sent = readBytes(path(QStringLiteral("received.txt"))).split('\n');
    QList<QByteArray> payments;
    for (const QByteArray &line : sent) {
        if (line.startsWith("T,"))
            payments << line.split(',').value(10);
    }
    EXPECT_EQ(payments, QList<QByteArray>({"50.00", "30.00"}));
}

// Whether the software read the command before its file went cannot be told: giving up never
// releases it.
TEST_F(FileExchange, GivingUpBeforeTheTerminalTookTheCommandStillAwaitsIt)
{
    startResponder({"approve"});
    ASSERT_TRUE(start());
    responder.kill();  // the terminal software stops taking commands
    responder.waitForFinished();
    giveUpWhen = [] { return true; };
    EXPECT_FALSE(front->Purchase(Money::fromText(QStringLiteral("7.00")), Money()));
    EXPECT_EQ(front->GetLastError(),
              QStringLiteral("Transaction cancelled.\n\nThe card terminal may still approve this payment: check the "
                             "terminal before taking payment again.\n\nNothing more is sent to the card terminal until "
                             "it answers, or a manager confirms that it has finished."));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("cmd/trec0000.in"))));
    EXPECT_TRUE(front->HasOutstandingCommand());
    EXPECT_TRUE(front->OutstandingCommandNotice().contains(QStringLiteral("the payment of 7.00")));
    EXPECT_TRUE(readBytes(path(QStringLiteral("pqdlog.txt"))).contains("Given up at the till: trec0000 command file removed"));
}

TEST_F(FileExchange, ALateApprovalsReceiptsAreKeptWhenTheyCannotBePrinted)
{
    pdq_commidea_ociusforpc driver;  // no printer yet: as at start-up before the login
    driver.Configure(root.path() + u'/');
    writeBytes(path(QStringLiteral("rct/customer.txt")), "CUSTOMER 9.00\r\n");
    writeBytes(path(QStringLiteral("cmd/trec0000.out")), "0,1,,,,,,,,,,,VISA,,,,,APPROVED,,,\r\n");
    EXPECT_FALSE(driver.TakeLateApproval().isEmpty());
    EXPECT_EQ(readBytes(path(QStringLiteral("rct/customer.txt"))), QByteArray("CUSTOMER 9.00\r\n"));

    // The next command does not print it with its own, nor delete it: it is kept aside.
    ASSERT_TRUE(driver.StartLogin());
    const QStringList kept = QDir(path(QStringLiteral("rct"))).entryList({QStringLiteral("customer.txt.kept-*")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readBytes(path(QStringLiteral("rct/") + kept.at(0))), QByteArray("CUSTOMER 9.00\r\n"));
}

namespace {

enum class Kind { LinkToZero, Fifo, Folder, TooLarge };

bool makeEntry(Kind kind, const QString &path)
{
    switch (kind) {
    case Kind::LinkToZero:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case Kind::Fifo:
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case Kind::Folder:
        return QDir().mkdir(path);
    case Kind::TooLarge: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.resize(RegularFile::DefaultLimit + 1);
    }
    }
    return false;
}

bool entryThere(const QString &path)
{
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace

// Whatever stands in the place of a file of the terminal's, the till reads only a plain file:
// no poll hangs, the entry is logged once and moved aside, and the payment goes on.
TEST_F(FileExchange, OnlyAPlainFileOfTheTerminalsIsRead)
{
    const struct
    {
        Kind kind;
        const char *name;
    } kinds[] = {{Kind::LinkToZero, "link to /dev/zero"}, {Kind::Fifo, "FIFO"}, {Kind::Folder, "folder"},
                 {Kind::TooLarge, "too large"}};
    const QStringList roles = {"cmd/trec0000.out", "rct/merchant.txt", "rct/customer.txt", "rct/report.txt",
                               "late cmd/trec0000.out"};
    int run = 0;
    for (const auto &kind : kinds) {
        for (const QString &role : roles) {
            const QString where = QString(role).remove(QStringLiteral("late "));
            const QString entry = path(where);
            const QString log = path(QStringLiteral("pqdlog%1.txt").arg(++run));
            const std::string name = std::string(kind.name) + " as " + role.toStdString();
            pdq_commidea_ociusforpc driver;
            driver.Configure(root.path() + u'/');
            driver.SetLogFile(log, true);
            QList<QStringList> printed;
            driver.SetPrintCallback([&](const QStringList &lines) { printed << lines; });

            const bool report = where.endsWith(QStringLiteral("report.txt"));
            if (role.startsWith(QStringLiteral("late"))) {
                // At start-up, as left by the last run.
                ASSERT_TRUE(makeEntry(kind.kind, entry)) << name;
                EXPECT_TRUE(driver.TakeLateApproval().isEmpty()) << name;
                EXPECT_TRUE(driver.TakeLateApproval().isEmpty()) << name;
                ASSERT_TRUE(driver.Purchase(Money::fromText(QStringLiteral("2.00")), Money())) << name;
            } else if (report) {
                ASSERT_TRUE(makeEntry(kind.kind, entry)) << name;
                QStringList lines;
                EXPECT_FALSE(driver.GetReport(lines)) << name;
                EXPECT_FALSE(driver.GetReport(lines)) << name;
                EXPECT_TRUE(lines.isEmpty()) << name;
                ASSERT_TRUE(driver.Purchase(Money::fromText(QStringLiteral("2.00")), Money())) << name;
            } else {
                ASSERT_TRUE(driver.Purchase(Money::fromText(QStringLiteral("2.00")), Money())) << name;
                ASSERT_TRUE(makeEntry(kind.kind, entry)) << name;
                EXPECT_FALSE(driver.IsComplete()) << name;
                EXPECT_FALSE(driver.IsComplete()) << name;
                EXPECT_EQ(driver.AnswerUnreadable(), where.startsWith(QStringLiteral("cmd"))) << name;
            }
            EXPECT_FALSE(entryThere(entry)) << name;
            const QString folder = QFileInfo(entry).path();
            const QString file = QFileInfo(entry).fileName();
            EXPECT_EQ(QDir(folder).entryList({file + QStringLiteral(".refused-*")},
                                             QDir::AllEntries | QDir::System | QDir::Hidden)
                          .size(),
                      1)
                << name;
            EXPECT_EQ(readBytes(log).count(("Refused the card terminal's file " + entry).toUtf8()), 1) << name;

            // The terminal's real answer and receipt still go through.
            writeBytes(path(QStringLiteral("rct/customer.txt")), "CUSTOMER\r\n");
            writeBytes(path(QStringLiteral("cmd/trec0000.out")), "0,1,,,,,,,,,,,VISA,,,,,APPROVED,,,\r\n");
            EXPECT_TRUE(driver.IsComplete()) << name;
            EXPECT_TRUE(driver.ProcessResult()) << name;
            EXPECT_EQ(printed, QList<QStringList>({{"CUSTOMER"}})) << name;

            // Nothing of this case is left for the next.
            for (const QString &folderName : {QStringLiteral("cmd"), QStringLiteral("rct")}) {
                QDir dir(path(folderName));
                for (const QFileInfo &info : dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
                    if (info.isDir() && !info.isSymLink())
                        QDir(info.filePath()).removeRecursively();
                    else
                        QFile::remove(info.filePath());
                }
            }
        }
    }
}

TEST_F(FileExchange, AReceiptFileNameWithAPathIsNotUsed)
{
    writeBytes(path(QStringLiteral("SetupPOS.ini")), "[POS]\r\n");
    const char *names[] = {"../SetupPOS.ini", "..\\SetupPOS.ini", "sub/merchant.txt", "/tmp/merchant.txt", "..", "."};
    for (const char *name : names) {
        writeBytes(path(pdq_commidea_ociusforpc::SettingsFileName),
                   QStringLiteral("[general]\r\nCmdDir=%1\r\n[receipt]\r\nRctDir=%2\r\nRctMerFName=%3\r\n"
                                  "RctCustFName=customer.txt\r\n")
                       .arg(path(QStringLiteral("cmd/")), path(QStringLiteral("rct/")), QString::fromLatin1(name))
                       .toUtf8());
        QFile::remove(path(QStringLiteral("pqdlog.txt")));
        pdq_commidea_ociusforpc driver;
        driver.Configure(root.path() + u'/');
        driver.SetLogFile(path(QStringLiteral("pqdlog.txt")), true);
        EXPECT_TRUE(driver.Setup().RctMerFName.isEmpty()) << name;
        EXPECT_EQ(driver.Setup().RctCustFName, QStringLiteral("customer.txt")) << name;
        ASSERT_TRUE(driver.Purchase(Money::fromText(QStringLiteral("1.00")), Money())) << name;
        EXPECT_EQ(readBytes(path(QStringLiteral("SetupPOS.ini"))), QByteArray("[POS]\r\n")) << name;
        EXPECT_TRUE(readBytes(path(QStringLiteral("pqdlog.txt")))
                        .contains(QStringLiteral("RctMerFName=%1 in pdq_commidea_ociusforpc.ini is not a bare file name")
                                      .arg(QString::fromLatin1(name))
                                      .toUtf8()))
            << name;
        QFile::remove(path(QStringLiteral("cmd/trec0000.in")));
    }
}
