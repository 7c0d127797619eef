#include "till/foundation/cardterminal/pdqgeneral.h"

#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"
#include "till/foundation/cardterminal/cardcommandlog.h"
#include "till/foundation/cardterminal/formwaitcancel.h"
#include "till/foundation/cardterminal/pdqcommideaociusforpc.h"
#include "till/foundation/cardterminal/testing/pdqtestclock.h"
#include "till/foundation/possetupclass.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include "testsupport/formparts.h"

#include <sys/stat.h>

#include <optional>

namespace {

// The till dies: nothing in it catches this, so nothing after the stop runs.
struct TillStopped
{
};

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

const QByteArray Approved = "0,1001,,,,,,,,,,,VISA,,,,,APPROVED,,,\r\n";

// The till's card payments through the file exchange, with the test playing the terminal
// software: at each of the till's pauses it takes a command file and answers it, or holds it.
// A till restarted is a new front on the same database and folders.
class CardPaymentStops : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("cmd")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("rct")));
        writeSettings(QStringLiteral("RctDir=%1\r\n").arg(path(QStringLiteral("rct/"))));
        clock.atPause = [this] { terminalTurn(); };
    }

    QString path(const QString &name) const { return root.filePath(name); }

    void writeSettings(const QString &receiptLines)
    {
        writeBytes(path(pdq_commidea_ociusforpc::SettingsFileName),
                   QStringLiteral("[general]\r\nCmdDir=%1\r\n[receipt]\r\n%2RctMerFName=merchant.txt\r\n"
                                  "RctCustFName=customer.txt\r\nRctRepFName=report.txt\r\n")
                       .arg(path(QStringLiteral("cmd/")), receiptLines)
                       .toUtf8());
    }

    // The till started (again), logged in as far as the terminal answers logins.
    void startTill()
    {
        front.reset();
        settings.RootPath = root.path() + u'/';
        settings.PDQTypeID = TPDQGeneral::FileExchange;
        front = std::make_unique<TPDQGeneral>(clock.timing());
        front->Init(&settings);
        front->SetCommandLog(session());
        front->SetOwnFolders({settings.RootPath, settings.RootPath + QStringLiteral("receipts/pdq/")});
        front->Configure();
        front->SetLogFile(path(QStringLiteral("pqdlog.txt")));
        front->TakeOverEarlierCommands();
        front->SetPrintCallback([this](const QStringList &lines) {
            if (stopWhilePrinting)
                throw TillStopped();
            printed << lines;
        });
        lateAtStart = front->TakeLateApproval(false);
        front->SetActive(front->Login());
    }

    void stopAt(CardStep stop)
    {
        front->Reached = [stop](CardStep step) {
            if (step == stop)
                throw TillStopped();
        };
    }

    // The terminal software's turn.
    void terminalTurn()
    {
        const QString login = path(QStringLiteral("cmd/login000.in"));
        if (QFile::exists(login) && answersLogins) {
            QFile::remove(login);
            writeBytes(path(QStringLiteral("cmd/login000.out")), "0,,,,,,,,,,,,,,,,,LOGGED IN,,,\r\n");
        }
        for (const QString &command : {QStringLiteral("trec0000"), QStringLiteral("report00"), QStringLiteral("pushols0")}) {
            const QString in = path(QStringLiteral("cmd/%1.in").arg(command));
            const QByteArray record = readBytes(in);
            if (record.isEmpty() || (holding && command == QLatin1String("trec0000")))
                continue;
            QFile::remove(in);
            answer(command, record);
        }
        if (holding && holdingRecord.isEmpty()) {
            const QByteArray record = readBytes(path(QStringLiteral("cmd/trec0000.in")));
            if (!record.isEmpty()) {
                holdingRecord = record;
                taken << record.split(',').value(10);
                if (!keepsCommandFile)
                    QFile::remove(path(QStringLiteral("cmd/trec0000.in")));
            }
        }
        // The cashier gives up once Cancel is there.
        TFormWaitCancel *wait = front ? front->WaitWindow() : nullptr;
        if (cashierGivesUp && wait && part<QPushButton>(*wait, "BitBtnCancel")->isEnabled()) {
            part<QPushButton>(*wait, "BitBtnCancel")->click();
            part<QPushButton>(*wait, "BitBtnConfirm")->click();
        }
    }

    void answer(const QString &command, const QByteArray &record)
    {
        if (command == QLatin1String("trec0000")) {
            taken << record.split(',').value(10);
            writeBytes(path(QStringLiteral("rct/merchant.txt")), "MERCHANT " + record.split(',').value(10) + "\r\n");
        } else if (command == QLatin1String("report00")) {
            writeBytes(path(QStringLiteral("rct/report.txt")), "Z REPORT\r\nTOTAL " + QByteArray::number(++reports) + "\r\n");
        }
        writeBytes(path(QStringLiteral("cmd/%1.out").arg(command)), Approved);
    }

    // The terminal finishes the payment it held, taking its command file away.
    void release()
    {
        holding = false;
        QFile::remove(path(QStringLiteral("cmd/trec0000.in")));
        writeBytes(path(QStringLiteral("rct/merchant.txt")), "MERCHANT " + holdingRecord.split(',').value(10) + "\r\n");
        writeBytes(path(QStringLiteral("cmd/trec0000.out")), Approved);
        holdingRecord.clear();
    }

    CardCommandLog log() { return CardCommandLog(session()); }

    QStringList approvedWithoutSale()
    {
        QStringList amounts;
        for (const CardCommandLog::Command &payment : log().ApprovedWithoutSale())
            amounts << payment.amount.toText();
        return amounts;
    }

    QTemporaryDir root;
    TPOSSetupClass settings;
    PdqTestClock clock;
    std::unique_ptr<TPDQGeneral> front;
    QList<QStringList> printed;
    QString lateAtStart;
    QList<QByteArray> taken;  // the amounts the terminal charged
    bool answersLogins = true;
    bool holding = false;
    bool keepsCommandFile = false;
    bool cashierGivesUp = false;
    bool stopWhilePrinting = false;
    QByteArray holdingRecord;
    int reports = 0;
};

} // namespace

