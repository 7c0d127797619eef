#include "platform/files/privatefile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The refusal of an entry that is no plain file, in RegularFile's words. Should the entry have
// become a plain file meanwhile, it is refused all the same: it is not the entry looked at.
RegularFile::Result notAPlainFile(const QString &path, qint64 limit)
{
    RegularFile::Result result = RegularFile::read(path, limit);
    if (result.ok())
        return RegularFile::Result::refused(RegularFile::Status::Unreadable, path, QStringLiteral("replaced while it was read"));
    return result;
}

// Who may write the file, or empty when only its owner may, and that owner is this user.
QString notPrivate(const struct stat &info)
{
    if (info.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user (%1), not to the user running this program").arg(info.st_uid);
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("others may write it (rights %1)").arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
    return QString();
}

} // namespace

RegularFile::Result PrivateFile::read(const QString &path, qint64 limit)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat named {};
    if (::lstat(native.constData(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_size > limit)
        return notAPlainFile(path, limit);  // missing, a link, a FIFO, a device, too large

    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return notAPlainFile(path, limit);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != named.st_dev
        || opened.st_ino != named.st_ino) {
        ::close(fd);
        return RegularFile::Result::refused(RegularFile::Status::Unreadable, path, QStringLiteral("replaced while it was read"));
    }
    if (const QString why = notPrivate(opened); !why.isEmpty()) {
        ::close(fd);
        return RegularFile::Result::refused(RegularFile::Status::Unreadable, path, why);
    }

    QFile file;
    const bool readable = file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle);
    const QByteArray data = readable ? file.read(limit + 1) : QByteArray();
    const bool failed = !readable || file.error() != QFileDevice::NoError;
    const QString error = file.errorString();
    file.close();
    ::close(fd);
    if (failed)
        return RegularFile::Result::refused(RegularFile::Status::Unreadable, path, error);
    if (data.size() > limit)  // the file grew after the check
        return RegularFile::Result::refused(RegularFile::Status::TooLarge, path, QStringLiteral("more than the %1 bytes allowed").arg(limit));
    RegularFile::Result result;
    result.status = RegularFile::Status::Read;
    result.data = data;
    return result;
}
