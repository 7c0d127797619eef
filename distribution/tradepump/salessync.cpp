#include "distribution/tradepump/salessync.h"

#include "distribution/salestransfer/salelinetransfer.h"
#include "distribution/tradepump/tradepumplog.h"
#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"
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

bool TSalesSync::CopyNewSales()
{
    if (!ConnectRemote())
        return false;
    try {
        // From the line copied last (read again and found as a duplicate), so later cycles do
        // not look at the whole period again.
        DbQuery lines(m_local);
        if (m_lastCopiedId > 0) {
            lines.setSql(QStringLiteral("SELECT * FROM TRANSACTIONSZREAD WHERE ID >= :ID ORDER BY ID"));
            lines.bindValue(QStringLiteral(":ID"), m_lastCopiedId);
        } else {
            lines.setSql(QStringLiteral("SELECT * FROM TRANSACTIONSZREAD ORDER BY ID"));
        }
        lines.open();

        SaleLineTransfer transfer(m_remote);
        bool clashed = false;
        for (; !lines.eof(); lines.next()) {
            const QString transactionNo = lines.text(QStringLiteral("TRANSACTION_NO"));
            SaleLineTransfer::Steps steps;
            steps.inserting = [&] { m_log.write(QStringLiteral("LOADED Transaction No: ") + transactionNo); };
            steps.stockFailed = [&](const StockChange &stock) { logStockUpdate(stock); };
            const SaleLineTransfer::Result result = transfer.transfer(lines, steps);
            if (result.clash) {
                // Another till's line under this number: this one stays in the till, unsent,
                // and the copy counts as failed; the lines after it still go.
                m_log.error(result.clashText);
                clashed = true;
                continue;
            }
            if (!result.copied) {
                m_log.write(QStringLiteral("DUPLICATE: %1, %2")
                                .arg(transactionNo, lines.text(QStringLiteral("ITEM_NO"))));
                continue;
            }
            m_lastCopiedId = lines.integer(QStringLiteral("ID"));
            m_log.write(QStringLiteral("SAVED Transaction No: ") + transactionNo);
            Pump();
            if (m_stopRequested)
                break;
            if (result.stock)
                logStockUpdate(*result.stock);
            if (CheckExitFlag()) {
                m_exitRequested = true;
                break;
            }
        }
        if (clashed)
            return false;
        return true;
    } catch (const DbError &error) {
        m_log.error(error.message());
        return false;
    }
}

void TSalesSync::logStockUpdate(const StockChange &stock)
{
    m_log.write(QStringLiteral("STOCK UPDATE PLU: %1 OLD: %2 ADJ: %3 NEW: %4 BID: %5")
                    .arg(stock.plu)
                    .arg(stock.oldQuantity)
                    .arg(stock.adjustment)
                    .arg(stock.newQuantity)
                    .arg(stock.branchId));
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
