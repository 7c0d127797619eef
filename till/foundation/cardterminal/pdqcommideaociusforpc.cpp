#include "till/foundation/cardterminal/pdqcommideaociusforpc.h"

#include "platform/files/inifile.h"
#include "platform/files/paths.h"
#include "platform/files/replacingwriter.h"
#include "till/foundation/cardterminal/ociusanswer.h"
#include "till/foundation/cardterminal/pdqtiming.h"
#include "till/foundation/peripherals/receiptfile.h"
#include "till/foundation/peripherals/receiptprinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

const QString pdq_commidea_ociusforpc::SettingsFileName = QStringLiteral("pdq_commidea_ociusforpc.ini");
const QString pdq_commidea_ociusforpc::OutstandingFileName = QStringLiteral("pdq_commidea_ociusforpc.outstanding");
const QString pdq_commidea_ociusforpc::LoginCommand = QStringLiteral("login000");
const QString pdq_commidea_ociusforpc::TransactionCommand = QStringLiteral("trec0000");
const QString pdq_commidea_ociusforpc::OfflineCommand = QStringLiteral("pushols0");
const QString pdq_commidea_ociusforpc::ReportCommand = QStringLiteral("report00");
const QString pdq_commidea_ociusforpc::LogoutCommand = QStringLiteral("logout00");

namespace {

constexpr int transactionFieldCount = 24;

QString twoDecimals(const Money &amount)
{
    return amount.toText();
}

// A folder as it is on the disk: through any link, and without "." or "..".
QString realFolder(const QString &folder)
{
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    const QString canonical = QFileInfo(absolute).canonicalFilePath();
    return canonical.isEmpty() ? absolute : canonical;
}

bool sameOrAbove(const QString &folder, const QString &other)
{
    if (folder == other || folder == QLatin1String("/"))
        return true;
    return other.startsWith(folder + u'/');
}

} // namespace

QString pdq_commidea_ociusforpc::LateAnswers::text() const
{
    return (approvals + unreadable).join(QStringLiteral("\n\n"));
}

pdq_commidea_ociusforpc::pdq_commidea_ociusforpc(std::function<qint64()> nowMs)
    : m_nowMs(nowMs ? std::move(nowMs) : PdqTiming::System().nowMs)
{
}

QString pdq_commidea_ociusforpc::CommandOf(const QString &kind)
{
    if (kind == CardCommandLog::Login)
        return LoginCommand;
    if (kind == CardCommandLog::Purchase || kind == CardCommandLog::Refund || kind == CardCommandLog::Payment)
        return TransactionCommand;
    if (kind == CardCommandLog::Offline)
        return OfflineCommand;
    if (kind == CardCommandLog::XReport || kind == CardCommandLog::ZReport)
        return ReportCommand;
    return QString();
}

bool pdq_commidea_ociusforpc::Configure(const QString &dataPath)
{
    m_dataPath = dataPath;
    m_log.Off();
    ReadIni();
    return true;
}

void pdq_commidea_ociusforpc::SetLogFile(const QString &path, bool on)
{
    m_log.SetLogFile(path, on);
    if (!on || m_problemsLogged)
        return;
    for (const QString &problem : std::as_const(m_settingsProblems))
        m_log.Write(problem);
    m_problemsLogged = true;
}

QString pdq_commidea_ociusforpc::readReceiptName(const IniSnapshot &ini, const QString &key)
{
    // A bare file name in RctDir: a name with a path would have the till read and delete
    // files of its own (the settings) as the terminal's.
    const QString name = ini.readString(QStringLiteral("receipt"), key, QString());
    if (name.isEmpty() || ReceiptFile::IsName(name))
        return name;
    m_settingsProblems << QStringLiteral("%1=%2 in %3 is not a bare file name: it is not used.")
                              .arg(key, name, SettingsFileName);
    return QString();
}

