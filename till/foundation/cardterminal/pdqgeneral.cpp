#include "till/foundation/cardterminal/pdqgeneral.h"

#include "till/foundation/cardterminal/formwaitcancel.h"
#include "till/foundation/cardterminal/pdqcommideaociusforpc.h"
#include "till/foundation/cardterminal/pdqeftposoneway.h"
#include "till/foundation/cardterminal/pdqtestdebug.h"
#include "till/foundation/possetupclass.h"

#include <QDir>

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
const QString NothingSentMeanwhile = QStringLiteral(
    "Nothing more is sent to the card terminal until it answers, or a manager confirms that it has finished.");
const QString NoRecord = QStringLiteral(
    "The till cannot record its commands to the card terminal in its database: nothing is sent to the terminal.");
const QString GivenUp = QStringLiteral("GIVEN UP");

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
            m_fileExchange->SetCommandLog(m_commands.get());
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
    if (m_fileExchange) {
        m_fileExchange->SetOwnFolders(m_ownFolders);
        return m_fileExchange->Configure(dataPath);
    }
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

void TPDQGeneral::SetCommandLog(DbSession &session)
{
    m_commands = std::make_unique<CardCommandLog>(session);
    if (m_fileExchange)
        m_fileExchange->SetCommandLog(m_commands.get());
}

QStringList TPDQGeneral::SettingsProblems() const
{
    return m_fileExchange ? m_fileExchange->SettingsProblems() : QStringList();
}

