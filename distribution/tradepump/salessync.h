#pragma once

#include "platform/db/dbconnectionsettings.h"
#include "platform/db/dbsession.h"

#include <QString>

#include <functional>
#include <optional>

class DbQuery;
class SaleLineTransfer;
struct StockChange;
class TPOSSetupClass;
class TradepumpLog;

// The sales sync cycle: while the till is idle (receipt.txt in its work folder), copies the sale
// lines of the till's TRANSACTIONSZREAD that the back office lacks into the back-office
// TRANSACTIONS, each with its branch-stock change, in batches of lines that are each one
// back-office transaction (SaleLineTransfer::transferBatch). The till's embedded database is
// opened with a session of its own while POS keeps it open; the back-office session is kept
// from cycle to cycle and connected anew after a failure. No screen involved: TFormTradepump
// drives it from its timer.
//
// Any failure is logged and ends the copy of that cycle, leaving nothing of the batch in hand;
// the next cycle starts again from the last line copied, and lines already in the back office
// are found there and skipped.
class TSalesSync
{
public:
    static constexpr int MinimumCycleSeconds = 5;

    // setup and log must outlive the object. The back office is the one DBHost and DBName name.
    TSalesSync(TPOSSetupClass &setup, TradepumpLog &log);

    // DBHost, or "NOT SET" when it is empty.
    QString ServerName() const;
    // Where the back office is: from DBHost, DBName, DBUser and DBPassword as they are at
    // connect time, unless set here.
    void SetBackOffice(const DbConnectionSettings &settings);
    DbConnectionSettings BackOffice() const;

    // LSDelay below 5 becomes 5 (in the settings); returns the cycle in milliseconds.
    int SetCycleInterval();

    // One cycle up to the exit test: connects the back office unless still connected, opens the
    // till's database, copies when the till is idle, closes the till's database (and the back
    // office after a failure). False when the back office could not be reached.
    bool RunCycle();

    bool ConnectRemote();
    void CloseRemote();
    void CopySalesWhenIdle();
    bool CopyNewSales();

    // When xExitTradepump.txt is in the work folder: deletes it, logs it and returns true.
    bool CheckExitFlag();

    // The ID of the last till line copied in this run; lines from there on are read again.
    qint64 LastCopiedId() const { return m_lastCopiedId; }
    // Set when the exit flag was found between two batches of copied lines.
    bool ExitRequested() const { return m_exitRequested; }
    // Batches tried again in this run after the back office refused them for a deadlock or a
    // lock wait (tills of one branch share stock rows).
    int BusyRetries() const { return m_busyRetries; }

    // The window closes while a cycle runs (its pump lets the click through): the copy stops
    // after the batch in hand, and the cycle closes its sessions and logs nothing more.
    void RequestStop() { m_stopRequested = true; }
    bool InCycle() const { return m_inCycle; }

    // Called between batches and after the copy, so the window stays answering.
    void SetPump(std::function<void()> pump) { m_pump = std::move(pump); }
    // Called in a cycle as soon as the back office has answered, before the copy.
    void SetOnConnected(std::function<void()> connected) { m_connected = std::move(connected); }
    // Called when a batch of lines has been read from the till, before it is sent (a test lets
    // the Z read run just there).
    void SetOnBatchRead(std::function<void()> batchRead) { m_batchRead = std::move(batchRead); }

    QString WorkFile(const QString &name) const;  // a file in the till's work folder

private:
    void OpenLocal();
    void CloseLocal();
    bool CopyBatch(SaleLineTransfer &transfer, DbQuery &lines, bool *clashed);
    static QString stockUpdateText(const StockChange &stock);
    void Pump();

    TPOSSetupClass &m_setup;
    TradepumpLog &m_log;
    std::optional<DbConnectionSettings> m_backOffice;
    DbSession m_remote;
    DbSession m_local;
    qint64 m_lastCopiedId = 0;
    bool m_exitRequested = false;
    bool m_stopRequested = false;
    bool m_inCycle = false;
    int m_busyRetries = 0;
    bool m_lostRemote = false;  // a failure in this cycle: connect anew next time
    std::function<void()> m_pump;
    std::function<void()> m_connected;
    std::function<void()> m_batchRead;
};
