#include "till/foundation/cardterminal/pdqgeneral.h"

#include "till/foundation/cardterminal/formwaitcancel.h"
#include "till/foundation/cardterminal/pdqcommideaociusforpc.h"
#include "till/foundation/cardterminal/pdqeftposoneway.h"
#include "till/foundation/cardterminal/pdqtestdebug.h"
#include "till/foundation/possetupclass.h"

#include <exception>

namespace {

// A wait given up at the till does not stop the terminal: the payment may still go through.
const QString TransactionCancelled = QStringLiteral(
    "Transaction cancelled.\n\n"
    "The card terminal may still approve this payment: check the terminal before taking payment again.");

// What a wait given up on the file exchange adds to the first line of the cancel text.
const QString AnswerUnreadable = QStringLiteral(
    "The card terminal's answer could not be read: the payment may have been approved. "
    "Check the terminal's receipts before taking payment again.");
const QString PaymentWithdrawn = QStringLiteral("The card terminal had not taken the payment: it was withdrawn.");
const QString NothingSentMeanwhile = QStringLiteral(
    "Nothing more is sent to the card terminal until it answers, or a manager confirms that it has finished.");

constexpr int libraryBaudRate = 9600;

} // namespace

const TPDQGeneral::Operation TPDQGeneral::LoginOperation = {
    QStringLiteral("Connecting to PDQ"), QStringLiteral("Login cancelled.\n\nPDQ payments are disabled."),
    QStringLiteral("Login")};
const TPDQGeneral::Operation TPDQGeneral::PurchaseOperation = {QStringLiteral("Processing Purchase"),
                                                               TransactionCancelled, QStringLiteral("Purchase"), true};
const TPDQGeneral::Operation TPDQGeneral::RefundOperation = {QStringLiteral("Processing Refund"), TransactionCancelled,
                                                             QStringLiteral("Refund"), true};
const TPDQGeneral::Operation TPDQGeneral::OfflineOperation = {
    QStringLiteral("Processing Offline Transactions"), QStringLiteral("Process offline transactions cancelled."),
    QStringLiteral("Offline push")};
const TPDQGeneral::Operation TPDQGeneral::ReportOperation = {
    QStringLiteral("Connecting to PDQ"), QStringLiteral("Report cancelled."), QStringLiteral("Report")};

TPDQGeneral::TPDQGeneral(PdqTiming timing, QString programsFolder)
    : m_timing(std::move(timing))
    , m_programsFolder(std::move(programsFolder))
{
}

TPDQGeneral::~TPDQGeneral() = default;

void TPDQGeneral::Init(TPOSSetupClass *settings)
{
    try {
        m_settings = settings;
        m_type = settings ? settings->PDQTypeID : None;
        m_simulator.reset();
        m_library.reset();
        m_fileExchange.reset();
        m_waitWindow = std::make_unique<TFormWaitCancel>(m_timing.nowMs);
        m_waiting = m_type == Simulator || m_type == FileExchange;
        switch (m_type) {
        case Simulator:
            m_simulator = std::make_unique<pdq_test_debug>(m_timing);
            break;
        case Library:
            m_library = std::make_unique<pdq_eftpos_oneway>(m_programsFolder);
            if (!m_library->Load())
                m_lastError = QStringLiteral("The card terminal library could not be loaded: ") + m_library->LoadError();
            break;
        case FileExchange:
            m_fileExchange = std::make_unique<pdq_commidea_ociusforpc>(m_timing.nowMs);
            break;
        default:
            break;
        }
    } catch (const std::exception &error) {
        m_lastError = QString::fromUtf8(error.what());
    }
}

bool TPDQGeneral::Configure()
{
    if (!m_settings)
        return false;
    const QString dataPath = m_settings->GetDataPath();
    if (m_simulator)
        return m_simulator->Configure(dataPath);
    if (m_fileExchange)
        return m_fileExchange->Configure(dataPath);
    if (m_library)
        return m_library->Setup(m_settings->PDQComPort, libraryBaudRate, m_settings->PDQeftposMerchID);
    return false;
}

