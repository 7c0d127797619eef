#pragma once

#include "core/money.h"
#include "platform/log/logwriter.h"
#include "platform/messages/messages.h"
#include "till/foundation/peripherals/receiptheader.h"
#include "till/foundation/possetupclass.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

class PeripheralDevices;
class TPOSPrinter;
class TPOSCashDrawer;
class TPHCustDisplay;
class TPDQGeneral;
class DbSession;

// The till's hardware data module: it owns the till settings, the till log, the folder tree
// under the work folder, the serial peripherals and the receipt texts being printed, and it
// shows the till's messages. The program creates exactly one, before anything else, and frees
// it last; the rest of POS reaches it through DMHWS.
//
// Start-up order (run by the sale screen): InitSettings, LoadSettings, StartPeripherals.
class TDMHWS
{
public:
    TDMHWS();
    ~TDMHWS();
    TDMHWS(const TDMHWS &) = delete;
    TDMHWS &operator=(const TDMHWS &) = delete;

    // Finds the root folder, opens the day's till log and builds the folder tree. False (with
    // "Error: No settings available.") when the root folder does not exist: the log stays off.
    bool InitSettings();
    // Reads SetupPOS.ini; in training mode switches to the training log and folder tree.
    bool LoadSettings();
    // Opens the serial peripherals when HWEnabled; returns HWEnabled afterwards.
    bool StartPeripherals();

    void CreateDataFolders();
    // The folder tree CreateDataFolders makes, each ending with "/".
    QStringList DataFolders() const;
    bool CreateFolder(const QString &path);

    void WriteLog(const QString &text, bool stamped);
    void AppendLogLine(const QString &text);
    void LogException(const std::exception &exception, const QString &context = QString());
    void LogException(const QString &message, const QString &context = QString());
    void LogSettings();
    // The text of an error for logs and messages (a database error's own message).
    static QString ExceptionMessage(const std::exception &exception);
    const QString &LogFileName() const { return m_log.logFileName(); }
    bool LogEnabled() const { return m_log.logEnabled(); }
    LogWriter &Log() { return m_log; }

    // The touch message: logged with a time stamp, then shown with the caption ("Message", or
    // "Warning"). A message that cannot be shown is only logged.
    void ShowMsg(const QString &text, const QString &caption = QStringLiteral("Message"));
    // The touch Yes/No question: logged, then asked; No when it cannot be asked.
    bool ShowConfirm(const QString &text);
    // The plain system message box of start-up and database errors: captioned with the program
    // file's path and not logged.
    void MsgBox(const QString &text, MessageKind kind = MessageKind::Error);
    // After a touch key on a touch screen the mouse pointer goes to the top left corner.
    void ParkCursor();

    // Starts a program (folder "0": the caller's current folder); see ProgramRunner.
    bool RunProgram(const QString &commandLine, const QString &folder, bool wait);

    // At exit: the customer display shows the clock.
    void ShowDisplayClock();

    // The card terminal. StartPDQ logs in at start-up (PDQTypeID 0: nothing); a failed login
    // is shown once and leaves the terminal inactive for the run. Before the login it tells
    // what is wrong with the terminal's settings, any answer that came while the till was down,
    // and each approved payment whose sale was never saved (which a manager may settle).
    void StartPDQ();
    // A card payment: amount includes the cash back and is negative for a refund. True only
    // when the terminal approved; anything else has been shown to the cashier.
    bool PDQPayment(const Money &amount, const Money &cashBack);
    // The terminal's report for the X read (xRead) or the Z read, appended to list after any
    // offline payments were pushed, followed by the approved payments that have no sale; true
    // when report lines were obtained.
    bool AddPDQReport(QStringList &list, bool xRead);
    // Prints one of the terminal's receipts on the receipt printer and through the print module.
    void PrintPDQSlip(const QStringList &lines);
    // Before a new card operation: a late answer to an earlier payment is shown with the
    // question; true when there is none or the cashier goes on. While an operation given up
    // earlier is still unanswered, true only when a manager confirms the terminal finished it.
    bool MayGoOnAfterLateCardAnswer(const QString &question);
    // At start-up: each approved card payment whose sale was never saved is told; a manager
    // may settle it there.
    void TellPaymentsWithoutSale();
    // The right a manager holds to confirm that the card terminal finished a given-up operation.
    static const QString CardTerminalManagerRight;  // "Management Access"

    // Whether the signed-on user holds a right, showing the refusal (TDMDB::CheckSecurity, set
    // by the till's data module); none set: nobody holds one.
    std::function<bool(const QString &right)> CheckRight;
    // The till's own database (set by the till's data module): the card terminal's commands
    // are recorded there.
    DbSession *TillDatabase = nullptr;

    // The existing receipts sub-folder of the work folder with the given name, found ignoring
    // case ("Transaction" is the folder tree's "transaction/"); ends with "/".
    QString ReceiptsFolder(const QString &name) const;

    // Installs the serial peripherals (see PeripheralDevices); before StartPeripherals.
    void SetPeripheralDevices(std::unique_ptr<PeripheralDevices> devices);
    PeripheralDevices *Devices() const { return m_devices.get(); }

    QString ExePath;  // the programs' folder, ending with "/"
    std::unique_ptr<TPOSSetupClass> Settings;
    // Made by the peripheral devices when StartPeripherals opened them; null otherwise.
    TPOSPrinter *Printer = nullptr;
    TPOSCashDrawer *Drawer = nullptr;
    TPHCustDisplay *Display = nullptr;
    // The card-terminal front (inactive until StartPDQ logged in). A test may replace it
    // before StartPDQ.
    std::unique_ptr<TPDQGeneral> PDQ;
    bool PrintModulePresent = false;

    // The receipt header texts, read at start-up.
    ReceiptHeader Header;
    // The lines of the receipt being printed or handed to the print module.
    QStringList PrintList;

private:
    QString logFileFor(const QString &prefix) const;
    void closePeripherals();
    void warnWhenLogRefused();

    LogWriter m_log;
    int m_logFailuresTold = 0;
    std::unique_ptr<PeripheralDevices> m_devices;
};

// The one hardware data module of the running program (set by its constructor).
extern TDMHWS *DMHWS;
