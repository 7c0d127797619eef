#pragma once

#include <QList>
#include <QString>

class QSqlRecord;
class QVariant;

// One field of a posted row, as written into an after-post record.
struct LogField
{
    QString name;
    QString value;  // text form; empty for NULL
};

// The daily log of a program. Every record (a line, an exception, an after-post record) is
// its own open-append-close, one write, with CR LF line ends, so several programs (and
// instances) can append to one file. Nothing is written until the owner
// has set the file name and enabled the log; a write that fails loses its lines and is counted
// (failedWrites). The log and its folder are never written through a link (Folder::append).
//
// Records:
//   entry with time stamp:  "yyyy-mm-dd hh:nn:ss" line, then the text
//   exception:             context (empty line when empty), time stamp, message, empty line
//   after-post:            empty line, "[x]after post: <TABLE>[=]", NAME=value per field,
//                          time stamp, "[=]------end------[=]" (and one more empty line when
//                          trailingEmptyLine is set, as the till writes them)
// A text with line breaks is written as several lines, each ending CR LF.
// Fields whose name holds PASSWORD (any case) are written masked: their value never reaches a
// log.
class LogWriter
{
public:
    bool logEnabled() const { return m_enabled; }
    void setLogEnabled(bool enabled) { m_enabled = enabled; }
    const QString &logFileName() const { return m_fileName; }
    void setLogFileName(const QString &fileName) { m_fileName = fileName; }

    void writeLog(const QString &text, bool withTimeStamp);
    void appendLogLine(const QString &text);
    void logException(const QString &message, const QString &context = QString());
    void logAfterPost(const QString &tableName, const QList<LogField> &fields, bool trailingEmptyLine = false);
    void logAfterPost(const QString &tableName, const QSqlRecord &record, bool trailingEmptyLine = false);

    // The message of the last logged exception (the back office shows it in its dialogs).
    const QString &lastError() const { return m_lastError; }
    // The writes that could not reach the file (a link in place of the log or its folder, a
    // full disk), and why the last one could not.
    int failedWrites() const { return m_failedWrites; }
    const QString &lastWriteError() const { return m_lastWriteError; }

    static QString timeStamp();  // current local time, "yyyy-mm-dd hh:nn:ss"
    static const QString &maskedValue();

    // The text form of a field value in an after-post record: empty for NULL, dates as
    // "yyyy-mm-dd", times as "hh:nn:ss", numbers in plain form ("17.5"), booleans True/False.
    static QString fieldText(const QVariant &value);
    static bool isSecretField(const QString &fieldName);

    // While one lives, the records written through log are gathered and reach the file in one
    // append when it ends: the records of one transaction (a sale's thirty rows) cost one open
    // and one write, and land together.
    class OneAppend
    {
    public:
        explicit OneAppend(LogWriter &log);
        ~OneAppend();
        OneAppend(const OneAppend &) = delete;
        OneAppend &operator=(const OneAppend &) = delete;

    private:
        LogWriter &m_log;
    };

private:
    void appendLines(const QString &lines);
    void writeToFile(const QByteArray &bytes) const;

    int m_gathering = 0;     // OneAppend objects alive
    QByteArray m_gathered;   // what they hold for the file
    bool m_enabled = false;
    QString m_fileName;
    QString m_lastError;
    mutable int m_failedWrites = 0;
    mutable QString m_lastWriteError;
};