void TPDQGeneral::SetLogFile(const QString &path)
{
    if (!m_settings)
        return;
    m_log.SetLogFile(path, true);
    if (m_simulator)
        m_simulator->SetLogFile(path, true);
    if (m_fileExchange)
        m_fileExchange->SetLogFile(path, true);
    if (m_library)
        m_library->SetLogFile(path, true);
}

void TPDQGeneral::SetPrintCallback(PdqReceiptCallback callback)
{
    m_printCallback = std::move(callback);
    if (m_simulator)
        m_simulator->SetPrintCallback(m_printCallback);
    if (m_fileExchange)
        m_fileExchange->SetPrintCallback(m_printCallback);
}

void TPDQGeneral::SetReference(const QString &reference)
{
    if (!m_active)
        return;
    if (m_simulator)
        m_simulator->SetReference(reference);
    if (m_fileExchange)
        m_fileExchange->SetReference(reference);
}

QString TPDQGeneral::GetTenderName() const
{
    switch (m_type) {
    case None:
        return QString();
    case Simulator:
        return m_simulator ? m_simulator->GetTenderName() : QString();
    case Library:
        return QStringLiteral("EFTPOS");
    case FileExchange:
        return m_fileExchange ? m_fileExchange->GetTenderName() : QString();
    default:
        return QStringLiteral("PDQ");
    }
}

QString TPDQGeneral::TakeLateApproval()
{
    return m_fileExchange ? m_fileExchange->TakeLateApproval() : QString();
}

bool TPDQGeneral::HasOutstandingCommand() const
{
    return m_fileExchange && m_fileExchange->HasOutstanding();
}

QString TPDQGeneral::OutstandingCommandNotice() const
{
    return m_fileExchange ? m_fileExchange->OutstandingNotice() : QString();
}

void TPDQGeneral::ConfirmTerminalFinished()
{
    if (m_fileExchange)
        m_fileExchange->ConfirmFinished();
}

QString TPDQGeneral::giveUpFileExchange(const Operation &operation)
{
    const bool unreadable = m_fileExchange->AnswerUnreadable();
    const bool outstanding = m_fileExchange->GiveUp();
    QStringList parts;
    if (!operation.payment) {
        parts << operation.cancelText;
    } else {
        parts << operation.cancelText.section(QStringLiteral("\n\n"), 0, 0);
        if (unreadable)
            parts << AnswerUnreadable;
        else if (outstanding)
            parts << operation.cancelText.section(QStringLiteral("\n\n"), 1);
        else
            parts << PaymentWithdrawn;
    }
    if (outstanding)
        parts << NothingSentMeanwhile;
    return parts.join(QStringLiteral("\n\n"));
}

bool TPDQGeneral::isComplete()
{
    if (m_simulator)
        return m_simulator->IsComplete();
    if (m_fileExchange)
        return m_fileExchange->IsComplete();
    return false;
}

bool TPDQGeneral::processResult()
{
    if (m_simulator)
        return m_simulator->ProcessResult();
    if (m_fileExchange)
        return m_fileExchange->ProcessResult();
    return true;
}

QString TPDQGeneral::driverResultMessage()
{
    if (m_simulator)
        return m_simulator->GetResultMsg();
    if (m_fileExchange)
        return m_fileExchange->GetResultMsg();
    return QString();
}

bool TPDQGeneral::run(const Operation &operation, const std::function<bool()> &start,
                      const std::function<bool()> &process)
{
    // One operation at a time: nothing the screen does during a wait starts another.
    if (m_busy)
        return false;
    m_busy = true;
    bool result = false;
    try {
        if (m_waiting)
            m_waitWindow->ShowWait(operation.windowText);
        result = start();
        if (m_waiting) {
            if (!result) {
                // The command never reached the terminal: no answer can come.
                m_lastError = m_fileExchange ? m_fileExchange->SendError() : QString();
            } else {
                result = false;
                bool cancelled = false;
                while (!isComplete()) {
                    m_timing.processEvents();
                    m_waitWindow->Poll();
                    if (m_waitWindow->IsCancelled()) {
                        cancelled = true;
                        break;
                    }
                    m_timing.pause(pollIntervalMs);
                }
                if (cancelled) {
                    m_lastError = m_fileExchange ? giveUpFileExchange(operation) : operation.cancelText;
                    m_log.Write(QStringLiteral("TPDQGeneral: ") + operation.name + QStringLiteral(" cancelled at the till"));
                } else {
                    result = process();
                    if (!result)
                        m_lastError = driverResultMessage();
                }
            }
        }
    } catch (const std::exception &error) {
        result = false;
        m_lastError = QString::fromUtf8(error.what());
    }
    try {
        if (m_waiting && m_waitWindow)
            m_waitWindow->HideWait();
    } catch (const std::exception &error) {
        m_lastError = QString::fromUtf8(error.what());
    }
    m_busy = false;
    return result;
}