QString pdq_commidea_ociusforpc::readFolder(const IniSnapshot &ini, const QString &section, const QString &key)
{
    // A prefix as it stands; a Windows backslash becomes a slash. Its folder is where the
    // till writes, reads and removes the terminal's files: never a folder of the till's own.
    const QString prefix = Paths::fromSettings(ini.readString(section, key, QString()));
    QString refusal;
    if (prefix.isEmpty()) {
        refusal = QStringLiteral("is empty");
    } else {
        const QString folder = realFolder(QFileInfo(prefix + QStringLiteral("x")).path());
        for (const QString &own : std::as_const(m_ownFolders)) {
            if (!own.isEmpty() && sameOrAbove(folder, realFolder(own))) {
                refusal = QStringLiteral("is the till's own folder %1 or a folder above it").arg(QDir::toNativeSeparators(own));
                break;
            }
        }
    }
    if (refusal.isEmpty())
        return prefix;
    m_foldersRefused = true;
    m_settingsProblems << QStringLiteral("%1=%2 in %3 %4: nothing is sent to the card terminal.")
                              .arg(key, prefix, QDir::toNativeSeparators(m_dataPath + SettingsFileName), refusal);
    return QString();
}

void pdq_commidea_ociusforpc::ReadIni()
{
    // Read once as every settings file is: a plain file of a bounded size, whatever is wrong
    // with it told at start-up. Without usable settings the folders are empty, so refused.
    m_settingsProblems.clear();
    m_problemsLogged = false;
    m_foldersRefused = false;
    const QString fileName = m_dataPath + SettingsFileName;
    const IniSnapshot ini(fileName);
    if (ini.missing())
        m_settingsProblems << QStringLiteral("Settings file %1 is missing.").arg(QDir::toNativeSeparators(fileName));
    else if (!ini.problem().isEmpty())
        m_settingsProblems << QStringLiteral("Settings file %1 %2.").arg(QDir::toNativeSeparators(fileName), ini.problem());
    Settings s;
    s.CmdDir = readFolder(ini, QStringLiteral("general"), QStringLiteral("CmdDir"));
    s.TerUserID = ini.readString(QStringLiteral("login"), QStringLiteral("TerUserID"), QString());
    s.TerUserPIN = ini.readString(QStringLiteral("login"), QStringLiteral("TerUserPIN"), QString());
    s.TerMenuOp = ini.readString(QStringLiteral("login"), QStringLiteral("TerMenuOp"), s.TerMenuOp);
    s.TranAccNo = ini.readString(QStringLiteral("transaction"), QStringLiteral("TranAccNo"), QString());
    s.TranAccID = ini.readString(QStringLiteral("transaction"), QStringLiteral("TranAccID"), QString());
    s.RctDir = readFolder(ini, QStringLiteral("receipt"), QStringLiteral("RctDir"));
    s.RctMerFName = readReceiptName(ini, QStringLiteral("RctMerFName"));
    s.RctCustFName = readReceiptName(ini, QStringLiteral("RctCustFName"));
    s.RctRepFName = readReceiptName(ini, QStringLiteral("RctRepFName"));
    if (m_foldersRefused) {
        // Neither folder is used: the till would read and remove files of its own.
        s.CmdDir.clear();
        s.RctDir.clear();
    }
    m_settings = s;
}

QString pdq_commidea_ociusforpc::CommandPath(const QString &fileName) const
{
    return m_settings.CmdDir + fileName;
}

QString pdq_commidea_ociusforpc::ReceiptPath(const QString &fileName) const
{
    return m_settings.RctDir + fileName;
}

QString pdq_commidea_ociusforpc::TransactionRecord(const QString &type, const Money &amount, const Money &cashBack) const
{
    QStringList fields(transactionFieldCount);
    fields[0] = QStringLiteral("T");
    fields[1] = m_settings.TranAccNo;
    fields[2] = type;
    fields[3] = QStringLiteral("0000");
    fields[10] = twoDecimals(amount);
    fields[11] = twoDecimals(cashBack);
    fields[22] = m_reference;
    fields[23] = m_settings.TranAccID;
    return fields.join(u',');
}