// Stopped at each step of a payment, the restarted till never charges a card twice, never
// takes one payment's answer for another's, and keeps every approval until it is settled.
TEST_P(CardPaymentStops, AStopAtEachStepOfAPaymentLosesNothingAndChargesNothingTwice)
{
    struct Case
    {
        CardStep stop;
        bool awaitedAtRestart;  // nothing known of the terminal: a manager must confirm
    };
    const Case cases[] = {{CardStep::Recorded, true}, {CardStep::Sent, false}, {CardStep::Answered, false}};
    for (const Case &c : cases) {
        const int step = int(c.stop);
        execute("DELETE FROM CARDCOMMANDS");
        taken.clear();
        printed.clear();
        startTill();
        ASSERT_TRUE(front->IsActive()) << step;
        stopAt(c.stop);
        EXPECT_THROW(front->Purchase(Money::fromText(QStringLiteral("50.00")), Money()), TillStopped) << step;
        terminalTurn();  // the terminal goes on while the till is down

        startTill();
        EXPECT_EQ(front->HasOutstandingCommand(), c.awaitedAtRestart) << step;
        if (c.awaitedAtRestart) {
            // Nothing more goes until a manager confirms the terminal finished.
            EXPECT_FALSE(front->Purchase(Money::fromText(QStringLiteral("30.00")), Money())) << step;
            EXPECT_TRUE(front->GetLastError().contains(QStringLiteral("has not yet answered the payment of 50.00")))
                << front->GetLastError().toStdString();
            EXPECT_TRUE(taken.isEmpty()) << step;
            front->ConfirmTerminalFinished();
            EXPECT_TRUE(approvedWithoutSale().isEmpty()) << step;
        } else {
            // The 50.00 was charged: kept, with its receipt, until a manager settles it.
            EXPECT_EQ(approvedWithoutSale(), QStringList({"50.00"})) << step;
            const QList<CardCommandLog::Command> kept = log().ApprovedWithoutSale();
            ASSERT_EQ(kept.size(), 1);
            EXPECT_EQ(kept.at(0).receiptLines(), QStringList({"MERCHANT 50.00"})) << step;
            EXPECT_EQ(kept.at(0).tenderName, QStringLiteral("VISA")) << step;
        }
        // The next payment is answered by its own answer.
        EXPECT_TRUE(front->Purchase(Money::fromText(QStringLiteral("30.00")), Money())) << step;
        const auto payment = log().Find(front->LastPaymentRecord());
        ASSERT_TRUE(payment.has_value());
        EXPECT_EQ(payment->amount.toText(), QStringLiteral("30.00"));
        EXPECT_EQ(taken.last(), QByteArray("30.00")) << step;
        EXPECT_EQ(taken.count("50.00"), c.awaitedAtRestart ? 0 : 1) << step;
    }
}

