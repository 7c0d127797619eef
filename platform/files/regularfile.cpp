#include "platform/files/regularfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString kindOf(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("a link");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

RegularFile::Result RegularFile::Result::refused(Status status, const QString &path, const QString &why)
{
    Result result;
    result.status = status;
    result.why = why;
    result.reason = QStringLiteral("%1: %2").arg(path, why);
    return result;
}

bool RegularFile::isRegular(const QString &path)
{
    return isRegularAt(AT_FDCWD, path, nullptr);
}

bool RegularFile::entryExists(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

bool RegularFile::isRegularAt(int folderDescriptor, const QString &name, QDateTime *modified)
{
    struct stat info {};
    if (::fstatat(folderDescriptor, QFile::encodeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISREG(info.st_mode))
        return false;
    if (modified)
        *modified = QDateTime::fromMSecsSinceEpoch(qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000);
    return true;
}

int RegularFile::openForReading(const QString &path, qint64 limit, Result *refusal)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat before {};
    if (::lstat(native.constData(), &before) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            *refusal = Result::refused(Status::Missing, path, QStringLiteral("no such file"));
        else
            *refusal = Result::refused(Status::Unreadable, path, systemError(error));
        return -1;
    }
    if (!S_ISREG(before.st_mode)) {
        *refusal = Result::refused(Status::NotRegular, path, kindOf(before.st_mode) + QStringLiteral(", not a file"));
        return -1;
    }
    if (before.st_size > limit) {
        *refusal = Result::refused(Status::TooLarge, path,
                           QStringLiteral("%1 bytes, more than the %2 allowed").arg(before.st_size).arg(limit));
        return -1;
    }

    // O_NONBLOCK: should the entry be swapped for a FIFO after the check, open() still returns.
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP)
            *refusal = Result::refused(Status::NotRegular, path, QStringLiteral("a link, not a file"));
        else if (error == ENOENT)
            *refusal = Result::refused(Status::Missing, path, QStringLiteral("no such file"));
        else
            *refusal = Result::refused(Status::Unreadable, path, systemError(error));
        return -1;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        const mode_t mode = opened.st_mode;
        ::close(fd);
        *refusal = Result::refused(Status::NotRegular, path, kindOf(mode) + QStringLiteral(", not a file"));
        return -1;
    }
    return fd;
}

RegularFile::Result RegularFile::read(const QString &path, qint64 limit)
{
    Result refusal;
    const int fd = openForReading(path, limit, &refusal);
    if (fd < 0)
        return refusal;

    Result result;
    QByteArray data;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return Result::refused(Status::Unreadable, path, systemError(error));
        }
        if (data.size() + got > limit) {  // the file grew after the check
            ::close(fd);
            return Result::refused(Status::TooLarge, path,
                           QStringLiteral("more than the %1 bytes allowed").arg(limit));
        }
        data.append(buffer, got);
    }
    ::close(fd);
    result.status = Status::Read;
    result.data = data;
    return result;
}