bool pdq_commidea_ociusforpc::StartLogin()
{
    const QString record = QStringLiteral("L,%1,%2,%3").arg(m_settings.TerUserID, m_settings.TerUserPIN, m_settings.TerMenuOp);
    // The PIN never reaches the log.
    const QString masked = QStringLiteral("L,%1,%2,%3").arg(m_settings.TerUserID, QStringLiteral("****"), m_settings.TerMenuOp);
    return SendCommand(record, LoginCommand, masked);
}

bool pdq_commidea_ociusforpc::Purchase(const Money &amount, const Money &cashBack)
{
    const QString record = TransactionRecord(QStringLiteral("01"), amount, cashBack);
    return SendCommand(record, TransactionCommand, record);
}

bool pdq_commidea_ociusforpc::Refund(const Money &amount)
{
    const QString record = TransactionRecord(QStringLiteral("02"), amount, Money());
    return SendCommand(record, TransactionCommand, record);
}

bool pdq_commidea_ociusforpc::PushOfflineTrans()
{
    return SendCommand(QStringLiteral("OLS,"), OfflineCommand, QStringLiteral("OLS,"));
}

bool pdq_commidea_ociusforpc::StartGetReport(bool xRead)
{
    const QString record = xRead ? QStringLiteral("REP,2") : QStringLiteral("REP,1");
    return SendCommand(record, ReportCommand, record);
}

bool pdq_commidea_ociusforpc::Logout()
{
    m_recordId = 0;  // nobody waits for its answer
    return SendCommand(QStringLiteral("O,0"), LogoutCommand, QStringLiteral("O,0"));
}

void pdq_commidea_ociusforpc::ClearResult()
{
    m_answerLine.clear();
    m_expectedAnswer.clear();
    m_tenderName.clear();
    m_partialAnswer.clear();
    m_partialSince = -1;
    m_badAnswer.clear();
    m_unreadableAnswer = false;
    // Receipts left from an earlier command are not this command's: they are not printed with
    // it, but kept aside (they may be a payment's the till never recorded), never deleted.
    for (const QString &name : {m_settings.RctMerFName, m_settings.RctCustFName, m_settings.RctRepFName}) {
        if (name.isEmpty())
            continue;
        const QString path = ReceiptPath(name);
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            continue;
        const QString kept = PdqTerminalFiles::SetAside(path, QStringLiteral("kept"));
        m_log.Write(kept.isEmpty() ? QStringLiteral("Cannot move \"%1\" from an earlier command aside.").arg(path)
                                   : QStringLiteral("\"%1\" from an earlier command kept unprinted as \"%2\".").arg(path, kept));
    }
}

void pdq_commidea_ociusforpc::TakeOverOutstandingFile()
{
    // The name as an earlier version wrote it, or in other capitals.
    QString path;
    const QStringList entries = QDir(m_dataPath).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);
    for (const QString &entry : entries) {
        if (entry.compare(OutstandingFileName, Qt::CaseInsensitive) == 0)
            path = m_dataPath + entry;
    }
    if (path.isEmpty() || !m_commandLog)
        return;
    const RegularFile::Result file = RegularFile::read(path);
    const QStringList lines = file.ok() ? QString::fromUtf8(file.data).split(QStringLiteral("\r\n")) : QStringList();
    const QString command = lines.value(0);
    QString kind = CardCommandLog::Unknown;
    if (command == TransactionCommand)
        kind = CardCommandLog::Payment;
    else if (command == LoginCommand)
        kind = CardCommandLog::Login;
    else if (command == OfflineCommand)
        kind = CardCommandLog::Offline;
    else if (command == ReportCommand)
        kind = CardCommandLog::XReport;
    // Unreadable, damaged or unknown: still a command the terminal may be working on.
    m_commandLog->Record(kind, kind == CardCommandLog::Unknown ? TransactionCommand : command);
    const QString aside = PdqTerminalFiles::SetAside(path, QStringLiteral("taken"));
    m_log.Write(QStringLiteral("The command awaited by an earlier run (\"%1\": %2) is recorded in the till's database%3.")
                    .arg(path, kind == CardCommandLog::Unknown ? QStringLiteral("cannot be read back") : command,
                         aside.isEmpty() ? QString() : QStringLiteral("; the file moved aside as \"%1\"").arg(aside)));
}

