#include "platform/files/setaside.h"

#include "platform/files/regularfile.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace {

// rename() that never replaces an entry: the kernel's own test where the file system has it.
bool renameWithoutReplacing(const QByteArray &from, const QByteArray &to, bool *taken)
{
    *taken = false;
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EEXIST) {
        *taken = true;
        return false;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (RegularFile::entryExists(QFile::decodeName(to))) {
        *taken = true;
        return false;
    }
    return std::rename(from.constData(), to.constData()) == 0;
}

} // namespace

QString SetAside::rename(const QString &path, const std::function<QString(int attempt)> &candidate)
{
    const QByteArray from = QFile::encodeName(path);
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const QString aside = candidate(attempt);
        bool taken = false;
        if (renameWithoutReplacing(from, QFile::encodeName(aside), &taken))
            return aside;
        if (!taken)
            return QString();
    }
    return QString();
}

QString SetAside::taggedName(const QString &path, const QString &tag, const QString &stamp, int attempt)
{
    if (attempt <= 1)
        return QStringLiteral("%1.%2-%3").arg(path, tag, stamp);
    return QStringLiteral("%1.%2-%3-%4").arg(path, tag, stamp).arg(attempt);
}