// An approval is kept in its record, not only in memory: a stop after the answer was read
// leaves it to be told at the start; the sale's save closes it.
TEST_P(CardPaymentStops, AnApprovalStaysOpenUntilItsSaleClosesIt)
{
    startTill();
    front->SetSale(QStringLiteral("010200000007"));
    ASSERT_TRUE(front->Purchase(Money::fromText(QStringLiteral("20.00")), Money::fromText(QStringLiteral("5.00"))));
    const qint64 record = front->LastPaymentRecord();
    auto payment = log().Find(record);
    ASSERT_TRUE(payment.has_value());
    EXPECT_EQ(payment->state, CardCommandLog::Answered);
    EXPECT_EQ(payment->saleNo, QStringLiteral("010200000007"));
    EXPECT_EQ(payment->cashBack.toText(), QStringLiteral("5.00"));
    EXPECT_EQ(payment->answer + QStringLiteral("\r\n"), QString::fromLatin1(Approved));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("cmd/trec0000.out"))));
    EXPECT_EQ(approvedWithoutSale(), QStringList({"20.00"}));
    EXPECT_EQ(front->UnsettledLines().size(), 1);

    // The save's transaction: closed with the sale, or not at all.
    {
        session().begin();
        EXPECT_TRUE(log().CloseForSale(record, QStringLiteral("010200000007")));
        session().rollback();
    }
    EXPECT_EQ(approvedWithoutSale(), QStringList({"20.00"}));
    EXPECT_TRUE(log().CloseForSale(record, QStringLiteral("010200000007")));
    EXPECT_FALSE(log().CloseForSale(record, QStringLiteral("010200000008")));  // never twice
    EXPECT_TRUE(approvedWithoutSale().isEmpty());
    EXPECT_EQ(log().Find(record)->closedBy, QStringLiteral("010200000007"));
}

// Terminal software that reads the command and removes its file only when it answers: the
// payment given up is never taken as not sent, and its late approval never answers the next.
TEST_P(CardPaymentStops, ATerminalThatKeepsItsCommandFileWhileItWorks)
{
    startTill();
    holding = true;
    keepsCommandFile = true;
    cashierGivesUp = true;
    EXPECT_FALSE(front->Purchase(Money::fromText(QStringLiteral("49.00")), Money()));
    cashierGivesUp = false;
    EXPECT_TRUE(front->GetLastError().contains(QStringLiteral("may still approve this payment")))
        << front->GetLastError().toStdString();
    EXPECT_TRUE(front->GetLastError().contains(QStringLiteral("Nothing more is sent")));
    EXPECT_TRUE(front->HasOutstandingCommand());

    EXPECT_FALSE(front->Purchase(Money::fromText(QStringLiteral("30.00")), Money()));
    EXPECT_TRUE(front->GetLastError().contains(QStringLiteral("the payment of 49.00")));
    EXPECT_FALSE(readBytes(path(QStringLiteral("cmd/trec0000.in"))).contains(",30.00,"));

    release();
    const QString late = front->TakeLateApproval();
    EXPECT_TRUE(late.contains(QStringLiteral("the payment of 49.00 (VISA, APPROVED)"))) << late.toStdString();
    EXPECT_EQ(printed, QList<QStringList>({{"MERCHANT 49.00"}}));
    EXPECT_FALSE(front->HasOutstandingCommand());
    EXPECT_TRUE(front->Purchase(Money::fromText(QStringLiteral("30.00")), Money()));
    EXPECT_EQ(taken, QList<QByteArray>({"49.00", "30.00"}));
    EXPECT_EQ(approvedWithoutSale(), QStringList({"49.00", "30.00"}));  // the 30.00 until its sale is saved
}

// A login given up after a payment was given up has its own record: the payment stays awaited
// across two restarts, and its late approval is the payment's.
TEST_P(CardPaymentStops, ALoginGivenUpAfterAPaymentNeverReplacesIt)
{
    startTill();
    holding = true;
    cashierGivesUp = true;
    EXPECT_FALSE(front->Purchase(Money::fromText(QStringLiteral("50.00")), Money()));
    EXPECT_EQ(taken, QList<QByteArray>({"50.00"}));

    answersLogins = false;
    startTill();  // its login is given up
    EXPECT_FALSE(front->IsActive());
    answersLogins = true;
    cashierGivesUp = false;
    startTill();
    ASSERT_TRUE(front->IsActive());
    EXPECT_TRUE(front->OutstandingCommandNotice().contains(QStringLiteral("the payment of 50.00")));
    EXPECT_FALSE(front->Purchase(Money::fromText(QStringLiteral("30.00")), Money()));
    EXPECT_EQ(taken, QList<QByteArray>({"50.00"}));

    release();
    startTill();
    EXPECT_FALSE(front->HasOutstandingCommand());
    EXPECT_EQ(approvedWithoutSale(), QStringList({"50.00"}));
}

