#pragma once

#include "core/money.h"
#include "till/foundation/cardterminal/pdqdriverlog.h"
#include "till/foundation/cardterminal/pdqreceiptcallback.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// The file-exchange driver (PDQTypeID 3) for the terminal software "OCIUS for PC" that runs
// on the till PC and owns the card terminal. The till writes a one-line command record into
// <CmdDir><command>.in; the software answers with a one-line record in <CmdDir><command>.out
// and writes the card receipts and reports into RctDir, which the till prints and deletes.
// Nothing here blocks: each operation writes its command and returns; the front polls
// IsComplete until the answer is there.
//
// Settings: <data path>pdq_commidea_ociusforpc.ini, read once by Configure; the folders are
// prefixes as they stand (they end with a backslash or slash; empty is the current folder).
class pdq_commidea_ociusforpc
{
public:
    static const QString SettingsFileName;  // "pdq_commidea_ociusforpc.ini"

    // Commands (file names without ".in" / ".out").
    static const QString LoginCommand;        // "login000"
    static const QString TransactionCommand;  // "trec0000"
    static const QString OfflineCommand;      // "pushols0"
    static const QString ReportCommand;       // "report00"
    static const QString LogoutCommand;       // "logout00"

    struct Settings
    {
        QString CmdDir;
        QString TerUserID;
        QString TerUserPIN;
        QString TerMenuOp = QStringLiteral("0000,01FF");
        QString TranAccNo;
        QString TranAccID;
        QString RctDir;
        QString RctMerFName;
        QString RctCustFName;
        QString RctRepFName;
    };

    // An answer without a line end is taken only once it holds every field and has stayed
    // unchanged this long: the terminal software may write it in parts.
    static constexpr qint64 UnendedAnswerQuietMs = 3000;

    // nowMs: the clock that times an answer without a line end (tests give their own).
    explicit pdq_commidea_ociusforpc(std::function<qint64()> nowMs = {});

    bool Load() { return true; }
    bool Configure(const QString &dataPath);
    void ReadIni();
    void SetLogFile(const QString &path, bool on) { m_log.SetLogFile(path, on); }
    void SetPrintCallback(PdqReceiptCallback callback) { m_printCallback = std::move(callback); }
    void SetReference(const QString &reference) { m_reference = reference; }

    // Each sends its command; false when the command file could not be written (SendError).
    bool StartLogin();
    bool Purchase(const Money &amount, const Money &cashBack);
    bool Refund(const Money &amount);
    bool PushOfflineTrans();
    bool StartGetReport(bool xRead);
    bool Logout();

    // One poll: prints and deletes any receipt files, then looks for the answer.
    bool IsComplete();
    bool ProcessLogin() { return ProcessResult(); }
    // True when the answer read says 0 (success).
    bool ProcessResult();
    // Appends the report file's lines and deletes it; false when there is none.
    bool GetReport(QStringList &list);
    QString GetResultMsg() const { return m_resultMessage; }
    QString GetTenderName() const { return m_tenderName; }
    int ResultId() const { return m_resultId; }
    const QStringList &Fields() const { return m_fields; }

    // Why the last command could not be sent (empty when it was).
    const QString &SendError() const { return m_sendError; }
    // Looks now for a transaction answer that came after the till had stopped waiting for it,
    // logs it and removes it. The text to show the cashier when it approved a payment or could
    // not be read (it may have), otherwise empty. Looked for before a new operation is sent.
    QString TakeLateApproval();

    const Settings &Setup() const { return m_settings; }
    QString CommandPath(const QString &fileName) const;
    QString ReceiptPath(const QString &fileName) const;
    // The transaction record: type "01" purchase or "02" refund.
    QString TransactionRecord(const QString &type, const Money &amount, const Money &cashBack) const;
    void WriteLog(const QString &text) const { m_log.Write(text); }

private:
    void ClearResult();
    bool SendCommand(const QString &record, const QString &command, const QString &recordForLog);
    bool d_O4PC_WriteIn(const QString &fileName, const QString &record, const QString &recordForLog);
    bool d_O4PC_ReadOut(const QString &fileName);
    bool isWholeWithoutLineEnd(const QByteArray &bytes, bool complete);
    // Splits the answer line into the fields; false with error when it is not a usable answer.
    bool d_O4PC_ReadCmdToList(QString *error);
    void deleteFile(const QString &path) const;
    void printReceiptFile(const QString &fileName);
    QString readLateAnswer(const QString &command);

    Settings m_settings;
    QString m_dataPath;
    QString m_lastRecord;
    QString m_expectedAnswer;
    QString m_answerLine;
    std::function<qint64()> m_nowMs;
    QByteArray m_partialAnswer;  // an answer file without a line end, as seen at the last poll
    qint64 m_partialSince = -1;  // when it was first seen as it stands; -1: none seen
    QByteArray m_badAnswer;      // an answer file without a first line, already logged
    QStringList m_fields;
    int m_resultId = -1;
    QString m_resultMessage;
    QString m_tenderName;
    QString m_reference;
    QString m_sendError;
    PdqDriverLog m_log;
    PdqReceiptCallback m_printCallback;
};
