#include "platform/files/folder.h"

#include "platform/files/paths.h"
#include "platform/files/regularfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Folder::~Folder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Folder::Folder(Folder &&other) noexcept
    : m_fd(other.m_fd)
    , m_path(std::move(other.m_path))
{
    other.m_fd = -1;
}

Folder &Folder::operator=(Folder &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        m_path = std::move(other.m_path);
        other.m_fd = -1;
    }
    return *this;
}

Folder Folder::open(const QString &path, QString *error)
{
    return openAt(AT_FDCWD, path, path, false, error);
}

Folder Folder::openFollowing(const QString &path, QString *error)
{
    return openAt(AT_FDCWD, path, path, true, error);
}

Folder Folder::sub(const QString &name, QString *error) const
{
    const QString path = filePath(name);
    if (!isOpen()) {
        if (error)
            *error = path + QStringLiteral(": the folder it is in could not be opened");
        return Folder();
    }
    if (name.isEmpty() || name.contains(u'/') || name == QStringLiteral("..") || name == QStringLiteral(".")) {
        if (error)
            *error = path + QStringLiteral(": not a folder name");
        return Folder();
    }
    return openAt(m_fd, name, path, false, error);
}

QString Folder::filePath(const QString &name) const
{
    return Paths::join(m_path, name);
}

bool Folder::holdsRegularFile(const QString &name, QDateTime *modified) const
{
    return isOpen() && RegularFile::isRegularAt(m_fd, name, modified);
}

bool Folder::remove(const QString &name, QString *error) const
{
    if (isOpen() && (::unlinkat(m_fd, QFile::encodeName(name).constData(), 0) == 0 || errno == ENOENT))
        return true;
    if (error)
        *error = filePath(name) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(isOpen() ? errno : EBADF));
    return false;
}

bool Folder::append(const QString &name, const QByteArray &bytes, QString *error) const
{
    const auto failed = [&](const QString &why) {
        if (error)
            *error = filePath(name) + QStringLiteral(": ") + why;
        return false;
    };
    if (!isOpen())
        return failed(QString::fromLocal8Bit(std::strerror(EBADF)));
    // O_NONBLOCK: a FIFO in its place never holds the writer up.
    const int fd = ::openat(m_fd, QFile::encodeName(name).constData(),
                            O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return failed(errno == ELOOP ? QStringLiteral("a link, not written through")
                                     : QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return failed(QStringLiteral("not a plain file, not written into"));
    }
    const ssize_t written = ::write(fd, bytes.constData(), size_t(bytes.size()));
    const int writeError = errno;
    ::close(fd);
    if (written != ssize_t(bytes.size()))
        return failed(written < 0 ? QString::fromLocal8Bit(std::strerror(writeError)) : QStringLiteral("written in part"));
    return true;
}

Folder Folder::openAt(int parent, const QString &name, const QString &path, bool followLink, QString *error)
{
    Folder folder;
    // A trailing "/" would make the kernel follow a link in the last place.
    QString entry = name;
    while (entry.size() > 1 && entry.endsWith(u'/'))
        entry.chop(1);
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
    const int fd = ::openat(parent, QFile::encodeName(entry).constData(), flags);
    if (fd < 0) {
        const int failure = errno;
        if (error) {
            struct stat info {};
            const bool isLink = failure == ELOOP
                                || (failure == ENOTDIR
                                    && ::fstatat(parent, QFile::encodeName(entry).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
                                    && S_ISLNK(info.st_mode));
            QString named = path;
            while (named.size() > 1 && named.endsWith(u'/'))
                named.chop(1);
            *error = named + QStringLiteral(": ")
                     + (isLink ? QStringLiteral("a link, not a folder") : QString::fromLocal8Bit(std::strerror(failure)));
        }
        return folder;
    }
    folder.m_fd = fd;
    folder.m_path = path;
    return folder;
}