bool TPDQGeneral::libraryApproves(const std::function<int()> &call)
{
    if (!m_library->IsLoaded()) {
        m_lastError = QStringLiteral("The card terminal library is not loaded.");
        return false;
    }
    const bool approved = pdq_eftpos_oneway::IsApproved(call());
    if (!approved)
        m_lastError.clear();  // a refusal carries no text
    return approved;
}

bool TPDQGeneral::Login()
{
    if (!m_settings)
        return false;
    return run(
        LoginOperation,
        [this] {
            if (m_simulator)
                return m_simulator->StartLogin();
            if (m_fileExchange)
                return m_fileExchange->StartLogin();
            return true;
        },
        [this] {
            if (m_simulator)
                return m_simulator->ProcessLogin();
            if (m_fileExchange)
                return m_fileExchange->ProcessLogin();
            return true;
        });
}

bool TPDQGeneral::Purchase(const Money &amount, const Money &cashBack)
{
    if (!m_active)
        return false;
    // The cash back travels separately.
    const Money sent = amount - cashBack;
    return run(
        PurchaseOperation,
        [this, sent, cashBack] {
            if (m_simulator)
                return m_simulator->Purchase(sent, cashBack);
            if (m_fileExchange)
                return m_fileExchange->Purchase(sent, cashBack);
            if (m_library)
                return libraryApproves([&] { return m_library->Purchase(sent, cashBack); });
            return false;
        },
        [this] { return processResult(); });
}

bool TPDQGeneral::Refund(const Money &amount)
{
    if (!m_active)
        return false;
    const Money sent = amount.abs();
    return run(
        RefundOperation,
        [this, sent] {
            if (m_simulator)
                return m_simulator->Refund(sent);
            if (m_fileExchange)
                return m_fileExchange->Refund(sent);
            if (m_library)
                return libraryApproves([&] { return m_library->Refund(sent); });
            return false;
        },
        [this] { return processResult(); });
}

bool TPDQGeneral::PushOfflineTrans()
{
    if (!m_active)
        return false;
    return run(
        OfflineOperation,
        [this] {
            if (m_simulator)
                return m_simulator->PushOfflineTrans();
            if (m_fileExchange)
                return m_fileExchange->PushOfflineTrans();
            return true;
        },
        [this] { return processResult(); });
}

bool TPDQGeneral::GetReport(QStringList &list, bool xRead)
{
    if (!m_active)
        return false;
    const bool result = run(
        ReportOperation,
        [this, xRead] {
            if (m_simulator)
                return m_simulator->StartGetReport();
            if (m_fileExchange)
                return m_fileExchange->StartGetReport(xRead);
            return true;
        },
        [this] { return processResult(); });
    if (!result)
        return false;
    if (m_simulator) {
        m_simulator->GetReport(list);
        return true;
    }
    if (m_fileExchange && !m_fileExchange->GetReport(list)) {
        m_lastError = QStringLiteral("The card terminal sent no report.");
        return false;
    }
    return true;
}

void TPDQGeneral::Logout()
{
    if (!m_settings)
        return;
    try {
        if (m_simulator)
            m_simulator->Logout();
        if (m_fileExchange)
            m_fileExchange->Logout();
    } catch (const std::exception &error) {
        m_lastError = QString::fromUtf8(error.what());
    }
}
