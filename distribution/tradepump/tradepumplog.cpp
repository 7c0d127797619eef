#include "distribution/tradepump/tradepumplog.h"

#include "core/formats.h"
#include "platform/files/paths.h"

QString TradepumpLog::fileNameFor(const QString &workFolder, const QDate &startDate)
{
    return Paths::join(workFolder, QStringLiteral("logs/tradepump"),
                       Formats::dateText(startDate) + QStringLiteral(".log"));
}

void TradepumpLog::open(const QString &fileName)
{
    m_writer.setLogFileName(fileName);
    m_writer.setLogEnabled(true);
}

// "yyyy-mm-dd hh:nn:ss - <text>", one line: database messages may span several.
QString TradepumpLog::entry(const QString &text)
{
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return LogWriter::timeStamp() + QStringLiteral(" - ") + line.trimmed();
}

void TradepumpLog::write(const QString &text)
{
    m_writer.appendLogLine(entry(text));
    if (m_pump)
        m_pump();
}

void TradepumpLog::writeAll(const QStringList &texts)
{
    if (texts.isEmpty())
        return;
    QStringList lines;
    lines.reserve(texts.size());
    for (const QString &text : texts)
        lines.append(entry(text));
    m_writer.appendLogLine(lines.join(QLatin1Char('\n')));
    if (m_pump)
        m_pump();
}

void TradepumpLog::error(const QString &message)
{
    write(QStringLiteral("ERROR: ") + message);
}
