#pragma once

#include <QList>
#include <QString>

class QSqlRecord;

// One field of a posted row, as written into an after-post record.
struct LogField
{
    QString name;
    QString value;  // text form; empty for NULL
};

// The daily log of a program. Every line is its own open-append-close with a CR LF end, so
// several programs (and instances) can append to one file. Nothing is written until the owner
// has set the file name and enabled the log; write failures are ignored and the line is lost.
//
// Records:
//   entry with time stamp:  "yyyy-mm-dd hh:nn:ss" line, then the text
//   exception:             context (empty line when empty), time stamp, message, empty line
//   after-post:            empty line, "[x]after post: <TABLE>[=]", NAME=value per field,
//                          time stamp, "[=]------end------[=]" (and one more empty line when
//                          trailingEmptyLine is set, as the till writes them)
// Fields named PASSWORD (any case) are written masked: their value never reaches a log.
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

    static QString timeStamp();  // current local time, "yyyy-mm-dd hh:nn:ss"
    static const QString &maskedValue();

private:
    bool m_enabled = false;
    QString m_fileName;
    QString m_lastError;
};
