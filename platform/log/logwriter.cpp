#include "platform/log/logwriter.h"

#include "core/formats.h"
#include "platform/files/codepage1252.h"
#include "platform/files/folder.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QSqlField>
#include <QSqlRecord>
#include <QTime>
#include <QVariant>

#include <utility>

namespace {

// Every line of a log ends CR LF, also the inner lines of a text that holds line breaks; the
// text is in the old single-byte code page, as the log's other readers expect.
QByteArray withLineEnds(const QString &text)
{
    // CR LF, a lone CR and a lone LF each end one line.
    QByteArray bytes;
    bytes.reserve(text.size() + text.size() / 16 + 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text.at(i);
        if (character == u'\r' || character == u'\n') {
            if (character == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            bytes += "\r\n";
        } else {
            bytes += CodePage1252::encode(character);
        }
    }
    bytes += "\r\n";
    return bytes;
}

} // namespace

void LogWriter::appendLogLine(const QString &text)
{
    appendLines(text);
}

// A whole record (lines joined by line breaks) goes to the file in one append: opened and
// closed for each record, unbuffered, so other programs appending to the same file never cut
// into it.
void LogWriter::appendLines(const QString &lines)
{
    if (!m_enabled || m_fileName.isEmpty())
        return;
    if (m_gathering > 0)
        m_gathered += withLineEnds(lines);
    else
        writeToFile(withLineEnds(lines));
}

void LogWriter::writeToFile(const QByteArray &bytes) const
{
    if (bytes.isEmpty() || m_fileName.isEmpty())
        return;
    // Never through a link planted in place of the log or its folder (a till's log folder is
    // on its share): such a write is refused and counted.
    QString error;
    const Folder folder = Folder::open(QFileInfo(m_fileName).path(), &error);
    if (!folder.isOpen() || !folder.append(QFileInfo(m_fileName).fileName(), bytes, &error)) {
        ++m_failedWrites;
        m_lastWriteError = error;
    }
}

LogWriter::OneAppend::OneAppend(LogWriter &log) : m_log(log)
{
    ++m_log.m_gathering;
}

LogWriter::OneAppend::~OneAppend()
{
    if (--m_log.m_gathering == 0)
        m_log.writeToFile(std::exchange(m_log.m_gathered, {}));
}

void LogWriter::writeLog(const QString &text, bool withTimeStamp)
{
    appendLines(withTimeStamp ? timeStamp() + QLatin1Char('\n') + text : text);
}

void LogWriter::logException(const QString &message, const QString &context)
{
    m_lastError = message;
    appendLines(context + QLatin1Char('\n') + timeStamp() + QLatin1Char('\n') + message + QLatin1Char('\n'));
}

namespace {

// An after-post record: its head, NAME=value per field, its time stamp and end line.
class AfterPostText
{
public:
    AfterPostText(const QString &tableName, qsizetype fieldCount)
    {
        m_text.reserve(64 + 32 * fieldCount);
        m_text += QLatin1String("\n[x]after post: ") + tableName + QLatin1String("[=]\n");
    }
    void add(const QString &name, const QString &value)
    {
        m_text += name;
        m_text += QLatin1Char('=');
        m_text += value;
        m_text += QLatin1Char('\n');
    }
    const QString &end(const QString &timeStamp, bool trailingEmptyLine)
    {
        m_text += timeStamp + QLatin1String("\n[=]------end------[=]");
        if (trailingEmptyLine)
            m_text += QLatin1Char('\n');
        return m_text;
    }

private:
    QString m_text;
};

} // namespace

void LogWriter::logAfterPost(const QString &tableName, const QList<LogField> &fields, bool trailingEmptyLine)
{
    if (!m_enabled)
        return;
    AfterPostText record(tableName, fields.size());
    for (const LogField &field : fields)
        record.add(field.name, isSecretField(field.name) ? maskedValue() : field.value);
    appendLines(record.end(timeStamp(), trailingEmptyLine));
}

void LogWriter::logAfterPost(const QString &tableName, const QSqlRecord &record, bool trailingEmptyLine)
{
    if (!m_enabled)
        return;
    AfterPostText text(tableName, record.count());
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        // A secret is never turned into text, not even on its way to the mask.
        text.add(name, isSecretField(name) ? maskedValue() : fieldText(record.value(i)));
    }
    appendLines(text.end(timeStamp(), trailingEmptyLine));
}

QString LogWriter::timeStamp()
{
    // The local time looks at the time zone file on every call, which showed when a program
    // logs many records a second; within one second the text is the same.
    thread_local qint64 second = -1;
    thread_local QString text;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (now != second) {
        text = Formats::dateTimeText(QDateTime::fromSecsSinceEpoch(now));
        second = now;
    }
    return text;
}

const QString &LogWriter::maskedValue()
{
    static const QString masked = QStringLiteral("********");
    return masked;
}

bool LogWriter::isSecretField(const QString &fieldName)
{
    return fieldName.contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive);
}

QString LogWriter::fieldText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return Formats::dateText(value.toDate());
    case QMetaType::QTime:
        return Formats::timeText(value.toTime());
    case QMetaType::QDateTime:
        return Formats::dateTimeText(value.toDateTime());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        // 15 significant digits: binary noise such as 0.30000000000000004 reads 0.3.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        // Binary columns (pictures) have no readable text form.
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}
