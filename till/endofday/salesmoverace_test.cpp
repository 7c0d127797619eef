// The Z read's move and Tradepump's cycle sending the same sale lines at the same time, each in a
// thread of its own with its own sessions (a Qt SQL connection belongs to the thread that opened
// it), as POS and Tradepump are two programs on one till. Hooks on both sides hold one of them at
// a chosen point until the other has reached its own, so every round plays a known interleaving.
// Whatever the order, every sale line, tender and drawer event reaches the back office once, the
// stock moves once per line, the till ends the Z read with its period tables and buffers empty,
// and neither side reports a failure.

#include "till/endofday/salesmove.h"

#include "common/salestransfer/testing/salelinesamples.h"
#include "distribution/tradepump/salessync.h"
#include "distribution/tradepump/tillfolder.h"
#include "distribution/tradepump/tradepumplog.h"
#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"
#include "till/endofday/testing/zreadday.h"
#include "till/foundation/possetupclass.h"
#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QHash>
#include <QThread>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const QStringList Plus = {QStringLiteral("1000012301"), QStringLiteral("1000045602"), QStringLiteral("1000078903"),
                          QStringLiteral("1000099904")};
constexpr int Branch = 3;  // ZReadDay's rows are branch 3, till 2
constexpr int Till = 2;
constexpr qint64 OpeningStock = 1000;
const QString CopyingLines = QStringLiteral("Copying TRANSACTIONSZREAD...");
const QString Saved = QStringLiteral("SAVED Transaction No: ");

// The points where one side may wait for the other.
enum class Milestone {
    TradepumpHoldsABatch,  // it has read a batch from the till and not sent it yet
    TradepumpStopped,
    ZReadStarted,
    ZReadSendingLines,     // the backup is committed, the sale lines are about to go
    ZReadSentABatch,       // its first batch of lines is in the back office
    ZReadFinished,
    Count
};

// Milestones are never taken back, so a side that comes late finds the other's milestone passed.
// A wait also ends when the other side can no longer get there (it finished); and after a
// minute, as a net against a fault in the test's own hooks, which is counted and fails the round.
class Meeting
{
public:
    void reach(Milestone milestone)
    {
        {
            std::lock_guard lock(m_mutex);
            m_reached[size_t(milestone)] = true;
        }
        m_changed.notify_all();
    }

    void waitFor(Milestone milestone, Milestone otherSideEnded)
    {
        std::unique_lock lock(m_mutex);
        const bool met = m_changed.wait_for(lock, std::chrono::minutes(1), [&] {
            return m_reached[size_t(milestone)] || m_reached[size_t(otherSideEnded)];
        });
        if (!met)
            ++m_waitsCutOff;
    }

    int waitsCutOff() const
    {
        std::lock_guard lock(m_mutex);
        return m_waitsCutOff;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::array<bool, size_t(Milestone::Count)> m_reached{};
    int m_waitsCutOff = 0;
};

// Tradepump holds a batch it has read from the till (a cycle's batches are 1, 2, 4, ... lines:
// the third holds lines 4 to 7) until the Z read has reached the plan's point.
enum class Plan {
    Together,               // the Z read waits for the batch too: both go at once
    TradepumpAcrossBackup,  // the batch goes when the Z read has backed up and starts sending
    TradepumpAfterZBatch,   // the batch goes after the Z read's first batch of lines
    Free,                   // nothing held; the Z read yields after each batch of lines
};

// Tradepump's cycle as the program runs it beside POS, one cycle after the other, in a thread
// of its own: its settings, log and sessions are made there.
class TradepumpBeside
{
public:
    // heldBatch: the batch Tradepump holds when the plan says so (a cycle's batches are 1, 2, 4,
    // ... lines: the third holds lines 4 to 7).
    TradepumpBeside(const DbConnectionSettings &backOffice, Meeting &meeting, Plan plan, int heldBatch)
        : m_backOffice(backOffice), m_meeting(meeting), m_plan(plan), m_heldBatch(heldBatch), m_thread([this] { run(); })
    {
    }
    ~TradepumpBeside() { stop(); }

