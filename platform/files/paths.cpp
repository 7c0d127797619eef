#include "platform/files/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The entry of folder named name, the exact spelling first and then ignoring case; when several
// entries differ only in case, the first in sorted order is taken so the choice is stable.
QString matchEntry(const QString &folder, const QString &name)
{
    const QString exact = Paths::join(folder, name);
    if (QFileInfo::exists(exact))
        return name;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                  | QDir::NoDotAndDotDot,
                                              QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

} // namespace

QString Paths::commonAppDataFolder()
{
    const QString programData = qEnvironmentVariable("PROGRAMDATA");
    if (!programData.isEmpty())
        return QDir::cleanPath(programData);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString Paths::programsFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString Paths::fromSettings(const QString &value)
{
    QString path = value;
    return path.replace(u'\\', u'/');
}

QString Paths::join(const QString &folder, const QString &name)
{
    QString first = fromSettings(folder);
    QString second = fromSettings(name);
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    while (first.endsWith(u'/'))
        first.chop(1);
    while (second.startsWith(u'/'))
        second.remove(0, 1);
    return first + u'/' + second;
}

QString Paths::join(const QString &folder, const QString &name, const QString &more)
{
    return join(join(folder, name), more);
}

QString Paths::findCaseInsensitive(const QString &folder, const QString &name)
{
    const QStringList levels = fromSettings(name).split(u'/', Qt::SkipEmptyParts);
    if (levels.isEmpty())
        return QString();
    QString path = resolveCaseInsensitive(folder);
    if (!path.isEmpty() && !QFileInfo(path).isDir())
        return QString();
    for (const QString &level : levels) {
        if (level == u".")
            continue;
        // The name stays inside folder: a name read from data must not lead elsewhere.
        if (level == u"..")
            return QString();
        const QString entry = matchEntry(path, level);
        if (entry.isEmpty())
            return QString();
        path = join(path, entry);
    }
    return path;
}

QString Paths::resolveCaseInsensitive(const QString &path)
{
    const QString wanted = fromSettings(path);
    if (wanted.isEmpty() || QFileInfo::exists(wanted))
        return wanted;
    const QString clean = QDir::cleanPath(wanted);
    QString resolved = clean.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (const QString &level : clean.split(u'/', Qt::SkipEmptyParts)) {
        if (level == u"." || level == u"..") {
            resolved = join(resolved, level);  // only leading ones remain after cleanPath
            continue;
        }
        const QString entry = matchEntry(resolved, level);
        if (entry.isEmpty())
            return wanted;
        resolved = join(resolved, entry);
    }
    return resolved;
}

bool Paths::ensureFolder(const QString &folder)
{
    const QString path = fromSettings(folder);
    if (path.isEmpty())
        return false;
    QDir().mkpath(path);
    return QFileInfo(path).isDir();
}
