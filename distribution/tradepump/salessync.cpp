#include "distribution/tradepump/salessync.h"

#include "common/salestransfer/salelinetransfer.h"
#include "distribution/tradepump/tradepumplog.h"
#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbtransaction.h"
#include "platform/files/paths.h"
#include "till/foundation/possetupclass.h"
#include "till/foundation/syncflags.h"

#include <QFile>

#include <limits>

namespace {

const QString NotSet = QStringLiteral("NOT SET");

} // namespace

TSalesSync::TSalesSync(TPOSSetupClass &setup, TradepumpLog &log) : m_setup(setup), m_log(log) {}

QString TSalesSync::ServerName() const
{
    const QString host = m_setup.DBHost.trimmed();
    return host.isEmpty() ? NotSet : host;
}

void TSalesSync::SetBackOffice(const DbConnectionSettings &settings)
{
    CloseRemote();
    m_backOffice = settings;
}

DbConnectionSettings TSalesSync::BackOffice() const
{
    if (m_backOffice)
        return *m_backOffice;
    if (m_setup.DBHost.trimmed().isEmpty())
        return DbConnectionSettings();
    return DbConnectionSettings::fromSettings(m_setup.DBHost, m_setup.DBName, m_setup.DBUser,
                                              m_setup.DBPassword);
}

int TSalesSync::SetCycleInterval()
{
    if (m_setup.LSDelay < MinimumCycleSeconds)
        m_setup.LSDelay = MinimumCycleSeconds;
    // A timer interval is an int of milliseconds.
    const qint64 milliseconds = qint64(m_setup.LSDelay) * 1000;
    return int(qMin<qint64>(milliseconds, std::numeric_limits<int>::max()));
}

QString TSalesSync::WorkFile(const QString &name) const
{
    return Paths::join(m_setup.GetDataPath(), name);
}

void TSalesSync::Pump()
{
    if (m_pump)
        m_pump();
}

bool TSalesSync::RunCycle()
{
    if (m_stopRequested)
        return true;
    m_lostRemote = false;
    if (!ConnectRemote()) {
        CloseRemote();
        return false;
    }
    m_inCycle = true;
    if (m_connected)
        m_connected();
    m_log.write(QStringLiteral("STARTED CYCLE"));
    try {
        OpenLocal();
        CopySalesWhenIdle();
        Pump();
        // The back office stays connected for the next cycle; a failure closes it, so the
        // next cycle connects anew.
        if (m_lostRemote || m_stopRequested)
            CloseRemote();
        CloseLocal();
        if (!m_stopRequested)
            m_log.write(QStringLiteral("FINISHED CYCLE"));
    } catch (const DbError &error) {
        m_log.error(error.message());
        CloseRemote();
        CloseLocal();
    }
    m_inCycle = false;
    return true;
}

bool TSalesSync::ConnectRemote()
{
    if (m_remote.isConnected())
        return true;
    try {
        const DbConnectionSettings backOffice = BackOffice();
        // An empty host would reach a server on this machine by its local socket.
        if (!backOffice.isEmbedded() && backOffice.host.isEmpty())
            throw DbError(DbError::Kind::Connection,
                          QStringLiteral("Cannot connect to the back office: DBHost is %1").arg(NotSet));
        m_remote.connect(backOffice);
        return true;
    } catch (const DbError &error) {
        m_log.error(error.message());
        return false;
    }
}

void TSalesSync::CloseRemote()
{
    m_remote.disconnect();
}

void TSalesSync::OpenLocal()
{
    // The private folder of the local session, as the till's installation has it.
    Paths::ensureFolder(WorkFile(QStringLiteral("tptempdb")));
    m_local.connect(DbConnectionSettings::embedded(m_setup.GetDBDataPath()));
}

void TSalesSync::CloseLocal()
{
    m_local.disconnect();
}

void TSalesSync::CopySalesWhenIdle()
{
    // POS withdraws the flag while a sale is tendered and while its manager menu is open.
    if (!SyncFlags(m_setup.GetDataPath()).IsIdle()) {
        m_log.error(QStringLiteral("Cannot copy data to server database.  Till is being used."));
        return;
    }
    m_log.write(QStringLiteral("STARTED copying data to server database."));
    CopyNewSales();
    Pump();
    if (m_exitRequested || m_stopRequested)
        return;
    m_log.write(QStringLiteral("FINISHED copying data to server database."));
}

namespace {

// Lines copied per back-office transaction: the first batch of a cycle is one line, each next
// one twice the last up to the largest, so a few lines go at once and a long backlog goes in
// large transactions, while a failure or an exit request costs little of the copy in hand.
constexpr int LargestBatch = 256;
// A batch refused for a deadlock or a lock wait is tried again this often before it fails.
constexpr int BusyAttempts = 3;

} // namespace