// The command an earlier version kept in a file: whatever is found there (damaged, a FIFO, in
// other capitals, empty) keeps card payments blocked until a manager confirms.
TEST_P(CardPaymentStops, ARecordFileDamagedKeepsCardPaymentsBlockedUntilAManagerConfirms)
{
    const struct
    {
        const char *name;
        const char *fileName;
        QByteArray content;  // empty: a FIFO
        const char *notice;
    } cases[] = {
        {"readable", "pdq_commidea_ociusforpc.outstanding", "trec0000\r\nthe payment of 5.00\r\n", "a payment of an earlier run"},
        {"damaged", "pdq_commidea_ociusforpc.outstanding", QByteArray("\x01\xff\xfe garbage", 12), "cannot read back"},
        {"other capitals", "PDQ_COMMIDEA_OCIUSFORPC.OUTSTANDING", "trec0000\r\n", "a payment of an earlier run"},
        {"a FIFO", "pdq_commidea_ociusforpc.outstanding", QByteArray(), "cannot read back"},
    };
    for (const auto &c : cases) {
        execute("DELETE FROM CARDCOMMANDS");
        taken.clear();
        const QString file = path(QString::fromLatin1(c.fileName));
        if (c.content.isEmpty())
            ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else
            writeBytes(file, c.content);
        startTill();
        EXPECT_FALSE(QFileInfo::exists(file)) << c.name;  // taken into the record
        EXPECT_TRUE(front->HasOutstandingCommand()) << c.name;
        EXPECT_FALSE(front->Purchase(Money::fromText(QStringLiteral("3.00")), Money())) << c.name;
        EXPECT_TRUE(front->GetLastError().contains(QString::fromLatin1(c.notice))) << front->GetLastError().toStdString();
        EXPECT_TRUE(taken.isEmpty()) << c.name;
        front->ConfirmTerminalFinished();
        EXPECT_TRUE(front->Purchase(Money::fromText(QStringLiteral("3.00")), Money())) << c.name;
    }

    // A record that cannot be written: nothing is sent.
    execute("DROP TABLE CARDCOMMANDS");
    taken.clear();
    EXPECT_FALSE(front->Purchase(Money::fromText(QStringLiteral("3.00")), Money()));
    EXPECT_TRUE(front->GetLastError().startsWith(QStringLiteral("The till cannot record its commands")));
    EXPECT_TRUE(front->HasOutstandingCommand());
    EXPECT_TRUE(taken.isEmpty());
}

// A late answer and its receipts are stored before anything else happens to them; a stop while
// they print leaves them kept; an answer written twice is recognised as the one already taken.
TEST_P(CardPaymentStops, LateAnswersAndReceiptsAreStoredThenPrintedThenRemoved)
{
    startTill();
    holding = true;
    cashierGivesUp = true;
    EXPECT_FALSE(front->Purchase(Money::fromText(QStringLiteral("12.00")), Money()));
    cashierGivesUp = false;
    release();

    stopWhilePrinting = true;
    EXPECT_THROW(front->TakeLateApproval(), TillStopped);
    stopWhilePrinting = false;
    const QList<CardCommandLog::Command> kept = log().ApprovedWithoutSale();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.at(0).amount.toText(), QStringLiteral("12.00"));
    EXPECT_EQ(kept.at(0).receiptLines(), QStringList({"MERCHANT 12.00"}));

    // The answer still there is the one already taken: not told again.
    startTill();
    EXPECT_TRUE(lateAtStart.isEmpty()) << lateAtStart.toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("cmd/trec0000.out"))));
    EXPECT_TRUE(readBytes(path(QStringLiteral("pqdlog.txt"))).contains("already taken"));

    // Written twice by the terminal after its payment was taken with its sale: not told either.
    EXPECT_TRUE(front->Purchase(Money::fromText(QStringLiteral("4.00")), Money()));
    writeBytes(path(QStringLiteral("cmd/trec0000.out")), Approved);
    EXPECT_TRUE(front->TakeLateApproval().isEmpty());
    EXPECT_EQ(approvedWithoutSale(), QStringList({"12.00", "4.00"}));
}