void pdq_commidea_ociusforpc::GiveUp()
{
    if (m_command.isEmpty())
        return;
    // Whether the software has read the command cannot be told from here: it may remove the
    // file only when it answers. The file is taken back when it is there, and the command
    // stays awaited until its answer is read or a manager confirms the terminal finished.
    const QString commandFile = CommandPath(m_command + QStringLiteral(".in"));
    const bool removed = QFile::remove(commandFile);
    m_log.Write(QStringLiteral("Given up at the till: %1 %2; awaited until its answer is read.")
                    .arg(m_command, removed ? QStringLiteral("command file removed") : QStringLiteral("command file gone")));
}

void pdq_commidea_ociusforpc::storeAnswer(qint64 record, const QString &line)
{
    if (!m_commandLog || record == 0)
        return;
    const OciusAnswer answer = OciusAnswer::FromLine(line);
    if (answer.IsComplete())
        m_commandLog->StoreAnswer(record, line, answer.ResultId(), answer.TenderName(), answer.Message());
    else
        m_commandLog->StoreAnswer(record, line, -1, QString(), answer.Problem());
}

void pdq_commidea_ociusforpc::readLateAnswer(const QString &command,
                                             const std::optional<CardCommandLog::Command> &awaited, LateAnswers &late)
{
    // An answer that came after the till stopped waiting is stored before it goes: an approval
    // in it is a payment without a sale.
    const QString path = CommandPath(command + QStringLiteral(".out"));
    const RegularFile::Result file = m_files.Read(path);
    if (!file.ok())
        return;  // none, or refused (logged and set aside): what was awaited stays so
    const OciusAnswer answer = OciusAnswer::FromFile(file.data);
    const bool payment = command == TransactionCommand;
    if (!awaited && m_commandLog && !answer.Line().isEmpty()) {
        if (const auto taken = m_commandLog->FindAnswer(command, answer.Line())) {
            // Written twice by the terminal: its first copy is already the till's.
            m_log.Write(QStringLiteral("Answer to %1 already taken with command %2: removed.").arg(command).arg(taken->id));
            m_files.Delete(path);
            return;
        }
    }
    qint64 record = awaited ? awaited->id : 0;
    if (!record && m_commandLog)
        record = m_commandLog->Record(payment ? CardCommandLog::Payment : CardCommandLog::Unknown, command);
    storeAnswer(record, answer.Line());
    if (payment) {
        // Its receipts are stored and printed now, before anything new is sent would set them aside.
        takeReceiptFile(m_settings.RctMerFName, record);
        takeReceiptFile(m_settings.RctCustFName, record);
    }
    m_files.Delete(path);

    const QString what = awaited ? awaited->what() : QStringLiteral("a payment the till has no record of");
    if (!answer.IsComplete()) {
        m_log.Write(QStringLiteral("Late answer to %1 could not be read.").arg(command));
        if (payment)
            late.unreadable << QStringLiteral("The card terminal answered a payment after the till had stopped waiting "
                                              "for it (%1), and the answer could not be read: the payment may have been "
                                              "approved.\n\nCheck the card terminal before taking payment again.")
                                   .arg(what);
        return;
    }
    m_log.Write(QStringLiteral("Late answer to %1: result %2, tender %3, message %4")
                    .arg(command, QString::number(answer.ResultId()), answer.TenderName(), answer.Message()));
    if (!payment || answer.ResultId() != 0)
        return;
    late.approvals << QStringLiteral("The card terminal approved a payment after the till had stopped waiting for it: "
                                     "%1 (%2, %3).\n\nThe till did not record this payment in a sale: the card has been "
                                     "charged. It stays on the X and Z reads until a manager settles it.")
                          .arg(what, answer.TenderName(), answer.Message());
}