    // Ends after the cycle in hand.
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // What went wrong outside the log (read after stop()).
    QStringList failures() const { return m_failures; }

private:
    void run()
    {
        try {
            cycles();
        } catch (const std::exception &error) {
            m_failures << QString::fromUtf8(error.what());
        }
        m_meeting.reach(Milestone::TradepumpStopped);
    }

    void cycles()
    {
        TPOSSetupClass setup;
        if (!setup.InitPaths() || !setup.ReadSetup()) {
            m_failures << QStringLiteral("SetupPOS.ini could not be read");
            return;
        }
        TradepumpLog log;
        log.open(TradepumpLog::fileNameFor(setup.GetDataPath(), QDate::currentDate()));
        TSalesSync sync(setup, log);
        sync.SetBackOffice(m_backOffice);
        int batches = 0;
        sync.SetOnBatchRead([&] {
            if (m_plan == Plan::Free || ++batches != m_heldBatch)
                return;
            m_meeting.reach(Milestone::TradepumpHoldsABatch);
            m_meeting.waitFor(m_plan == Plan::Together                ? Milestone::ZReadStarted
                              : m_plan == Plan::TradepumpAcrossBackup ? Milestone::ZReadSendingLines
                                                                      : Milestone::ZReadSentABatch,
                              Milestone::ZReadFinished);
        });
        while (!m_stop) {
            if (!sync.RunCycle())
                m_failures << QStringLiteral("a cycle did not reach the back office");
            QThread::msleep(2);  // the program's timer: a cycle now and then, not a busy loop
        }
    }

