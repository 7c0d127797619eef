#include "till/foundation/cardterminal/pdqterminalfiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

bool entryExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();  // a dangling link is an entry too
}

} // namespace

RegularFile::Result PdqTerminalFiles::Read(const QString &path)
{
    RegularFile::Result result = RegularFile::read(path);
    if (result.ok() || result.status == RegularFile::Status::Missing)
        return result;
    const QString refused = QStringLiteral("Refused the card terminal's file %1").arg(result.reason);
    const QString aside = SetAside(path, QStringLiteral("refused"));
    if (!aside.isEmpty()) {
        m_log.Write(QStringLiteral("%1; moved aside as \"%2\".").arg(refused, aside));
    } else if (!m_leftInPlace.contains(refused)) {
        // Read again at every poll: said once.
        m_leftInPlace.insert(refused);
        m_log.Write(refused + QStringLiteral("; it cannot be moved and is ignored."));
    }
    return result;
}

QString PdqTerminalFiles::SetAside(const QString &path, const QString &tag)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    QString aside = QStringLiteral("%1.%2-%3").arg(path, tag, stamp);
    for (int n = 2; entryExists(aside); ++n)
        aside = QStringLiteral("%1.%2-%3-%4").arg(path, tag, stamp).arg(n);
    // rename() moves a link, FIFO or folder itself, without opening or following it.
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0)
        return QString();
    return aside;
}

void PdqTerminalFiles::Delete(const QString &path) const
{
    if (!QFile::remove(path) && entryExists(path))
        m_log.Write(QStringLiteral("Cannot delete file \"%1\".").arg(path));
}
