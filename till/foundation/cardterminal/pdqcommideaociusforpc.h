#pragma once

#include "core/money.h"
#include "till/foundation/cardterminal/pdqdriverlog.h"
#include "till/foundation/cardterminal/pdqreceiptcallback.h"
#include "till/foundation/cardterminal/cardcommandlog.h"
#include "till/foundation/cardterminal/pdqterminalfiles.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class IniSnapshot;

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
// One command at a time, each recorded in the till's CardCommandLog by the front before its
// command file is written: the answer, and every receipt or report that comes with it, is
// stored in the command's record before the file is removed, and receipts are stored, then
// printed, then removed. A wait given up at the till never releases a command the software may
// have taken: its answer is read later as a late answer (TakeLateAnswers), at this run or the
// next. Every file of the software's is read through PdqTerminalFiles.
//
// The command and receipt folders may not be empty, nor the till's own folders, its data
// folder or any folder above them (SetOwnFolders): such a setting is refused, told at start-up
// (SettingsProblems), and nothing is sent.
class pdq_commidea_ociusforpc
{
public:
    static const QString SettingsFileName;     // "pdq_commidea_ociusforpc.ini"
    // Where an earlier version kept a command given up at the till; read once into the log.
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

    // Answers found after the till had stopped waiting for them.
    struct LateAnswers
    {
        QStringList approvals;   // payments approved: what the cashier is told
        QStringList unreadable;  // answers to payments that could not be read (they may approve)
        QString text() const;
        bool isEmpty() const { return approvals.isEmpty() && unreadable.isEmpty(); }
    };

    // An answer without a line end is taken only once it holds every field and has stayed
    // unchanged this long: the terminal software may write it in parts.
    static constexpr qint64 UnendedAnswerQuietMs = 3000;

    // nowMs: the clock that times an answer without a line end (tests give their own).
    explicit pdq_commidea_ociusforpc(std::function<qint64()> nowMs = {});

    bool Load() { return true; }
    bool Configure(const QString &dataPath);
    void ReadIni();
    // The till's own folders (root, data, database, programs...): the command and receipt
    // folders may not be one of them nor above one. Before Configure.
    void SetOwnFolders(const QStringList &folders) { m_ownFolders = folders; }
    // What was wrong with the settings file or its folders, to tell at start-up; empty when
    // nothing was.
    const QStringList &SettingsProblems() const { return m_settingsProblems; }
    // Switching the log on writes what was wrong with the settings file.
    void SetLogFile(const QString &path, bool on);
    void SetPrintCallback(PdqReceiptCallback callback) { m_printCallback = std::move(callback); }
    void SetReference(const QString &reference) { m_reference = reference; }
    // The till's record of its commands; without one nothing is stored (a driver on its own).
    void SetCommandLog(CardCommandLog *log) { m_commandLog = log; }
    // The record of the command about to be sent: its answer and receipts are stored in it.
    void SetRecord(qint64 id) { m_recordId = id; }
    // The command a kind of the log's is sent as.
    static QString CommandOf(const QString &kind);
    // A command given up by an earlier version of the till, kept in its file: recorded in the
    // log as awaited; a file that cannot be read back is recorded as an unknown command, so
    // card payments stay blocked until a manager confirms. The file is then moved aside.
    void TakeOverOutstandingFile();

    // Each sends its command; false when the command file could not be written (SendError).
    bool StartLogin();
    bool Purchase(const Money &amount, const Money &cashBack);
    bool Refund(const Money &amount);
    bool PushOfflineTrans();
    bool StartGetReport(bool xRead);
    bool Logout();

    // One poll: looks for the answer, then stores, prints and removes any receipt files.
    bool IsComplete();
    // The cashier gave up the wait. The command file is taken back when it is still there, but
    // the command stays awaited: the software may have read it already.
    void GiveUp();
    // During the wait an answer was there that could not be read (it may say approved).
    bool AnswerUnreadable() const { return m_unreadableAnswer || !m_partialAnswer.isEmpty(); }
    bool ProcessLogin() { return ProcessResult(); }
    // True when the answer read says 0 (success).
    bool ProcessResult();
    // Appends the report file's lines (stored with the command first) and removes it; false
    // when there is none.
    bool GetReport(QStringList &list);
    QString GetResultMsg() const { return m_resultMessage; }
    QString GetTenderName() const { return m_tenderName; }
    int ResultId() const { return m_resultId; }
    const QStringList &Fields() const { return m_fields; }

    // Why the last command could not be sent (empty when it was).
    const QString &SendError() const { return m_sendError; }
    // Looks now for answers that came after the till stopped waiting for them: the awaited
    // commands' and any transaction answer. Each is stored in its command's record (a stray
    // one in a record of its own, an answer already taken only logged), its receipts stored
    // and printed, then its files removed.
    LateAnswers TakeLateAnswers();
    // The texts of TakeLateAnswers, for the cashier; empty when there is nothing to tell.
    QString TakeLateApproval() { return TakeLateAnswers().text(); }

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
    // Stores the answer line in the record (when there is one).
    void storeAnswer(qint64 record, const QString &line);
    void takeReceiptFile(const QString &fileName, qint64 record);
    void readLateAnswer(const QString &command, const std::optional<CardCommandLog::Command> &awaited,
                        LateAnswers &late);
    QString readFolder(const IniSnapshot &ini, const QString &section, const QString &key);
    QString readReceiptName(const IniSnapshot &ini, const QString &key);

    Settings m_settings;
    bool m_foldersRefused = false;
    QStringList m_ownFolders;
    QString m_dataPath;
    QString m_lastRecord;
    QString m_command;  // the command last sent, until its answer is read
    qint64 m_recordId = 0;
    CardCommandLog *m_commandLog = nullptr;
    bool m_unreadableAnswer = false;
    QStringList m_settingsProblems;
    bool m_problemsLogged = false;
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