bool TSalesSync::CopyNewSales()
{
    if (!ConnectRemote())
        return false;
    try {
        // The layout comes from the session, read once while it lasts.
        SaleLineTransfer transfer(m_remote);
        // From the line copied last (read again and found as a duplicate), so later cycles do
        // not look at the whole period again.
        qint64 from = m_lastCopiedId;
        bool clashed = false;
        DbQuery lines(m_local);
        for (int batchSize = 1;; batchSize = qMin(batchSize * 2, LargestBatch)) {
            lines.run(QStringLiteral("SELECT * FROM TRANSACTIONSZREAD WHERE ID >= :ID ORDER BY ID LIMIT :COUNT"),
                      {{QStringLiteral(":ID"), from}, {QStringLiteral(":COUNT"), batchSize}});
            if (lines.isEmpty())
                break;
            lines.last();
            from = lines.integer(QStringLiteral("ID")) + 1;
            if (m_batchRead)
                m_batchRead();
            const bool copied = CopyBatch(transfer, lines, &clashed);
            Pump();
            if (m_stopRequested)
                break;
            // After a batch that sent lines, the exit flag ends the copy.
            if (copied && CheckExitFlag()) {
                m_exitRequested = true;
                break;
            }
            if (lines.recordCount() < batchSize)
                break;
        }
        if (clashed)
            return false;
        return true;
    } catch (const DbError &error) {
        m_log.error(error.message());
        m_lostRemote = true;
        return false;
    }
}

// Copies one batch in one back-office transaction and logs it in one record after it
// committed; a batch that failed is logged with the lines it tried and left for the next
// cycle. True when a line went over; clashed is set when a line clashed with another till's.
bool TSalesSync::CopyBatch(SaleLineTransfer &transfer, DbQuery &lines, bool *clashed)
{
    QList<QStringList> tried;  // the entries of each line before its outcome
    int failedLine = -1;
    SaleLineTransfer::BatchSteps steps;
    QStringList numbers;
    for (lines.first(); !lines.eof(); lines.next())
        numbers.append(lines.text(QStringLiteral("TRANSACTION_NO")));
    steps.inserting = [&](int line) {
        tried[line].append(QStringLiteral("LOADED Transaction No: ") + numbers.at(line));
    };
    steps.stockFailed = [&](int line, const StockChange &stock) {
        failedLine = line;
        tried[line].append(stockUpdateText(stock));
    };
    QList<SaleLineTransfer::Result> results;
    try {
        runRetryingBusy(
            BusyAttempts,
            [&] {
                tried = QList<QStringList>(lines.recordCount());
                failedLine = -1;
                results = transfer.transferBatch(lines, steps);
            },
            [&](const DbError &error) {
                ++m_busyRetries;
                m_log.write(QStringLiteral("RETRY: ") + error.message());
            });
    } catch (const DbError &) {
        QStringList entries;
        for (int line = 0; line < tried.size() && (failedLine < 0 || line <= failedLine); ++line)
            entries += tried.at(line);
        m_log.writeAll(entries);
        throw;
    }

    QStringList entries;
    bool copied = false;
    int index = 0;
    for (lines.first(); !lines.eof(); lines.next(), ++index) {
        const SaleLineTransfer::Result &result = results.at(index);
        entries += tried.at(index);
        const QString transactionNo = lines.text(QStringLiteral("TRANSACTION_NO"));
        if (result.clash) {
            // Another till's line under this number: this one stays in the till, unsent,
            // and the copy counts as failed; the lines after it still go.
            entries.append(QStringLiteral("ERROR: ") + result.clashText);
            *clashed = true;
            continue;
        }
        if (!result.copied) {
            entries.append(QStringLiteral("DUPLICATE: %1, %2").arg(transactionNo, lines.text(QStringLiteral("ITEM_NO"))));
            continue;
        }
        m_lastCopiedId = lines.integer(QStringLiteral("ID"));
        copied = true;
        entries.append(QStringLiteral("SAVED Transaction No: ") + transactionNo);
        if (result.stock)
            entries.append(stockUpdateText(*result.stock));
    }
    m_log.writeAll(entries);
    return copied;
}

QString TSalesSync::stockUpdateText(const StockChange &stock)
{
    return QStringLiteral("STOCK UPDATE PLU: %1 OLD: %2 ADJ: %3 NEW: %4 BID: %5")
        .arg(stock.plu)
        .arg(stock.oldQuantity)
        .arg(stock.adjustment)
        .arg(stock.newQuantity)
        .arg(stock.branchId);
}

bool TSalesSync::CheckExitFlag()
{
    SyncFlags flags(m_setup.GetDataPath());
    if (!flags.ExitFlagExists())
        return false;
    flags.RemoveExitFlag();
    Pump();
    flags.RemoveExitFlag();  // once more, should POS have written it again meanwhile
    m_log.write(SyncFlags::ExitFileName + QStringLiteral(" exists..."));
    return true;
}
