#include "till/foundation/dmhws.h"

#include "core/formats.h"
#include "platform/db/dberror.h"
#include "platform/files/paths.h"
#include "platform/process/programrunner.h"
#include "till/foundation/cardterminal/cardcommandlog.h"
#include "till/foundation/cardterminal/pdqgeneral.h"
#include "till/foundation/peripheraldevices.h"
#include "till/foundation/peripherals/tillperipheraldevices.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

TDMHWS *DMHWS = nullptr;

namespace {

const QString NoSerialPortsMessage = QStringLiteral(
    "No serial ports available, no peripherals devices will work.\n\n"
    "Please check the printer is switched on\n\n"
    "and you have selected the correct serial ports and baud rates.");

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

TDMHWS::TDMHWS()
    : ExePath(Paths::programsFolder() + QLatin1Char('/'))
    , Settings(std::make_unique<TPOSSetupClass>())
    , PDQ(std::make_unique<TPDQGeneral>(PdqTiming::System(), ExePath))
{
    if (!DMHWS)
        DMHWS = this;
}

TDMHWS::~TDMHWS()
{
    PDQ.reset();
    closePeripherals();
    PrintList.clear();
    Settings.reset();
    WriteLog(QStringLiteral("[=]program stopped[=]"), true);
    AppendLogLine(QString());
    if (DMHWS == this)
        DMHWS = nullptr;
}

void TDMHWS::closePeripherals()
{
    Printer = nullptr;
    Drawer = nullptr;
    Display = nullptr;
    m_devices.reset();  // frees display, drawer and printer
}

void TDMHWS::SetPeripheralDevices(std::unique_ptr<PeripheralDevices> devices)
{
    closePeripherals();
    m_devices = std::move(devices);
}

QString TDMHWS::logFileFor(const QString &prefix) const
{
    // The date is taken when the log opens: a till running past midnight keeps its start day's file.
    return Settings->GetDataPath() + QStringLiteral("poslogs/") + prefix
        + Formats::dateText(QDate::currentDate()) + QStringLiteral(".log");
}

bool TDMHWS::InitSettings()
{
    if (!Settings->InitPaths()) {
        MsgBox(QStringLiteral("Error: No settings available."));
        return false;
    }
    // The settings are not read yet, so this is always the live work folder.
    m_log.setLogFileName(logFileFor(QStringLiteral("pos")));
    m_log.setLogEnabled(true);
    CreateDataFolders();
    WriteLog(QStringLiteral("[=]program started[=]"), true);
    warnWhenLogRefused();
    return true;
}

void TDMHWS::warnWhenLogRefused()
{
    // A link planted as the day's log is never written through; the till sells on without a
    // log, and says so.
    // A log folder that could not be made has been told already.
    if (m_log.failedWrites() == m_logFailuresTold || !QFileInfo(QFileInfo(m_log.logFileName()).path()).isDir())
        return;
    m_logFailuresTold = m_log.failedWrites();
    MsgBox(QStringLiteral("The till's log cannot be written: %1.\n\nPOS goes on without its log.").arg(m_log.lastWriteError()),
           MessageKind::Warning);
}

bool TDMHWS::LoadSettings()
{
    const bool loaded = Settings->ReadSetup();
    // The till goes on selling on the defaults: the log tells which, and why.
    if (!loaded && !Settings->ReadProblem.isEmpty())
        WriteLog(Settings->ReadProblem + Settings->DefaultsNote(), true);
    // A file that is there but damaged, or a value the till's identity or money depends on that
    // is out of range, is told at start-up: such a till would number its sales as another's.
    if (!Settings->StartUpWarnings.isEmpty()) {
        if (loaded) {
            for (const QString &warning : Settings->StartUpWarnings)
                WriteLog(warning, true);
        }
        MsgBox(Settings->StartUpWarnings.join(QStringLiteral("\n\n")), MessageKind::Warning);
    }
    if (!loaded)
        return false;

    const QString module = Settings->StdPrtExeName;
    // Found as it will be started: "printmod.exe" and "printmod" name the same program.
    const QString prtmod = Paths::findCaseInsensitive(ExePath, QStringLiteral("prtmod"));
    PrintModulePresent = !prtmod.isEmpty() && !ProgramRunner::resolveProgram(module, prtmod).isEmpty();

    if (Settings->TillIsTrain) {
        m_log.setLogFileName(logFileFor(QStringLiteral("postr")));
        CreateDataFolders();
        WriteLog(QStringLiteral("[=]program started[=]"), true);
        warnWhenLogRefused();
    }
    return true;
}

bool TDMHWS::StartPeripherals()
{
    if (!Settings->HWEnabled)
        return false;
    if (Settings->PrtDelay < 25)
        Settings->PrtDelay = 25;

    try {
        const bool printerOpen = m_devices && m_devices->Open(*this);
        if (m_devices) {
            Printer = m_devices->Printer();
            Drawer = printerOpen ? m_devices->Drawer() : nullptr;
            Display = printerOpen ? m_devices->Display() : nullptr;
        }
        if (!printerOpen) {
            MsgBox(NoSerialPortsMessage);
            Settings->HWEnabled = false;
        }
    } catch (const std::exception &exception) {
        LogException(exception);
        Settings->HWEnabled = false;
        return false;
    }

    LogSettings();
    return Settings->HWEnabled;
}

void TDMHWS::CreateDataFolders()
{
    for (const QString &folder : DataFolders()) {
        if (!CreateFolder(folder))
            return;  // the later folders would fail the same way
    }
}

QStringList TDMHWS::DataFolders() const
{
    const QString data = Settings->GetDataPath();
    const QString root = Settings->RootPath;
    QStringList folders = {
        data + QStringLiteral("receipts/"),
        data + QStringLiteral("receipts/SuspendSale/"),
        data + QStringLiteral("receipts/nosale/"),
        data + QStringLiteral("receipts/payout/"),
        data + QStringLiteral("receipts/payin/"),
        data + QStringLiteral("receipts/xread/"),
        data + QStringLiteral("receipts/zread/"),
        data + QStringLiteral("receipts/transaction/"),
        data + QStringLiteral("receipts/creditnote/"),
        data + QStringLiteral("receipts/giftvoucher/"),
        data + QStringLiteral("receipts/pdq/"),
        data + QStringLiteral("logs/"),
        data + QStringLiteral("logsbk/"),
        data + QStringLiteral("tempdb/"),
        data + QStringLiteral("poslogs/"),
        data + QStringLiteral("prtmod/"),
    };
    if (!Settings->TillIsTrain)
        folders.append(data + QStringLiteral("training/"));
    folders.append(Settings->GetDBDataPath());
    folders.append(root + QStringLiteral("Images/"));
    folders.append(root + QStringLiteral("HARVESTER/"));
    return folders;
}

bool TDMHWS::CreateFolder(const QString &path)
{
    // A folder made by hand on another system may differ in case; it counts as there.
    if (QFileInfo(Paths::resolveCaseInsensitive(path)).isDir())
        return true;
    // One level only: a missing parent is a failure, as on the old platform.
    if (QDir().mkdir(path))
        return true;
    MsgBox(QStringLiteral("Unable to create directory.\n") + path);
    return false;
}

QString TDMHWS::ReceiptsFolder(const QString &name) const
{
    QString folder = Paths::resolveCaseInsensitive(Settings->GetDataPath() + QStringLiteral("receipts/") + name);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void TDMHWS::WriteLog(const QString &text, bool stamped)
{
    m_log.writeLog(text, stamped);
}

void TDMHWS::AppendLogLine(const QString &text)
{
    m_log.appendLogLine(text);
}

QString TDMHWS::ExceptionMessage(const std::exception &exception)
{
    if (const auto *error = dynamic_cast<const DbError *>(&exception))
        return error->message();
    return QString::fromUtf8(exception.what());
}

void TDMHWS::LogException(const std::exception &exception, const QString &context)
{
    LogException(ExceptionMessage(exception), context);
}

void TDMHWS::LogException(const QString &message, const QString &context)
{
    m_log.logException(message, context);
}

void TDMHWS::LogSettings()
{
    if (!Settings)
        return;
    const TPOSSetupClass &s = *Settings;
    auto line = [this](const char *key, const QString &value) {
        AppendLogLine(QLatin1String(key) + QStringLiteral(": ") + value);
    };
    // DBUser and DBPassword never reach the log.
    line("AppDataPath", s.GetDataPath());
    line("DBDataPath", s.GetDBDataPath());
    line("ImagePath", s.GetImagesPath());
    line("HWEnabled", flag(s.HWEnabled));
    line("PrtCOMPort", s.PrtCOMPort);
    line("PrtBaudRate", QString::number(s.PrtBaudRate));
    line("PrtDelay", QString::number(s.PrtDelay));
    line("DisCOMPort", s.DisCOMPort);
    line("DisBaudRate", QString::number(s.DisBaudRate));
    line("DrwUse", flag(s.DrwUse));
    line("DrwWaitClosed", flag(s.DrwWaitClosed));
    line("TSHasTouch", flag(s.TSHasTouch));
    line("TillBranchID", QString::number(s.TillBranchID));
    line("TillPOSID", QString::number(s.TillPOSID));
    line("TillIsTrain", flag(s.TillIsTrain));
    line("DBHost", s.DBHost);
    line("DBSharePath", s.DBSharePath);
    line("DBName", s.DBName);
    line("DBUseInternet", flag(s.DBUseInternet));
    line("GFIsBSPrice", flag(s.GFIsBSPrice));
    line("GFIsAllowTransfer", flag(s.GFIsAllowTransfer));
    line("GFIsRemSuspend", flag(s.GFIsRemSuspend));
    line("RctPrtEuro", flag(s.RctPrtEuro));
    line("PDQTypeID", QString::number(s.PDQTypeID));
    line("PDQComPort", s.PDQComPort);
    line("PDQeftposMerchID", QString::number(s.PDQeftposMerchID));
}

void TDMHWS::ShowMsg(const QString &text, const QString &caption)
{
    WriteLog(text, true);
    try {
        Messages::show(text, caption, MessageKind::Information);
    } catch (const std::exception &exception) {
        LogException(exception);
    }
}

bool TDMHWS::ShowConfirm(const QString &text)
{
    WriteLog(text, true);
    try {
        return Messages::confirm(text);
    } catch (const std::exception &exception) {
        LogException(exception);
        return false;
    }
}

void TDMHWS::MsgBox(const QString &text, MessageKind kind)
{
    Messages::show(text, QCoreApplication::applicationFilePath(), kind);
}

void TDMHWS::ParkCursor()
{
    if (!Settings || !Settings->TSHasTouch)
        return;
    QCursor::setPos(0, 0);
    QCoreApplication::processEvents();
}

bool TDMHWS::RunProgram(const QString &commandLine, const QString &folder, bool wait)
{
    return ProgramRunner::runProgram(commandLine, folder, wait);
}

void TDMHWS::ShowDisplayClock()
{
    if (Printer && m_devices)
        m_devices->ShowClock();
    QCoreApplication::processEvents();
}

void TDMHWS::StartPDQ()
{
    if (!PDQ || Settings->PDQTypeID == TPDQGeneral::None)
        return;
    WriteLog(QStringLiteral("Starting PDQ..."), true);
    PDQ->Init(Settings.get());
    if (TillDatabase)
        PDQ->SetCommandLog(*TillDatabase);
    // The terminal's folders may never be the till's own: it removes the files it reads there.
    PDQ->SetOwnFolders(QStringList({Settings->RootPath, Settings->GetDataPath(), ExePath}) + DataFolders());
    PDQ->Configure();  // only the login decides
    PDQ->SetLogFile(Settings->GetDataPath() + QStringLiteral("pqdlog.txt"));
    if (const QStringList problems = PDQ->SettingsProblems(); !problems.isEmpty())
        ShowMsg(problems.join(QStringLiteral("\n\n")), QStringLiteral("Warning"));
    PDQ->TakeOverEarlierCommands();
    // Receipts of a payment answered after the till stopped are printed with it.
    PDQ->SetPrintCallback([this](const QStringList &lines) { PrintPDQSlip(lines); });
    // A payment answered after the till stopped (a crash mid-payment) is stored and told, with
    // every approved payment whose sale was never saved, before the login.
    const QString late = PDQ->TakeLateApproval(false);
    if (!late.isEmpty())
        ShowMsg(late, QStringLiteral("Warning"));
    TellPaymentsWithoutSale();
    if (PDQ->Login()) {
        PDQ->SetActive(true);
    } else {
        ShowMsg(QStringLiteral("Error: ") + PDQ->GetLastError(), QStringLiteral("Message"));
    }
    const PdqTiming &timing = PDQ->Timing();
    timing.processEvents();
    timing.pause(250);
    timing.processEvents();
}

void TDMHWS::TellPaymentsWithoutSale()
{
    QList<CardCommandLog::Command> payments;
    try {
        payments = PDQ->ApprovedWithoutSale();
    } catch (const std::exception &exception) {
        LogException(exception);
        ShowMsg(QStringLiteral("The till's record of its card payments cannot be read: ") + ExceptionMessage(exception),
                QStringLiteral("Warning"));
        return;
    }
    for (const CardCommandLog::Command &payment : payments) {
        const QString amount = payment.kind == CardCommandLog::Payment ? QStringLiteral("of an unknown amount")
                                                                       : QStringLiteral("of ") + payment.amount.abs().toText();
        const QString what = payment.kind == CardCommandLog::Refund ? QStringLiteral("card refund") : QStringLiteral("card payment");
        const QString text =
            QStringLiteral("A %1 %2 was approved at %3 and its sale was not saved: the card has been charged (%4).\n\n"
                           "Refund it on the card terminal, or ring the sale up again and take it in cash. It stays on "
                           "the X and Z reads until a manager settles it.\n\nHas a manager settled it?")
                .arg(what, amount, payment.answeredAt.toString(QStringLiteral("hh:mm")),
                     payment.tenderName.isEmpty() ? QStringLiteral("command %1").arg(payment.id) : payment.tenderName);
        if (!ShowConfirm(text) || !CheckRight || !CheckRight(CardTerminalManagerRight))
            continue;
        PDQ->Settle(payment.id);
        WriteLog(QStringLiteral("A manager settled the approved card payment %1 that had no sale.").arg(payment.id), true);
    }
}

bool TDMHWS::PDQPayment(const Money &amount, const Money &cashBack)
{
    WriteLog(QStringLiteral("PDQ Payment: ") + QString::number(amount.toDouble(), 'g', QLocale::FloatingPointShortest),
             true);
    if (!PDQ)
        return false;
    PDQ->SetReference(QStringLiteral("pdq ") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    if (amount.isZero()) {
        ShowMsg(QStringLiteral("Payment amount cannot be zero."), QStringLiteral("Message"));
        return false;
    }
    if (!MayGoOnAfterLateCardAnswer(QStringLiteral("Send this payment to the card terminal now?")))
        return false;
    const bool approved = amount > Money() ? PDQ->Purchase(amount, cashBack) : PDQ->Refund(amount);
    if (!approved) {
        ShowMsg(QStringLiteral("Error: ") + PDQ->GetLastError(), QStringLiteral("Message"));
        return false;
    }
    return true;
}

bool TDMHWS::AddPDQReport(QStringList &list, bool xRead)
{
    if (!PDQ)
        return false;
    bool obtained = false;
    if (PDQ->IsActive() && MayGoOnAfterLateCardAnswer(QStringLiteral("Ask the card terminal for its report now?"))) {
        PDQ->PushOfflineTrans();  // its result does not stop the report
        obtained = PDQ->GetReport(list, xRead);
    }
    // Card payments approved without a sale stay on every read until a manager settles them.
    try {
        list << PDQ->UnsettledLines();
    } catch (const std::exception &exception) {
        LogException(exception);
    }
    return obtained;
}

bool TDMHWS::MayGoOnAfterLateCardAnswer(const QString &question)
{
    // An earlier payment answered after the till stopped waiting: the cashier sees it before
    // anything new reaches the terminal, and decides whether to go on.
    const QString late = PDQ->TakeLateApproval();
    if (!late.isEmpty() && !ShowConfirm(late + QStringLiteral("\n\n") + question))
        return false;
    if (!PDQ->HasOutstandingCommand())
        return true;
    // Still unanswered: its answer would be read as this operation's.
    if (!ShowConfirm(PDQ->OutstandingCommandNotice()
                     + QStringLiteral("\n\nConfirm as manager that the terminal has finished?")))
        return false;
    if (!CheckRight || !CheckRight(CardTerminalManagerRight))
        return false;
    WriteLog(QStringLiteral("The manager confirmed that the card terminal finished the operation given up."), true);
    PDQ->ConfirmTerminalFinished();
    return true;
}

const QString TDMHWS::CardTerminalManagerRight = QStringLiteral("Management Access");

void TDMHWS::PrintPDQSlip(const QStringList &lines)
{
    const QString code = QStringLiteral("pdq") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hhmmss"));
    ReceiptPrinting(TillPeripheralDevices::ReceiptSiteOf(*this)).PrintCardTerminalSlip(lines, code);
}
