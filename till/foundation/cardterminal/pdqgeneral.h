#pragma once

#include "core/money.h"
#include "till/foundation/cardterminal/pdqdriverlog.h"
#include "till/foundation/cardterminal/pdqreceiptcallback.h"
#include "till/foundation/cardterminal/pdqtiming.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TPOSSetupClass;
class TFormWaitCancel;
class pdq_test_debug;
class pdq_eftpos_oneway;
class pdq_commidea_ociusforpc;

// The card terminal as the rest of the till sees it. Exactly one driver sits behind it, chosen
// by PDQTypeID: 1 the simulator, 2 the terminal library, 3 the file exchange; 0 none. Drivers
// that answer later (1 and 3) are polled every 50 ms behind the wait window; there is no time
// limit, the cashier may abandon the wait after 20 seconds.
//
// Only an approval answers true; a decline, a cancel, an unusable or missing answer, a missing
// library and any error answer false with the reason in GetLastError.
class TPDQGeneral
{
public:
    enum Type { None = 0, Simulator = 1, Library = 2, FileExchange = 3 };
    static constexpr int pollIntervalMs = 50;

    // programsFolder: where the terminal library is looked for first (empty: the running
    // program's folder).
    explicit TPDQGeneral(PdqTiming timing = PdqTiming::System(), QString programsFolder = QString());
    ~TPDQGeneral();
    TPDQGeneral(const TPDQGeneral &) = delete;
    TPDQGeneral &operator=(const TPDQGeneral &) = delete;

    void Init(TPOSSetupClass *settings);
    bool Configure();
    void SetLogFile(const QString &path);
    bool Login();
    void SetActive(bool active) { m_active = active; }
    bool IsActive() const { return m_active; }
    void SetPrintCallback(PdqReceiptCallback callback);
    void SetReference(const QString &reference);
    // amount: the card amount including the cash back.
    bool Purchase(const Money &amount, const Money &cashBack);
    bool Refund(const Money &amount);
    bool PushOfflineTrans();
    bool GetReport(QStringList &list, bool xRead);
    void Logout();

    QString GetLastError() const { return m_lastError; }
    QString GetTenderName() const;
    // Looks now for a payment the terminal answered after the till had stopped waiting for it:
    // the text to show the cashier (once) when it was approved or could not be read, else
    // empty. The till looks before it sends any new operation.
    QString TakeLateApproval();
    // A command the cashier gave up after the terminal had taken it: nothing new is sent until
    // its answer is read (TakeLateApproval) or a manager confirms that the terminal finished.
    bool HasOutstandingCommand() const;
    QString OutstandingCommandNotice() const;
    void ConfirmTerminalFinished();

    int Type() const { return m_type; }
    bool IsWaiting() const { return m_waiting; }
    // Whether the driver can pay out cash back: the library's call carries one amount only.
    bool OffersCashBack() const { return m_type != Library; }
    const PdqTiming &Timing() const { return m_timing; }
    TFormWaitCancel *WaitWindow() const { return m_waitWindow.get(); }

    // The texts of each operation that waits.
    struct Operation
    {
        QString windowText;
        QString cancelText;
        QString name;  // for the log
        bool payment = false;
    };
    static const Operation LoginOperation;
    static const Operation PurchaseOperation;
    static const Operation RefundOperation;
    static const Operation OfflineOperation;
    static const Operation ReportOperation;

private:
    // The wait-and-cancel loop shared by every operation.
    bool run(const Operation &operation, const std::function<bool()> &start, const std::function<bool()> &process);
    bool processResult();
    bool isComplete();
    QString driverResultMessage();
    // Tells the file exchange the wait was given up; the cashier's text of it.
    QString giveUpFileExchange(const Operation &operation);
    // The library's answer to one call (it answers at once); false when it is not loaded.
    bool libraryApproves(const std::function<int()> &call);

    PdqTiming m_timing;
    QString m_programsFolder;
    int m_type = None;
    TPOSSetupClass *m_settings = nullptr;
    std::unique_ptr<TFormWaitCancel> m_waitWindow;
    bool m_active = false;
    bool m_waiting = false;
    bool m_busy = false;
    QString m_lastError;
    PdqReceiptCallback m_printCallback;
    PdqDriverLog m_log;
    std::unique_ptr<pdq_test_debug> m_simulator;
    std::unique_ptr<pdq_eftpos_oneway> m_library;
    std::unique_ptr<pdq_commidea_ociusforpc> m_fileExchange;
};
