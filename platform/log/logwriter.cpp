#include "platform/log/logwriter.h"

#include "core/formats.h"
#include "platform/files/codepage1252.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QSqlField>
#include <QSqlRecord>
#include <QTime>
#include <QVariant>

namespace {

// Every line of a log ends CR LF, also the inner lines of a text that holds line breaks; the
// text is in the old single-byte code page, as the log's other readers expect.
QByteArray withLineEnds(const QString &text)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    lines.append(QLatin1String("\r\n"));
    return CodePage1252::encode(lines);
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
    QFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return;
    file.write(withLineEnds(lines));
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

void LogWriter::logAfterPost(const QString &tableName, const QList<LogField> &fields, bool trailingEmptyLine)
{
    if (!m_enabled)
        return;
    QString record;
    record.reserve(64 + 32 * int(fields.size()));
    record += QLatin1String("\n[x]after post: ") + tableName + QLatin1String("[=]\n");
    for (const LogField &field : fields) {
        const QString &value = isSecretField(field.name) ? maskedValue() : field.value;
        record += field.name + QLatin1Char('=') + value + QLatin1Char('\n');
    }
    record += timeStamp() + QLatin1String("\n[=]------end------[=]");
    if (trailingEmptyLine)
        record += QLatin1Char('\n');
    appendLines(record);
}

void LogWriter::logAfterPost(const QString &tableName, const QSqlRecord &record, bool trailingEmptyLine)
{
    if (!m_enabled)
        return;
    QList<LogField> fields;
    fields.reserve(record.count());
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        // A secret is never turned into text, not even on its way to the mask.
        const QString value = isSecretField(field.name()) ? maskedValue() : fieldText(field.value());
        fields.append({field.name(), value});
    }
    logAfterPost(tableName, fields, trailingEmptyLine);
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