pdq_commidea_ociusforpc::LateAnswers pdq_commidea_ociusforpc::TakeLateAnswers()
{
    LateAnswers late;
    bool transactionAwaited = false;
    if (m_commandLog) {
        for (const CardCommandLog::Command &awaited : m_commandLog->AwaitedCommands()) {
            if (awaited.command.isEmpty() || awaited.id == m_recordId)
                continue;  // not the file exchange's, or the command being sent now
            if (awaited.command == TransactionCommand) {
                if (transactionAwaited)
                    continue;  // one answer file answers the oldest
                transactionAwaited = true;
            }
            readLateAnswer(awaited.command, awaited, late);
        }
    }
    if (!transactionAwaited)
        readLateAnswer(TransactionCommand, std::nullopt, late);
    return late;
}

bool pdq_commidea_ociusforpc::SendCommand(const QString &record, const QString &command, const QString &recordForLog)
{
    m_sendError.clear();
    if (m_foldersRefused) {
        m_sendError = QStringLiteral("The card terminal's folders in %1 are refused: nothing is sent to it.")
                          .arg(QDir::toNativeSeparators(m_dataPath + SettingsFileName));
        m_log.Write(m_sendError);
        return false;
    }
    if (const QString late = TakeLateAnswers().text(); !late.isEmpty()) {
        // Found only now: nothing new is sent before the cashier has seen it.
        m_sendError = late;
        return false;
    }
    ClearResult();
    m_command = command;
    m_expectedAnswer = command + QStringLiteral(".out");
    m_lastRecord = record;
    if (!d_O4PC_WriteIn(command + QStringLiteral(".in"), record, recordForLog)) {
        m_command.clear();
        m_expectedAnswer.clear();
        return false;
    }
    return true;
}

bool pdq_commidea_ociusforpc::d_O4PC_WriteIn(const QString &fileName, const QString &record, const QString &recordForLog)
{
    const QString path = QDir::current().absoluteFilePath(CommandPath(fileName));
    if (QFileInfo(path).isSymLink() || (QFileInfo::exists(path) && !QFileInfo(path).isFile()))
        m_files.Delete(path);
    // Written whole and readable by the owner only: the terminal software never sees half a
    // command, and nobody else reads the PIN of a login.
    QString error;
    if (!ReplacingWriter().write(path, record.toUtf8() + "\r\n", &error, ReplacingWriter::Access::OwnerOnly)) {
        m_sendError = QStringLiteral("Cannot write the card terminal's command file \"%1\": %2").arg(path, error);
        m_log.Write(m_sendError);
        return false;
    }
    m_log.Write(QStringLiteral("d_O4PC_WriteIn: ") + recordForLog);
    return true;
}

void pdq_commidea_ociusforpc::takeReceiptFile(const QString &fileName, qint64 record)
{
    if (fileName.isEmpty())
        return;
    const QString path = ReceiptPath(fileName);
    const RegularFile::Result file = m_files.Read(path);
    if (!file.ok())
        return;
    const QStringList lines = ReceiptPrinting::ReceiptLines(file.data);
    // Stored with its command first: a stop while it prints loses nothing.
    if (m_commandLog && record) {
        m_commandLog->AddReceipt(record, lines);
    } else if (!m_printCallback) {
        return;  // neither kept nor printed: left where it is, never deleted unread
    }
    if (!lines.isEmpty() && m_printCallback)
        m_printCallback(lines);
    m_files.Delete(path);
}

