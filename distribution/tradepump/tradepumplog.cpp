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

void TradepumpLog::write(const QString &text)
{
    // One entry, one line: database messages may span several.
    QString entry = text;
    entry.replace(QLatin1String("\r\n"), QLatin1String(" "));
    entry.replace(QLatin1Char('\n'), QLatin1Char(' '));
    entry.replace(QLatin1Char('\r'), QLatin1Char(' '));
    m_writer.appendLogLine(LogWriter::timeStamp() + QStringLiteral(" - ") + entry.trimmed());
    if (m_pump)
        m_pump();
}

void TradepumpLog::error(const QString &message)
{
    write(QStringLiteral("ERROR: ") + message);
}