// The Z read's report is kept with its command until the Z read closes its period: a Z read
// stopped before that gets the same report again without asking the terminal.
TEST_P(CardPaymentStops, TheZReadsReportIsKeptUntilItsPeriodIsClosed)
{
    startTill();
    QStringList first;
    ASSERT_TRUE(front->GetReport(first, false));
    EXPECT_EQ(first, QStringList({"Z REPORT", "TOTAL 1"}));

    startTill();  // the Z read stopped before its close
    QStringList again;
    ASSERT_TRUE(front->GetReport(again, false));
    EXPECT_EQ(again, first);
    EXPECT_EQ(reports, 1);

    session().begin();
    front->CloseZReport(12);
    session().commit();
    QStringList next;
    ASSERT_TRUE(front->GetReport(next, false));
    EXPECT_EQ(next, QStringList({"Z REPORT", "TOTAL 2"}));

    // An X read's report is not kept for a Z read.
    front->CloseZReport(13);
    QStringList x;
    ASSERT_TRUE(front->GetReport(x, true));
    QStringList z;
    ASSERT_TRUE(front->GetReport(z, false));
    EXPECT_EQ(z, QStringList({"Z REPORT", "TOTAL 4"}));
}

// The terminal's settings are read as every settings file is, and its folders may never be the
// till's own: either is told, and nothing is written or removed there.
TEST_P(CardPaymentStops, TheTerminalsSettingsAndFoldersAreChecked)
{
    writeBytes(path(QStringLiteral("SetupPOS.ini")), "[POS]\r\n");
    const QString parent = QFileInfo(root.path()).path() + u'/';
    const struct
    {
        const char *name;
        QString receiptLines;
        const char *problem;
    } folderCases[] = {
        {"the till's own folder", QStringLiteral("RctDir=%1\r\n").arg(root.path() + u'/'), "RctDir="},
        {"its own receipts folder", QStringLiteral("RctDir=%1receipts/pdq/\r\n").arg(root.path() + u'/'), "RctDir="},
        {"a folder above it", QStringLiteral("RctDir=%1\r\n").arg(parent), "RctDir="},
        {"empty", QString(), "RctDir= in"},
    };
    for (const auto &c : folderCases) {
        writeSettings(c.receiptLines);
        startTill();
        const QString problems = front->SettingsProblems().join(u'\n');
        EXPECT_TRUE(problems.contains(QString::fromLatin1(c.problem))) << c.name << ": " << problems.toStdString();
        EXPECT_TRUE(problems.contains(QStringLiteral("nothing is sent to the card terminal"))) << c.name;
        EXPECT_FALSE(front->IsActive()) << c.name;
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("cmd/login000.in")))) << c.name;
        EXPECT_EQ(readBytes(path(QStringLiteral("SetupPOS.ini"))), QByteArray("[POS]\r\n")) << c.name;
    }

    const struct
    {
        const char *name;
        std::function<bool(const QString &)> make;
        const char *problem;
    } fileCases[] = {
        {"random bytes", [](const QString &file) { writeBytes(file, QByteArray("\x00\x9f\x01\xff[x]\x00", 8)); return true; },
         "holds binary data"},
        {"a 50 MB line",
         [](const QString &file) {
             QFile f(file);
             return f.open(QIODevice::WriteOnly) && f.resize(50 * 1024 * 1024);
         },
         "too large"},
        {"a FIFO", [](const QString &file) { return ::mkfifo(QFile::encodeName(file).constData(), 0600) == 0; }, "FIFO"},
        {"a link to an endless device", [](const QString &file) { return QFile::link(QStringLiteral("/dev/zero"), file); },
         "link"},
    };
    for (const auto &c : fileCases) {
        const QString file = path(pdq_commidea_ociusforpc::SettingsFileName);
        QFile::remove(file);
        ASSERT_TRUE(c.make(file)) << c.name;
        startTill();
        const QString problems = front->SettingsProblems().join(u'\n');
        EXPECT_TRUE(problems.startsWith(QStringLiteral("Settings file ") + QDir::toNativeSeparators(file)))
            << c.name << ": " << problems.toStdString();
        EXPECT_TRUE(problems.contains(QString::fromLatin1(c.problem), Qt::CaseInsensitive)) << c.name << ": " << problems.toStdString();
        EXPECT_FALSE(front->IsActive()) << c.name;
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("login000.in")))) << c.name;
        EXPECT_FALSE(QFile::exists(QStringLiteral("login000.in"))) << c.name;
    }
}

INSTANTIATE_DATABASE_TEST(CardPaymentStops);
