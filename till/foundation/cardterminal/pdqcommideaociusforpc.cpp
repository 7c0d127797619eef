#include "till/foundation/cardterminal/pdqcommideaociusforpc.h"

#include "platform/files/inifile.h"
#include "platform/files/paths.h"
#include "till/foundation/peripherals/receiptprinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <QRegularExpression>

#include <cstdio>
#include <utility>

const QString pdq_commidea_ociusforpc::SettingsFileName = QStringLiteral("pdq_commidea_ociusforpc.ini");
const QString pdq_commidea_ociusforpc::LoginCommand = QStringLiteral("login000");
const QString pdq_commidea_ociusforpc::TransactionCommand = QStringLiteral("trec0000");
const QString pdq_commidea_ociusforpc::OfflineCommand = QStringLiteral("pushols0");
const QString pdq_commidea_ociusforpc::ReportCommand = QStringLiteral("report00");
const QString pdq_commidea_ociusforpc::LogoutCommand = QStringLiteral("logout00");

namespace {

constexpr int transactionFieldCount = 24;
constexpr int resultField = 0;
constexpr int tenderNameField = 12;
constexpr int messageField = 17;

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

bool pdq_commidea_ociusforpc::Configure(const QString &dataPath)
{
    m_dataPath = dataPath;
    m_log.Off();
    ReadIni();
    return true;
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
    s.RctMerFName = ini.readString(QStringLiteral("receipt"), QStringLiteral("RctMerFName"), QString());
    s.RctCustFName = ini.readString(QStringLiteral("receipt"), QStringLiteral("RctCustFName"), QString());
    s.RctRepFName = ini.readString(QStringLiteral("receipt"), QStringLiteral("RctRepFName"), QString());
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
    return SendCommand(QStringLiteral("O,0"), LogoutCommand, QStringLiteral("O,0"));
}

void pdq_commidea_ociusforpc::deleteFile(const QString &path) const
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        m_log.Write(QStringLiteral("Cannot delete file \"%1\".").arg(path));
}

void pdq_commidea_ociusforpc::ClearResult()
{
    m_answerLine.clear();
    m_expectedAnswer.clear();
    m_tenderName.clear();
    m_partialAnswer.clear();
    m_badAnswer.clear();
    // Receipts left from an earlier command are not this command's: they go unprinted.
    for (const QString &name : {m_settings.RctMerFName, m_settings.RctCustFName, m_settings.RctRepFName}) {
        if (!name.isEmpty())
            deleteFile(ReceiptPath(name));
    }
}

void pdq_commidea_ociusforpc::readLateAnswer(const QString &command)
{
    // An answer that came after the till stopped waiting is read before it goes: an approval
    // in it is a payment the till did not record.
    QFile file(CommandPath(command + QStringLiteral(".out")));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    const QString firstLine = QString::fromUtf8(bytes).section(QRegularExpression(QStringLiteral("\r\n|\n|\r")), 0, 0);
    const QStringList fields = firstLine.split(u',');
    bool isNumber = false;
    const int result = fields.value(resultField).toInt(&isNumber);
    if (!isNumber || fields.size() <= messageField) {
        m_log.Write(QStringLiteral("Late answer to %1 could not be read.").arg(command));
        return;
    }
    m_log.Write(QStringLiteral("Late answer to %1: result %2, tender %3, message %4")
                    .arg(command, QString::number(result), fields.at(tenderNameField), fields.at(messageField)));
    if (command == TransactionCommand && result == 0)
        m_unrecordedApproval = QStringLiteral(
                                   "The card terminal approved a payment after the till had stopped waiting for it "
                                   "(%1, %2).\n\nThe till did not record this payment: check the terminal's receipts.")
                                   .arg(fields.at(tenderNameField), fields.at(messageField));
}

QString pdq_commidea_ociusforpc::TakeUnrecordedApproval()
{
    return std::exchange(m_unrecordedApproval, QString());
}

bool pdq_commidea_ociusforpc::SendCommand(const QString &record, const QString &command, const QString &recordForLog)
{
    ClearResult();
    m_sendError.clear();
    m_expectedAnswer = command + QStringLiteral(".out");
    readLateAnswer(command);
    deleteFile(CommandPath(m_expectedAnswer));
    m_lastRecord = record;
    return d_O4PC_WriteIn(command + QStringLiteral(".in"), record, recordForLog);
}

bool pdq_commidea_ociusforpc::d_O4PC_WriteIn(const QString &fileName, const QString &record, const QString &recordForLog)
{
    const QString path = QDir::current().absoluteFilePath(CommandPath(fileName));
    deleteFile(path);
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
    if (fileName.isEmpty())
        return;
    const QString path = ReceiptPath(fileName);
    if (!QFileInfo::exists(path))
        return;
    QStringList lines;
    try {
        lines = ReceiptPrinting::LoadReceiptFile(path);
    } catch (const std::exception &error) {
        m_log.Write(QString::fromUtf8(error.what()));
    }
    deleteFile(path);
    if (m_printCallback && !lines.isEmpty())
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
    QFile file(path);
    if (!file.exists()) {
        m_partialAnswer.clear();
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_log.Write(QStringLiteral("Cannot open the answer file \"%1\".").arg(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    qsizetype lineEnd = -1;
    for (qsizetype index = 0; index < bytes.size() && lineEnd < 0; ++index) {
        if (bytes.at(index) == '\r' || bytes.at(index) == '\n')
            lineEnd = index;
    }
    QByteArray firstLine;
    if (lineEnd >= 0) {
        firstLine = bytes.left(lineEnd);
    } else if (!bytes.isEmpty() && bytes == m_partialAnswer) {
        firstLine = bytes;  // no line end, but unchanged since the last poll: written whole
    } else {
        m_partialAnswer = bytes;  // still being written, or empty so far
        return false;
    }
    if (firstLine.isEmpty()) {
        if (m_badAnswer != bytes)
            m_log.Write(QStringLiteral("The answer file \"%1\" has no first line.").arg(path));
        m_badAnswer = bytes;
        return false;  // left in place and read again at the next poll
    }

    m_answerLine = QString::fromUtf8(firstLine);
    m_partialAnswer.clear();
    deleteFile(path);
    m_log.Write(QStringLiteral("d_O4PC_ReadOut: ") + fileName);
    return true;
}

bool pdq_commidea_ociusforpc::d_O4PC_ReadCmdToList(QString *error)
{
    m_fields.clear();
    m_fields = m_answerLine.split(u',');
    bool isNumber = false;
    const int result = m_fields.at(resultField).toInt(&isNumber);
    if (!isNumber) {
        *error = QStringLiteral("The card terminal's answer has no result: \"%1\".").arg(m_fields.at(resultField));
        return false;
    }
    if (m_fields.size() <= messageField) {
        *error = QStringLiteral("The card terminal's answer is too short: %1 fields.").arg(m_fields.size());
        return false;
    }
    m_resultId = result;
    m_tenderName = m_fields.at(tenderNameField);
    m_resultMessage = m_fields.at(messageField);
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
    if (!QFileInfo::exists(path))
        return false;
    try {
        list << ReceiptPrinting::LoadReceiptFile(path);
    } catch (const std::exception &error) {
        m_log.Write(QString::fromUtf8(error.what()));
        return false;
    }
    deleteFile(path);
    return true;
}
