#pragma once

#include "core/money.h"
#include "till/foundation/cardterminal/pdqdriverlog.h"
#include "till/foundation/cardterminal/pdqreceiptcallback.h"
#include "till/foundation/cardterminal/pdqterminalfiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class IniFile;

// The file-exchange driver (PDQTypeID 3) for the terminal software "OCIUS for PC" that runs
// on the till PC and owns the card terminal. The till writes a one-line command record into
// <CmdDir><command>.in; the software answers with a one-line record in <CmdDir><command>.out
// and writes the card receipts and reports into RctDir, which the till prints and deletes.
// Nothing here blocks: each operation writes its command and returns; the front polls
// IsComplete until the answer is there.
//
// Settings: <data path>pdq_commidea_ociusforpc.ini, read once by Configure; the folders are
// prefixes as they stand (they end with a backslash or slash; empty is the current folder);
// the receipt and report files are bare file names in RctDir.
//
// One command at a time: a wait given up at the till withdraws the command while its file is
// still there; once the software has taken it, the command stays outstanding (kept in
// <data path>pdq_commidea_ociusforpc.outstanding across a restart) and nothing new is sent until
// its answer has been read as a late answer, or a manager confirms that the terminal finished.
// Every file of the software's is read through PdqTerminalFiles.
class pdq_commidea_ociusforpc
{
public:
    static const QString SettingsFileName;     // "pdq_commidea_ociusforpc.ini"
    static const QString OutstandingFileName;  // "pdq_commidea_ociusforpc.outstanding"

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
    // Switching the log on writes what was wrong with the settings file.
    void SetLogFile(const QString &path, bool on);
    void SetPrintCallback(PdqReceiptCallback callback) { m_printCallback = std::move(callback); }
    void SetReference(const QString &reference) { m_reference = reference; }

    // Each sends its command; false when the command file could not be written (SendError).
    bool StartLogin();
    bool Purchase(const Money &amount, const Money &cashBack);
    bool Refund(const Money &amount);
    bool PushOfflineTrans();
    bool StartGetReport(bool xRead);
    bool Logout();

    // One poll: looks for the answer, then prints and deletes any receipt files.
    bool IsComplete();
    // The cashier gave up the wait: the command is withdrawn when the software has not taken it
    // yet; otherwise it stays outstanding. True when it is outstanding.
    bool GiveUp();
    // During the wait an answer was there that could not be read (it may say approved).
    bool AnswerUnreadable() const { return m_unreadableAnswer || !m_partialAnswer.isEmpty(); }
    bool HasOutstanding() const { return !m_outstanding.isEmpty(); }
    // What the cashier is told while a command is outstanding.
    QString OutstandingNotice() const;
    // A manager confirmed that the terminal has finished the outstanding command.
    void ConfirmFinished();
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
    // Looks now for an answer that came after the till had stopped waiting for it (the
    // outstanding command's, and a transaction's), logs it, prints its receipts and removes it.
    // The text to show the cashier when it approved a payment or could not be read (it may
    // have), otherwise empty. Looked for before a new operation is sent.
    QString TakeLateApproval();

    const Settings &Setup() const { return m_settings; }
    QString CommandPath(const QString &fileName) const;
    QString ReceiptPath(const QString &fileName) const;
    // The transaction record: type "01" purchase or "02" refund.
    QString TransactionRecord(const QString &type, const Money &amount, const Money &cashBack) const;
    void WriteLog(const QString &text) const { m_log.Write(text); }

private:
    void ClearResult();
    // what: the command as the cashier is told of it ("the payment of 50.00").
    bool SendCommand(const QString &record, const QString &command, const QString &recordForLog,
                     const QString &what);
    bool d_O4PC_WriteIn(const QString &fileName, const QString &record, const QString &recordForLog);
    bool d_O4PC_ReadOut(const QString &fileName);
    bool isWholeWithoutLineEnd(const QByteArray &bytes, bool complete);
    // Splits the answer line into the fields; false with error when it is not a usable answer.
    bool d_O4PC_ReadCmdToList(QString *error);
    void printReceiptFile(const QString &fileName);
    QString takeLateAnswers(const QString &command);
    QString readLateAnswer(const QString &command);
    QString readReceiptName(const IniFile &ini, const QString &key);
    void setOutstanding(const QString &command, const QString &what);
    void loadOutstanding();

    Settings m_settings;
    QString m_dataPath;
    QString m_lastRecord;
    QString m_command;      // the command last sent
    QString m_commandWhat;  // and what it is, for the cashier
    QString m_outstanding;  // a command given up after the software took it; empty: none
    QString m_outstandingWhat;
    bool m_unreadableAnswer = false;
    QStringList m_settingsProblems;  // logged once the log is on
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
    PdqTerminalFiles m_files{m_log};
    PdqReceiptCallback m_printCallback;
};