    const DbConnectionSettings m_backOffice;
    Meeting &m_meeting;
    const Plan m_plan;
    const int m_heldBatch;
    std::atomic<bool> m_stop = false;
    QStringList m_failures;
    std::thread m_thread;  // last: starts once everything it uses is made
};

struct Round
{
    const char *what;
    Plan plan;
    int heldBatch;            // the batch Tradepump holds, in the plans that hold one
    int zReadBatch;           // SalesMove::linesPerBatch; 0: the lines of the earlier period
    int zReadPauseMs;         // the Z read's yield after each batch of lines
    bool earlierPeriodWaits;  // an earlier Z read's period that never reached the back office
};

const Round Rounds[] = {
    {"released together at Tradepump's first batch; the Z read sends all lines in one batch", Plan::Together, 1, 500,
     0, false},
    {"released together at Tradepump's second batch; the Z read sends a line at a time", Plan::Together, 2, 1, 1,
     false},
    {"Tradepump's first batch, read before the backup, goes as the Z read sends", Plan::TradepumpAcrossBackup, 1, 3, 0,
     false},
    {"Tradepump's batch of 16 lines goes as the Z read sends two at a time", Plan::TradepumpAcrossBackup, 5, 2, 1,
     false},
    {"Tradepump's batch goes after the Z read's first batch", Plan::TradepumpAfterZBatch, 3, 4, 50, false},
    {"an earlier period goes first; Tradepump's batch goes after it", Plan::TradepumpAfterZBatch, 3, 0, 100, true},
    {"an earlier period goes first; released together at Tradepump's fourth batch", Plan::Together, 4, 7, 0, true},
    {"nothing held; the Z read yields after every batch", Plan::Free, 0, 5, 1, false},
};

// What a day put in the till's period tables, as "number/item/PLU/quantity" and the like.
struct Day
{
    QStringList lines;
    QStringList tenders;
    QStringList drawerEvents;
    QHash<QString, qint64> sold;  // quantity by PLU
};

// A day of sales: sales of 1 to 3 lines over the four PLUs, an open-department line now and then,
// a return now and then; cash for every sale and a card for every other one; three drawer events.
Day sellADay(DbSession &till, int dayNo, int sales)
{
    Day day;
    for (int sale = 1; sale <= sales; ++sale) {
        const QString number = QStringLiteral("0302%1%2").arg(dayNo, 2, 10, QLatin1Char('0')).arg(sale, 6, 10, QLatin1Char('0'));
        for (int item = 1; item <= 1 + sale % 3; ++item) {
            const QString plu = sale % 7 == 0 && item == 1 ? QString() : Plus.at((sale + item) % Plus.size());
            const int quantity = sale % 11 == 0 ? -1 : 1 + item % 2;
            ZReadDay::addLine(till, QStringLiteral("TRANSACTIONSZREAD"), number, item, plu, QStringLiteral("SAMPLE"),
                              quantity, QString::number(10 * quantity) + QStringLiteral(".00"), QStringLiteral("0.00"),
                              20.0, 7, 2, quantity < 0 ? QStringLiteral("FAULTY") : QString());
            day.lines << QStringLiteral("%1/%2/%3/%4").arg(number).arg(item).arg(plu).arg(quantity);
            if (!plu.isEmpty())
                day.sold[plu] += quantity;
        }
        ZReadDay::addTender(till, QStringLiteral("TENDERSZREAD"), QStringLiteral("CASH"), QStringLiteral("5.00"), number);
        day.tenders << number + QStringLiteral("/CASH");
        if (sale % 2 == 0) {
            ZReadDay::addTender(till, QStringLiteral("TENDERSZREAD"), QStringLiteral("CREDITCARD"), QStringLiteral("5.00"),
                                number, QStringLiteral("VISA"));
            day.tenders << number + QStringLiteral("/CREDITCARD");
        }
    }
    for (const QString &type : {QStringLiteral("PAYOUT"), QStringLiteral("PAYIN"), QStringLiteral("NOSALE")}) {
        const QString reason = QStringLiteral("DAY %1").arg(dayNo);
        ZReadDay::addDrawerEvent(till, QStringLiteral("OPENTILLZREAD"), type, QStringLiteral("1.00"), reason);
        day.drawerEvents << type + u'/' + reason;
    }
    return day;
}

void add(Day &total, const Day &day)
{
    total.lines += day.lines;
    total.tenders += day.tenders;
    total.drawerEvents += day.drawerEvents;
    for (auto it = day.sold.cbegin(); it != day.sold.cend(); ++it)
        total.sold[it.key()] += it.value();
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The back office's rows as sellADay describes them.
QStringList rows(DbSession &session, const QString &sql, const QStringList &columns)
{
    DbQuery query(session);
    query.run(sql);
    QStringList result;
    for (; !query.eof(); query.next()) {
        QStringList values;
        for (const QString &column : columns)
            values << query.text(column).trimmed();
        result << values.join(u'/');
    }
    return sorted(result);
}

class SalesMoveBesideTradepumpTest : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        m_folder = std::make_unique<TillFolder>();
        m_folder->prepareTill(Branch, Till);
        m_till.connect(m_folder->tillDatabase());
        SaleLineSamples::addBranch(session(), Branch, QStringLiteral("HIGH STREET"));
        for (const QString &plu : Plus)
            SaleLineSamples::addStock(session(), plu, Branch, OpeningStock);
    }

    void TearDown() override
    {
        m_till.disconnect();
        m_folder.reset();
        SchemaDatabaseTest::TearDown();
    }

    int tillRows()
    {
        int rows = 0;
        for (const char *table : {"TRANSACTIONSZREAD", "TENDERSZREAD", "OPENTILLZREAD", "TRANSACTIONSZRBUF",
                                  "TENDERSZRBUF", "OPENTILLZRBUF", "ZREADSENDING"})
            rows += SaleLineSamples::rowCount(m_till, QString::fromLatin1(table));
        return rows;
    }

    int savedByTradepump() const { return m_folder->logEntries().filter(Saved).size(); }

    // The back office holds what the days sold, each row once, and the stock moved once per line.
    void expectDeliveredOnce(const Day &sold)
    {
        EXPECT_EQ(rows(session(), QStringLiteral("SELECT TRANSACTION_NO, ITEM_NO, PLU, QUANTITY FROM TRANSACTIONS"),
                       {"TRANSACTION_NO", "ITEM_NO", "PLU", "QUANTITY"}),
                  sorted(sold.lines));
        EXPECT_EQ(rows(session(), QStringLiteral("SELECT \"transaction\" AS NO, TYPE FROM TENDERS"), {"NO", "TYPE"}),
                  sorted(sold.tenders));
        EXPECT_EQ(rows(session(), QStringLiteral("SELECT TYPE, REASON FROM OPENTILL"), {"TYPE", "REASON"}),
                  sorted(sold.drawerEvents));
        for (const QString &plu : Plus)
            EXPECT_EQ(SaleLineSamples::stock(session(), plu, Branch), QVariant(OpeningStock - sold.sold.value(plu)))
                << plu.toStdString();
    }

