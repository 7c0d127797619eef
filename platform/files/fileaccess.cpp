#include "platform/files/fileaccess.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString failure(const QString &path)
{
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

bool FileAccess::makeOwnerOnly(const QString &path, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    // Made owner-only from its first byte; never through a link.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0 || ::fchmod(fd, 0600) != 0) {
        if (error)
            *error = failure(path);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    ::close(fd);
    return true;
}

bool FileAccess::makeFolderOwnerOnly(const QString &path, QString *error)
{
    if (!QDir().mkpath(path) || ::chmod(QFile::encodeName(path).constData(), 0700) != 0) {
        if (error)
            *error = failure(path);
        return false;
    }
    return true;
}

void FileAccess::ownerOnlyFromNowOn()
{
    ::umask(077);
}

bool FileAccess::othersMayRead(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && (info.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

QString FileAccess::readableSecret(const QString &path, const QString &secret)
{
    if (!othersMayRead(path))
        return QString();
    return QStringLiteral("%1 holds the %2, but other users may read it. Allow only its owner to read it (chmod 600 %1)")
        .arg(path, secret);
}