void TPDQGeneral::TakeOverEarlierCommands()
{
    try {
        if (m_fileExchange && m_commands)
            m_fileExchange->TakeOverOutstandingFile();
    } catch (const std::exception &error) {
        m_recordProblem = QString::fromUtf8(error.what());
        m_log.Write(QStringLiteral("TPDQGeneral: ") + m_recordProblem);
    }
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

QString TPDQGeneral::TakeLateApproval(bool approvals)
{
    if (!m_fileExchange || !m_commands)
        return QString();
    try {
        pdq_commidea_ociusforpc::LateAnswers late = m_fileExchange->TakeLateAnswers();
        if (!approvals)
            late.approvals.clear();
        return late.text();
    } catch (const std::exception &error) {
        m_recordProblem = QString::fromUtf8(error.what());
        return NoRecord + QStringLiteral("\n\n") + m_recordProblem;
    }
}

bool TPDQGeneral::HasOutstandingCommand()
{
    return !OutstandingCommandNotice().isEmpty();
}

QString TPDQGeneral::OutstandingCommandNotice()
{
    if (!m_commands)
        return QString();
    QStringList awaited;
    try {
        for (const CardCommandLog::Command &command : m_commands->AwaitedCommands()) {
            if (command.kind != CardCommandLog::Login)
                awaited << command.what();
        }
    } catch (const std::exception &error) {
        m_recordProblem = QString::fromUtf8(error.what());
        return QStringLiteral("The till's record of its commands to the card terminal cannot be read (%1): it may "
                              "still be working on one.\n\n%2")
            .arg(m_recordProblem, NothingSentMeanwhile);
    }
    if (awaited.isEmpty())
        return QString();
    return QStringLiteral("The card terminal has not yet answered %1, and may still approve it.\n\n%2")
        .arg(awaited.join(QStringLiteral(", ")), NothingSentMeanwhile);
}

void TPDQGeneral::ConfirmTerminalFinished()
{
    if (!m_commands)
        return;
    try {
        for (const CardCommandLog::Command &command : m_commands->AwaitedCommands()) {
            if (command.kind == CardCommandLog::Login)
                continue;
            m_commands->Close(command.id, CardCommandLog::ByManager);
            m_log.Write(QStringLiteral("A manager confirmed that the terminal has finished %1 (command %2): no longer awaited.")
                            .arg(command.what())
                            .arg(command.id));
        }
    } catch (const std::exception &error) {
        // Still awaited as far as the till can tell: the next send is refused with the reason.
        m_recordProblem = QString::fromUtf8(error.what());
        m_log.Write(QStringLiteral("TPDQGeneral: ") + m_recordProblem);
    }
}

QList<CardCommandLog::Command> TPDQGeneral::ApprovedWithoutSale()
{
    return m_commands ? m_commands->ApprovedWithoutSale() : QList<CardCommandLog::Command>();
}

void TPDQGeneral::Settle(qint64 record)
{
    if (!m_commands)
        return;
    try {
        m_commands->Close(record, CardCommandLog::Settled);
    } catch (const std::exception &error) {
        m_log.Write(QStringLiteral("TPDQGeneral: ") + QString::fromUtf8(error.what()));
        return;
    }
    m_log.Write(QStringLiteral("A manager settled the approved payment of command %1 that has no sale.").arg(record));
}

QStringList TPDQGeneral::UnsettledLines()
{
    QStringList lines;
    for (const CardCommandLog::Command &payment : ApprovedWithoutSale()) {
        lines << QStringLiteral("CARD APPROVED, NO SALE: %1 %2 %3")
                     .arg(payment.answeredAt.toString(QStringLiteral("dd/MM/yy hh:mm")),
                          payment.kind == CardCommandLog::Payment ? QStringLiteral("?") : payment.amount.toText(),
                          payment.tenderName);
    }
    return lines;
}

void TPDQGeneral::CloseZReport(int zNumber)
{
    if (m_commands && m_zReportRecord)
        m_commands->Close(m_zReportRecord, QStringLiteral("Z %1").arg(zNumber));
    m_zReportRecord = 0;
}

QString TPDQGeneral::giveUpText(const Operation &operation, bool unreadable) const
{
    if (!operation.payment)
        return operation.cancelText;
    const QString first = operation.cancelText.section(QStringLiteral("\n\n"), 0, 0);
    return first + QStringLiteral("\n\n") + (unreadable ? AnswerUnreadable : operation.cancelText.section(QStringLiteral("\n\n"), 1));
}

QString TPDQGeneral::giveUpFileExchange(const Operation &operation)
{
    const bool unreadable = m_fileExchange->AnswerUnreadable();
    m_fileExchange->GiveUp();
    QString text = giveUpText(operation, unreadable);
    // A login given up is replaced by the next; anything else is awaited until it answers.
    if (&operation != &LoginOperation)
        text += QStringLiteral("\n\n") + NothingSentMeanwhile;
    return text;
}

bool TPDQGeneral::record(const Command &command)
{
    m_recordId = 0;
    if (!m_commands) {
        m_lastError = NoRecord;
        return false;
    }
    try {
        // An answer left from before is taken, and told, before anything new goes.
        const QString late = TakeLateApproval();
        if (!late.isEmpty()) {
            m_lastError = late;
            return false;
        }
        if (command.kind == CardCommandLog::Login) {
            // A login moves no money: one given up earlier is replaced by this one.
            for (const CardCommandLog::Command &awaited : m_commands->AwaitedCommands()) {
                if (awaited.kind == CardCommandLog::Login)
                    m_commands->Close(awaited.id, CardCommandLog::Replaced);
            }
        } else if (const QString notice = OutstandingCommandNotice(); !notice.isEmpty()) {
            m_lastError = notice;
            m_log.Write(QStringLiteral("TPDQGeneral: not sent, an earlier command is still awaited."));
            return false;
        }
        const QString fileCommand = m_fileExchange ? pdq_commidea_ociusforpc::CommandOf(command.kind) : QString();
        m_recordId = m_commands->Record(command.kind, fileCommand, command.amount, command.cashBack,
                                        command.kind == CardCommandLog::Purchase || command.kind == CardCommandLog::Refund
                                            ? m_saleNo
                                            : QString());
    } catch (const std::exception &error) {
        m_lastError = NoRecord + QStringLiteral("\n\n") + QString::fromUtf8(error.what());
        m_recordId = 0;
        return false;
    }
    if (m_fileExchange)
        m_fileExchange->SetRecord(m_recordId);
    return true;
}

void TPDQGeneral::storeOutcome(bool approved)
{
    if (!m_commands || !m_recordId || m_fileExchange)
        return;  // the file exchange stores the terminal's own answer
    m_commands->StoreAnswer(m_recordId, approved ? QStringLiteral("approved") : QStringLiteral("declined"),
                            approved ? 0 : 1, GetTenderName(), approved ? QString() : m_lastError);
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

bool TPDQGeneral::run(const Operation &operation, const Command &command, const std::function<bool()> &start,
                      const std::function<bool()> &process)
{
    // One operation at a time: nothing the screen does during a wait starts another.
    if (m_busy)
        return false;
    m_busy = true;
    bool result = false;
    bool shown = false;
    try {
        // Recorded, and committed, before anything reaches the terminal.
        if (record(command)) {
            Reach(CardStep::Recorded);
            if (m_waiting) {
                m_waitWindow->ShowWait(operation.windowText);
                shown = true;
            }
            m_notSent = false;
            result = start();
            if (m_notSent || (m_waiting && !result)) {
                // The command never reached the terminal: no answer can come.
                if (m_fileExchange)
                    m_lastError = m_fileExchange->SendError();
                m_commands->Close(m_recordId, CardCommandLog::NotSent);
                result = false;
            } else if (!m_waiting) {
                Reach(CardStep::Sent);
                storeOutcome(result);
                Reach(CardStep::Answered);
            } else {
                Reach(CardStep::Sent);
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
                    m_log.Write(QStringLiteral("TPDQGeneral: ") + operation.name + QStringLiteral(" cancelled at the till"));
                    if (m_fileExchange) {
                        m_lastError = giveUpFileExchange(operation);
                    } else {
                        // The simulator cannot answer once it is left.
                        m_lastError = operation.cancelText;
                        m_commands->Close(m_recordId, GivenUp);
                    }
                } else {
                    result = process();
                    if (!result)
                        m_lastError = driverResultMessage();
                    storeOutcome(result);
                    Reach(CardStep::Answered);
                }
            }
        }
    } catch (const std::exception &error) {
        result = false;
        m_lastError = QString::fromUtf8(error.what());
    }
    if (result && operation.payment)
        m_paymentRecord = m_recordId;
    try {
        if (shown && m_waitWindow)
            m_waitWindow->HideWait();
    } catch (const std::exception &error) {
        m_lastError = QString::fromUtf8(error.what());
    }
    if (m_fileExchange)
        m_fileExchange->SetRecord(0);
    m_busy = false;
    return result;
}

bool TPDQGeneral::libraryApproves(const std::function<int()> &call)
{
    if (!m_library->IsLoaded()) {
        m_lastError = QStringLiteral("The card terminal library is not loaded.");
        m_notSent = true;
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
        LoginOperation, {CardCommandLog::Login, Money(), Money()},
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
        PurchaseOperation, {CardCommandLog::Purchase, amount, cashBack},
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
        RefundOperation, {CardCommandLog::Refund, -sent, Money()},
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
        OfflineOperation, {CardCommandLog::Offline, Money(), Money()},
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
    if (!xRead && m_commands) {
        // The report of a Z read that stopped before it closed its period still holds that
        // period: the terminal would not give it again.
        try {
            const std::optional<CardCommandLog::Command> kept = m_commands->OpenZReport();
            if (kept && !kept->receipts.isEmpty()) {
                m_log.Write(QStringLiteral("TPDQGeneral: the report kept with command %1 is the Z read's.").arg(kept->id));
                list << kept->receiptLines();
                m_zReportRecord = kept->id;
                return true;
            }
            if (kept)
                m_commands->Close(kept->id, CardCommandLog::ByAnswer);  // it brought no lines
        } catch (const std::exception &error) {
            m_lastError = QString::fromUtf8(error.what());
            return false;
        }
    }
    bool noReport = false;
    const bool result = run(
        ReportOperation, {xRead ? CardCommandLog::XReport : CardCommandLog::ZReport, Money(), Money()},
        [this, xRead] {
            if (m_simulator)
                return m_simulator->StartGetReport();
            if (m_fileExchange)
                return m_fileExchange->StartGetReport(xRead);
            return true;
        },
        [this, &list, &noReport] {
            if (!processResult())
                return false;
            // The lines are kept with the command before anything else happens to them.
            if (m_simulator) {
                QStringList lines;
                m_simulator->GetReport(lines);
                if (m_commands && m_recordId)
                    m_commands->AddReceipt(m_recordId, lines);
                list << lines;
            } else if (m_fileExchange && !m_fileExchange->GetReport(list)) {
                noReport = true;
                return false;
            }
            return true;
        });
    if (noReport)
        m_lastError = QStringLiteral("The card terminal sent no report.");
    if (result && !xRead)
        m_zReportRecord = m_recordId;
    return result;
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