bool pdq_commidea_ociusforpc::IsComplete()
{
    // The terminal writes its receipts before its answer: the answer is looked for first, so
    // receipts that came just before it are taken in this poll too, not left behind once the
    // wait ends (the next command sets them aside as stale).
    const qint64 record = m_recordId;
    const bool answered = d_O4PC_ReadOut(m_expectedAnswer);
    takeReceiptFile(m_settings.RctMerFName, record);
    takeReceiptFile(m_settings.RctCustFName, record);
    return answered;
}

bool pdq_commidea_ociusforpc::d_O4PC_ReadOut(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    const QString path = CommandPath(fileName);
    const RegularFile::Result file = m_files.Read(path);
    if (!file.ok()) {
        m_partialAnswer.clear();
        m_partialSince = -1;
        // Refused (logged once and set aside): an answer that cannot be read may say approved.
        if (file.status != RegularFile::Status::Missing)
            m_unreadableAnswer = true;
        return false;
    }
    const QByteArray bytes = file.data;

    const OciusAnswer answer = OciusAnswer::FromFile(bytes);
    if (!answer.IsEnded() && !isWholeWithoutLineEnd(bytes, answer.IsComplete()))
        return false;  // still being written: never taken, declined or deleted half done
    if (answer.Line().isEmpty()) {
        if (m_badAnswer != bytes)
            m_log.Write(QStringLiteral("The answer file \"%1\" has no first line.").arg(path));
        m_badAnswer = bytes;
        m_unreadableAnswer = true;
        return false;  // left in place and read again at the next poll
    }

    // Stored with its command before the file goes: a stop from here on finds it there.
    storeAnswer(m_recordId, answer.Line());
    m_answerLine = answer.Line();
    m_partialAnswer.clear();
    m_partialSince = -1;
    m_unreadableAnswer = false;
    m_command.clear();
    m_files.Delete(path);
    m_log.Write(QStringLiteral("d_O4PC_ReadOut: ") + fileName);
    return true;
}

bool pdq_commidea_ociusforpc::isWholeWithoutLineEnd(const QByteArray &bytes, bool complete)
{
    if (m_partialSince < 0 || bytes != m_partialAnswer) {
        m_partialAnswer = bytes;
        m_partialSince = m_nowMs();
        return false;
    }
    return complete && m_nowMs() - m_partialSince >= UnendedAnswerQuietMs;
}

bool pdq_commidea_ociusforpc::d_O4PC_ReadCmdToList(QString *error)
{
    const OciusAnswer answer = OciusAnswer::FromLine(m_answerLine);
    m_fields = answer.Fields();
    *error = answer.Problem();
    if (!error->isEmpty())
        return false;
    m_resultId = answer.ResultId();
    m_tenderName = answer.TenderName();
    m_resultMessage = answer.Message();
    m_log.Write(QStringLiteral("d_O4PC_ReadCmdToList:"));
    m_log.Write(QStringLiteral("== d_LastResultID: + ") + QString::number(m_resultId));
    m_log.Write(QStringLiteral("== d_LastResultMsg: + ") + m_resultMessage);
    return true;
}

bool pdq_commidea_ociusforpc::ProcessResult()
{
    if (m_answerLine.isEmpty())
        return false;
    QString error;
    if (!d_O4PC_ReadCmdToList(&error)) {
        m_log.Write(error);
        // The cashier learns that the answer was unusable, not an older answer's message.
        m_resultMessage = error;
        return false;
    }
    return m_resultId == 0;
}

bool pdq_commidea_ociusforpc::GetReport(QStringList &list)
{
    if (m_settings.RctRepFName.isEmpty())
        return false;
    const QString path = ReceiptPath(m_settings.RctRepFName);
    const RegularFile::Result file = m_files.Read(path);
    if (!file.ok())
        return false;
    const QStringList lines = ReceiptPrinting::ReceiptLines(file.data);
    // Kept with the command before the file goes: a Z read stopped before its close still has it.
    if (m_commandLog && m_recordId)
        m_commandLog->AddReceipt(m_recordId, lines);
    list << lines;
    m_files.Delete(path);
    return true;
}
