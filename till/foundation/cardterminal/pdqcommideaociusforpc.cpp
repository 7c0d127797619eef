#include "till/foundation/cardterminal/pdqcommideaociusforpc.h"

#include "platform/files/inifile.h"
#include "till/foundation/cardterminal/ociusanswer.h"
#include "till/foundation/cardterminal/pdqtiming.h"
#include "platform/files/paths.h"
#include "platform/files/replacingwriter.h"
#include "till/foundation/peripherals/receiptfile.h"
#include "till/foundation/peripherals/receiptprinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>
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

// A folder setting is a prefix as it stands; a Windows backslash becomes a slash.
QString folderPrefix(const QString &value)
{
    return Paths::fromSettings(value);
}

} // namespace

pdq_commidea_ociusforpc::pdq_commidea_ociusforpc(std::function<qint64()> nowMs)
    : m_nowMs(nowMs ? std::move(nowMs) : PdqTiming::System().nowMs)
{
}

bool pdq_commidea_ociusforpc::Configure(const QString &dataPath)
{
    m_dataPath = dataPath;
    m_log.Off();
    ReadIni();
    loadOutstanding();
    return true;
}

void pdq_commidea_ociusforpc::SetLogFile(const QString &path, bool on)
{
    m_log.SetLogFile(path, on);
    if (!on)
        return;
    for (const QString &problem : std::as_const(m_settingsProblems))
        m_log.Write(problem);
    m_settingsProblems.clear();
}

QString pdq_commidea_ociusforpc::readReceiptName(const IniFile &ini, const QString &key)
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

void pdq_commidea_ociusforpc::ReadIni()
{
    // A missing file gives every setting its default.
    const IniFile ini(m_dataPath + SettingsFileName);
    Settings s;
    s.CmdDir = folderPrefix(ini.readString(QStringLiteral("general"), QStringLiteral("CmdDir"), QString()));
    s.TerUserID = ini.readString(QStringLiteral("login"), QStringLiteral("TerUserID"), QString());
    s.TerUserPIN = ini.readString(QStringLiteral("login"), QStringLiteral("TerUserPIN"), QString());
    s.TerMenuOp = ini.readString(QStringLiteral("login"), QStringLiteral("TerMenuOp"), s.TerMenuOp);
    s.TranAccNo = ini.readString(QStringLiteral("transaction"), QStringLiteral("TranAccNo"), QString());
    s.TranAccID = ini.readString(QStringLiteral("transaction"), QStringLiteral("TranAccID"), QString());
    s.RctDir = folderPrefix(ini.readString(QStringLiteral("receipt"), QStringLiteral("RctDir"), QString()));
    m_settingsProblems.clear();
    s.RctMerFName = readReceiptName(ini, QStringLiteral("RctMerFName"));
    s.RctCustFName = readReceiptName(ini, QStringLiteral("RctCustFName"));
    s.RctRepFName = readReceiptName(ini, QStringLiteral("RctRepFName"));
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
    return SendCommand(record, LoginCommand, masked, QStringLiteral("the login"));
}

bool pdq_commidea_ociusforpc::Purchase(const Money &amount, const Money &cashBack)
{
    const QString record = TransactionRecord(QStringLiteral("01"), amount, cashBack);
    return SendCommand(record, TransactionCommand, record,
                       QStringLiteral("the payment of %1").arg(twoDecimals(amount + cashBack)));
}

bool pdq_commidea_ociusforpc::Refund(const Money &amount)
{
    const QString record = TransactionRecord(QStringLiteral("02"), amount, Money());
    return SendCommand(record, TransactionCommand, record, QStringLiteral("the refund of %1").arg(twoDecimals(amount)));
}

bool pdq_commidea_ociusforpc::PushOfflineTrans()
{
    return SendCommand(QStringLiteral("OLS,"), OfflineCommand, QStringLiteral("OLS,"),
                       QStringLiteral("the push of offline payments"));
}

bool pdq_commidea_ociusforpc::StartGetReport(bool xRead)
{
    const QString record = xRead ? QStringLiteral("REP,2") : QStringLiteral("REP,1");
    return SendCommand(record, ReportCommand, record, QStringLiteral("the request for its report"));
}

