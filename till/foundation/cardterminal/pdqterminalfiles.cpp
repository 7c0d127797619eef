#include "till/foundation/cardterminal/pdqterminalfiles.h"

#include "platform/files/setaside.h"

#include <QDateTime>
#include <QFile>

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
    return ::SetAside::rename(path, [&](int attempt) { return ::SetAside::taggedName(path, tag, stamp, attempt); });
}

void PdqTerminalFiles::Delete(const QString &path) const
{
    if (!QFile::remove(path) && RegularFile::entryExists(path))
        m_log.Write(QStringLiteral("Cannot delete file \"%1\".").arg(path));
}