    // One Z read beside a running Tradepump, played as the round says.
    void playRound(const Round &round, int dayNo, Day &sold)
    {
        SalesMove move(m_till, Branch, Till);
        Day sent;  // what this Z read and Tradepump are to send between them
        move.linesPerBatch = round.zReadBatch;
        if (round.earlierPeriodWaits) {
            // An earlier Z read backed its period up and found the back office down; Tradepump
            // was not running then, so none of it reached the back office.
            add(sent, sellADay(m_till, 50 + dayNo, 4));
            move.Backup();
            DbSession down;
            EXPECT_THROW(move.Send(down), DbError);
            if (round.zReadBatch == 0)
                move.linesPerBatch = int(sent.lines.size());
        }
        add(sent, sellADay(m_till, dayNo, 30));
        add(sold, sent);
        const int savedBefore = savedByTradepump();

        Meeting meeting;
        QString stage;
        int batchesSent = 0;
        move.busyText = [&](const QString &text) {
            stage = text;
            if (text == CopyingLines)
                meeting.reach(Milestone::ZReadSendingLines);
        };
        move.processEvents = [&] {
            if (stage != CopyingLines)
                return;
            if (++batchesSent == 1)
                meeting.reach(Milestone::ZReadSentABatch);
            if (round.zReadPauseMs > 0)
                QThread::msleep(round.zReadPauseMs);  // lets Tradepump's batch in between
        };

        TradepumpBeside tradepump(settings(), meeting, round.plan, round.heldBatch);
        meeting.reach(Milestone::ZReadStarted);
        if (round.plan != Plan::Free)
            meeting.waitFor(Milestone::TradepumpHoldsABatch, Milestone::TradepumpStopped);
        SalesMove::SendResult result;
        try {
            move.Backup();
            result = move.Send(session());
        } catch (const DbError &error) {
            ADD_FAILURE() << "the Z read failed: " << error.message().toStdString();
        }
        meeting.reach(Milestone::ZReadFinished);
        tradepump.stop();

        EXPECT_TRUE(tradepump.failures().isEmpty()) << tradepump.failures().join(u'\n').toStdString();
        const QStringList entries = m_folder->logEntries();
        // Neither a failure nor a batch refused for a lock (a deadlock) and tried again.
        EXPECT_TRUE(entries.filter(QStringLiteral("ERROR")).isEmpty()) << entries.join(u'\n').toStdString();
        EXPECT_TRUE(entries.filter(QStringLiteral("RETRY")).isEmpty()) << entries.join(u'\n').toStdString();
        EXPECT_EQ(meeting.waitsCutOff(), 0);
        EXPECT_TRUE(result.clashes.isEmpty());
        // Each line was copied by one of the two, and by one only.
        EXPECT_EQ(result.linesCopied + savedByTradepump() - savedBefore, sent.lines.size());
        EXPECT_EQ(result.tendersCopied, sent.tenders.size());
        EXPECT_EQ(result.drawerEventsCopied, sent.drawerEvents.size());
        EXPECT_EQ(tillRows(), 0);
        expectDeliveredOnce(sold);
    }

    std::unique_ptr<TillFolder> m_folder;
    DbSession m_till;
};

} // namespace

TEST_P(SalesMoveBesideTradepumpTest, TradepumpAndTheZReadSendingTheSameLinesAtOnceDeliverEachOnce)
{
    Day sold;
    int dayNo = 0;
    for (const Round &round : Rounds) {
        SCOPED_TRACE(round.what);
        playRound(round, ++dayNo, sold);
        if (HasFailure())
            break;  // later rounds would only repeat the first fault
    }
}

INSTANTIATE_DATABASE_TEST(SalesMoveBesideTradepumpTest);