bool pdq_commidea_ociusforpc::Logout()
{
    return SendCommand(QStringLiteral("O,0"), LogoutCommand, QStringLiteral("O,0"), QStringLiteral("the logout"));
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

void pdq_commidea_ociusforpc::setOutstanding(const QString &command, const QString &what)
{
    m_outstanding = command;
    m_outstandingWhat = what;
    const QString path = m_dataPath + OutstandingFileName;
    if (command.isEmpty()) {
        if (QFileInfo::exists(path))
            m_files.Delete(path);
        return;
    }
    // Kept across a restart of the till: the answer may come while it is down.
    const QByteArray text = (command + QStringLiteral("\r\n") + what + QStringLiteral("\r\n")).toUtf8();
    QString error;
    if (!ReplacingWriter().write(path, text, &error))
        m_log.Write(QStringLiteral("Cannot write %1").arg(error));
}

void pdq_commidea_ociusforpc::loadOutstanding()
{
    m_outstanding.clear();
    m_outstandingWhat.clear();
    const RegularFile::Result file = m_files.Read(m_dataPath + OutstandingFileName);
    if (!file.ok())
        return;
    const QStringList lines = QString::fromUtf8(file.data).split(QStringLiteral("\r\n"));
    const QString command = lines.value(0);
    for (const QString &known : {LoginCommand, TransactionCommand, OfflineCommand, ReportCommand}) {
        if (command == known) {
            m_outstanding = command;
            m_outstandingWhat = lines.value(1);
        }
    }
}

QString pdq_commidea_ociusforpc::OutstandingNotice() const
{
    if (m_outstanding.isEmpty())
        return QString();
    return QStringLiteral("The card terminal has not yet answered %1 given up at the till, and may still "
                          "approve it.\n\nNothing more is sent to it until it answers, or a manager confirms "
                          "that it has finished.")
        .arg(m_outstandingWhat.isEmpty() ? m_outstanding : m_outstandingWhat);
}

void pdq_commidea_ociusforpc::ConfirmFinished()
{
    if (m_outstanding.isEmpty())
        return;
    m_log.Write(QStringLiteral("A manager confirmed that the terminal has finished %1 (%2): no longer awaited.")
                    .arg(m_outstandingWhat, m_outstanding));
    setOutstanding(QString(), QString());
}

bool pdq_commidea_ociusforpc::GiveUp()
{
    if (m_command.isEmpty())
        return false;
    const QString commandFile = CommandPath(m_command + QStringLiteral(".in"));
    if (QFile::remove(commandFile)) {
        m_log.Write(QStringLiteral("Given up at the till before the terminal took %1: %2 removed.")
                        .arg(m_commandWhat, commandFile));
        m_expectedAnswer.clear();
        m_command.clear();
        return false;
    }
    // Taken: its answer may still come, and would be read as the next command's.
    m_log.Write(QStringLiteral("Given up at the till after the terminal took %1: awaited until its answer is read.")
                    .arg(m_commandWhat));
    setOutstanding(m_command, m_commandWhat);
    return true;
}

QString pdq_commidea_ociusforpc::takeLateAnswers(const QString &command)
{
    QStringList notices;
    if (!m_outstanding.isEmpty() && m_outstanding != command)
        notices << readLateAnswer(m_outstanding);
    notices << readLateAnswer(command);
    notices.removeAll(QString());
    return notices.join(QStringLiteral("\n\n"));
}

QString pdq_commidea_ociusforpc::readLateAnswer(const QString &command)
{
    // An answer that came after the till stopped waiting is read before it goes: an approval
    // in it is a payment the till did not record.
    const QString path = CommandPath(command + QStringLiteral(".out"));
    const RegularFile::Result file = m_files.Read(path);
    if (!file.ok())
        return QString();  // none, or refused (logged and set aside): what was outstanding stays so
    const OciusAnswer answer = OciusAnswer::FromFile(file.data);
    m_files.Delete(path);
    if (command == m_outstanding)
        setOutstanding(QString(), QString());
    // Its receipts are printed now, before anything new is sent would set them aside.
    printReceiptFile(m_settings.RctMerFName);
    printReceiptFile(m_settings.RctCustFName);
    const bool payment = command == TransactionCommand;
    if (!answer.IsComplete()) {
        m_log.Write(QStringLiteral("Late answer to %1 could not be read.").arg(command));
        if (!payment)
            return QString();
        return QStringLiteral("The card terminal answered a payment after the till had stopped waiting for it, "
                              "and the answer could not be read: the payment may have been approved.\n\n"
                              "Check the terminal's receipts.");
    }
    m_log.Write(QStringLiteral("Late answer to %1: result %2, tender %3, message %4")
                    .arg(command, QString::number(answer.ResultId()), answer.TenderName(), answer.Message()));
    if (!payment || answer.ResultId() != 0)
        return QString();
    return QStringLiteral("The card terminal approved a payment after the till had stopped waiting for it "
                          "(%1, %2).\n\nThe till did not record this payment: check the terminal's receipts.")
        .arg(answer.TenderName(), answer.Message());
}

QString pdq_commidea_ociusforpc::TakeLateApproval()
{
    return takeLateAnswers(TransactionCommand);
}

bool pdq_commidea_ociusforpc::SendCommand(const QString &record, const QString &command, const QString &recordForLog,
                                          const QString &what)
{
    m_sendError.clear();
    const QString late = takeLateAnswers(command);
    if (!late.isEmpty()) {
        // Found only now: nothing new is sent before the cashier has seen it.
        m_sendError = late;
        return false;
    }
    if (!m_outstanding.isEmpty()) {
        if (command == LoginCommand && m_outstanding == LoginCommand) {
            setOutstanding(QString(), QString());  // a login moves no money: the new one replaces it
        } else if (command != LoginCommand) {
            // The login at start-up has an answer file of its own; nothing else goes meanwhile.
            m_sendError = OutstandingNotice();
            m_log.Write(QStringLiteral("Not sent: %1 is still awaited.").arg(m_outstanding));
            return false;
        }
    }
    ClearResult();
    m_command = command;
    m_commandWhat = what;
    m_expectedAnswer = command + QStringLiteral(".out");
    m_lastRecord = record;
    return d_O4PC_WriteIn(command + QStringLiteral(".in"), record, recordForLog);
}

bool pdq_commidea_ociusforpc::d_O4PC_WriteIn(const QString &fileName, const QString &record, const QString &recordForLog)
{
    const QString path = QDir::current().absoluteFilePath(CommandPath(fileName));
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        m_files.Delete(path);
    // Written whole under a temporary name readable by the owner only, then renamed: the
    // terminal software never sees half a command, and nobody else reads it.
    QTemporaryFile file(QFileInfo(path).absolutePath() + QStringLiteral("/.") + fileName + QStringLiteral(".XXXXXX"));
    bool written = file.open();
    if (written) {
        written = file.write(record.toUtf8() + "\r\n") >= 0 && file.flush();
        file.close();
    }
    if (written) {
        written = std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) == 0;
        if (written)
            file.setAutoRemove(false);
    }
    if (!written) {
        m_sendError = QStringLiteral("Cannot write the card terminal's command file \"%1\": %2")
                          .arg(path, file.errorString().isEmpty() ? QStringLiteral("rename failed") : file.errorString());
        m_log.Write(m_sendError);
        return false;
    }
    m_log.Write(QStringLiteral("d_O4PC_WriteIn: ") + recordForLog);
    return true;
}

void pdq_commidea_ociusforpc::printReceiptFile(const QString &fileName)
{
    // Without a printer to hand it to, a receipt is left where it is, never deleted unread.
    if (fileName.isEmpty() || !m_printCallback)
        return;
    const QString path = ReceiptPath(fileName);
    const RegularFile::Result file = m_files.Read(path);
    if (!file.ok())
        return;
    const QStringList lines = ReceiptPrinting::ReceiptLines(file.data);
    m_files.Delete(path);
    if (!lines.isEmpty())
        m_printCallback(lines);
}

bool pdq_commidea_ociusforpc::IsComplete()
{
    // The terminal writes its receipts before its answer: the answer is looked for first, so
    // receipts that came just before it are printed in this poll too, not left behind unprinted
    // once the wait ends (the next command deletes them as stale).
    const bool answered = d_O4PC_ReadOut(m_expectedAnswer);
    printReceiptFile(m_settings.RctMerFName);
    printReceiptFile(m_settings.RctCustFName);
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
    list << ReceiptPrinting::ReceiptLines(file.data);
    m_files.Delete(path);
    return true;
}
