#include "office/launcher/insightdeck/reportlist.h"

#include "office/framework/programlauncher.h"
#include "platform/files/replacingwriter.h"

#include <QFile>

ReportList ReportList::read(const QString &path, const ProgramLauncher &launcher, QString *error)
{
    ReportList list;
    QFile file(path);
    if (!file.exists())
        return list;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read the report list \"%1\": %2").arg(path, file.errorString());
        return list;
    }
    QStringList lines = QString::fromLocal8Bit(file.readAll()).split(u'\n');
    // The text after the last line end is a line only when it holds something.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    for (int i = 0; i < lines.size(); i += 2) {
        if (i + 1 >= lines.size()) {
            *error = QStringLiteral("The report list \"%1\" ends with the title \"%2\" without its program.")
                         .arg(path, lines.at(i));
            break;
        }
        const ReportEntry entry{lines.at(i), lines.at(i + 1)};
        if (isBareProgramName(entry.program) && launcher.programExists(entry.program))
            list.append(entry);
    }
    return list;
}

bool ReportList::save(const QString &path, QString *error) const
{
    QByteArray bytes;
    for (const QString &line : lines())
        bytes += line.toLocal8Bit() + "\r\n";
    // A write that fails must never replace the old file.
    return ReplacingWriter().write(path, bytes, error);
}

bool ReportList::isBareProgramName(const QString &name)
{
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QStringList ReportList::lines() const
{
    QStringList result;
    for (const ReportEntry &entry : m_entries)
        result << entry.title << entry.program;
    return result;
}
