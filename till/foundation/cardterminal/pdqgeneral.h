#pragma once

#include "core/money.h"
#include "till/foundation/cardterminal/cardcommandlog.h"
#include "till/foundation/cardterminal/pdqdriverlog.h"
#include "till/foundation/cardterminal/pdqreceiptcallback.h"
#include "till/foundation/cardterminal/pdqtiming.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class DbSession;
class TPOSSetupClass;
class TFormWaitCancel;
class pdq_test_debug;
class pdq_eftpos_oneway;
class pdq_commidea_ociusforpc;

// The steps of a card payment at which a test may stop the till: the command recorded and not
// yet written, the command written (the terminal may take it from here on), the answer read and
// stored, and the sale's save about to be made and made.
enum class CardStep { Recorded, Sent, Answered, BeforeSave, AfterSave };

// The card terminal as the rest of the till sees it. Exactly one driver sits behind it, chosen
// by PDQTypeID: 1 the simulator, 2 the terminal library, 3 the file exchange; 0 none. Drivers
// that answer later (1 and 3) are polled every 50 ms behind the wait window; there is no time
// limit, the cashier may abandon the wait after 20 seconds.
//
// Every command is recorded in the till's database (CardCommandLog, SetCommandLog) before it is
// sent, and nothing is sent without it; its answer is stored with it. An approved payment stays
// open until its sale's save closes it (LastPaymentRecord names it for the sale's tender).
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

    // The till's record of its commands, on the till's own database.
    void SetCommandLog(DbSession &session);
    CardCommandLog *CommandLog() const { return m_commands.get(); }
    // The till's own folders, which the terminal's folders may not be (before Configure).
    void SetOwnFolders(const QStringList &folders) { m_ownFolders = folders; }
    // What is wrong with the terminal's own settings, to tell at start-up.
    QStringList SettingsProblems() const;
    // A command an earlier version kept in a file of its own is taken into the record (after
    // SetLogFile, so what is found is logged).
    void TakeOverEarlierCommands();
    // The number the sale being tendered will be saved under: kept with its payments.
    void SetSale(const QString &saleNo) { m_saleNo = saleNo; }
    // The record of the payment last approved: the sale's save closes it.
    qint64 LastPaymentRecord() const { return m_paymentRecord; }
    // Told as each step of a command is reached; tests stop the till there.
    std::function<void(CardStep step)> Reached;
    void Reach(CardStep step) const
    {
        if (Reached)
            Reached(step);
    }

    // Looks now for answers the terminal gave after the till had stopped waiting for them (the
    // awaited commands', and a payment's it has no record of): each is stored before its files
    // go. The text to show the cashier when one approved a payment or could not be read, else
    // empty. The till looks before it sends any new operation.
    // approvals: false at start-up, where every payment without a sale is told on its own.
    QString TakeLateApproval(bool approvals = true);
    // A command recorded whose answer was never read: nothing but a login is sent until it is
    // (TakeLateApproval), or a manager confirms that the terminal has finished. Also true when
    // the record cannot be read.
    bool HasOutstandingCommand();
    QString OutstandingCommandNotice();
    void ConfirmTerminalFinished();
    // Approved payments whose sale was never saved (told at start-up, on the X and Z reads).
    QList<CardCommandLog::Command> ApprovedWithoutSale();
    // A manager settled such a payment.
    void Settle(qint64 record);
    // The lines the X and Z reads show for approved payments without a sale.
    QStringList UnsettledLines();
    // Within the Z read's own transaction: the report it printed is now the Z read's.
    void CloseZReport(int zNumber);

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
    // What is recorded of a command before it is sent.
    struct Command
    {
        QString kind;
        Money amount;
        Money cashBack;
    };
    // The wait-and-cancel loop shared by every operation.
    bool run(const Operation &operation, const Command &command, const std::function<bool()> &start,
             const std::function<bool()> &process);
    // Records the command; false (with the reason as last error) when it may not be sent.
    bool record(const Command &command);
    // Stores the outcome of a driver that keeps no answer of its own.
    void storeOutcome(bool approved);
    bool processResult();
    bool isComplete();
    QString driverResultMessage();
    // Tells the file exchange the wait was given up; the cashier's text of it.
    QString giveUpFileExchange(const Operation &operation);
    QString giveUpText(const Operation &operation, bool unreadable) const;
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
    std::unique_ptr<CardCommandLog> m_commands;
    QStringList m_ownFolders;
    QString m_saleNo;
    qint64 m_recordId = 0;       // the command being run
    bool m_notSent = false;      // the command could not reach the terminal
    qint64 m_paymentRecord = 0;  // the payment last approved
    qint64 m_zReportRecord = 0;  // the Z read's report last obtained
    QString m_recordProblem;     // why the record cannot be read
};
