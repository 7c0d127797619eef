#include "platform/files/replacingwriter.h"

#include "platform/files/folder.h"
#include "platform/files/regularfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why the target may not be replaced, empty when it may; mode is the old file's rights, or 0
// when there is none.
QString targetRefusal(const Folder &folder, const QByteArray &name, mode_t *mode)
{
    *mode = 0;
    struct stat info {};
    if (::fstatat(folder.descriptor(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? QString() : systemError(errno);
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("a link, not written through");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("not a plain file, not replaced");
    *mode = info.st_mode & 07777;
    return QString();
}

// The folder a path-named target is in, opened as the caller named it.
Folder folderOf(const QString &target, QString *error)
{
    const QFileInfo info(target);
    return Folder::openFollowing(info.path(), error);
}

} // namespace

// The new file beside the target, under a name nobody else has, made in the open folder;
// removed unless it was renamed into place.
class ReplacingWriter::NewFile
{
public:
    NewFile(const Folder &folder, const QString &name, mode_t oldMode, Access access)
        : m_folder(folder.descriptor())
        , m_target(QFile::encodeName(name))
    {
        const mode_t mode = access == Access::OwnerOnly ? 0600 : (oldMode != 0 ? oldMode : 0644);
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_name = "." + m_target + "." + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
            m_fd = ::openat(m_folder, m_name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
        if (m_fd < 0)
            m_error = systemError(errno);
        else
            ::fchmod(m_fd, mode);  // whatever the process's umask leaves
    }
    ~NewFile()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
            ::unlinkat(m_folder, m_name.constData(), 0);
        }
    }
    NewFile(const NewFile &) = delete;
    NewFile &operator=(const NewFile &) = delete;

    bool opened() const { return m_fd >= 0; }
    const QString &error() const { return m_error; }

    bool append(ReplacingWriter &writer, const char *data, qint64 size)
    {
        while (size > 0) {
            const qint64 written = writer.writeBlock(m_fd, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                m_error = written < 0 ? systemError(errno) : QStringLiteral("nothing could be written");
                return false;
            }
            data += written;
            size -= written;
        }
        return true;
    }

    // On the disk, closed, then renamed over the target (the rename replaces the entry itself).
    bool finish(const QDateTime &modified)
    {
        if (modified.isValid()) {
            const qint64 ms = modified.toMSecsSinceEpoch();
            const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(ms / 1000), long(ms % 1000) * 1000000L}};
            ::futimens(m_fd, times);  // at worst a picture is sent again by the next run
        }
        const int fd = m_fd;
        m_fd = -1;
        const bool written = ::fsync(fd) == 0;
        const int syncError = errno;
        if (::close(fd) != 0 || !written) {
            m_error = systemError(written ? errno : syncError);
            ::unlinkat(m_folder, m_name.constData(), 0);
            return false;
        }
        if (::renameat(m_folder, m_name.constData(), m_folder, m_target.constData()) != 0) {
            m_error = systemError(errno);
            ::unlinkat(m_folder, m_name.constData(), 0);
            return false;
        }
        return true;
    }

private:
    int m_folder;
    QByteArray m_target;
    QByteArray m_name;
    int m_fd = -1;
    QString m_error;
};

qint64 ReplacingWriter::writeBlock(int fd, const char *data, qint64 size)
{
    return ::write(fd, data, size_t(size));
}

bool ReplacingWriter::write(const QString &target, const QByteArray &data, QString *error, Access access)
{
    QString folderError;
    const Folder folder = folderOf(target, &folderError);
    if (!folder.isOpen()) {
        if (error)
            *error = target + QStringLiteral(": ") + folderError;
        return false;
    }
    return write(folder, QFileInfo(target).fileName(), data, error, access);
}

bool ReplacingWriter::write(const Folder &folder, const QString &name, const QByteArray &data, QString *error, Access access)
{
    const QString target = folder.filePath(name);
    mode_t oldMode = 0;
    const QString refusal = targetRefusal(folder, QFile::encodeName(name), &oldMode);
    if (!refusal.isEmpty()) {
        if (error)
            *error = target + QStringLiteral(": ") + refusal;
        return false;
    }
    NewFile file(folder, name, oldMode, access);
    if (file.opened() && file.append(*this, data.constData(), data.size()) && file.finish(QDateTime()))
        return true;
    if (error)
        *error = target + QStringLiteral(": ") + file.error();
    return false;
}

bool ReplacingWriter::copy(const QString &source, const QString &target, const QDateTime &modified, QString *error, Access access)
{
    QString folderError;
    const Folder folder = folderOf(target, &folderError);
    if (!folder.isOpen()) {
        if (error)
            *error = target + QStringLiteral(": ") + folderError;
        return false;
    }
    return copy(source, folder, QFileInfo(target).fileName(), modified, error, access);
}

bool ReplacingWriter::copy(const QString &source, const Folder &folder, const QString &name, const QDateTime &modified,
                           QString *error, Access access)
{
    const QString target = folder.filePath(name);
    mode_t oldMode = 0;
    const QString refusal = targetRefusal(folder, QFile::encodeName(name), &oldMode);
    if (!refusal.isEmpty()) {
        if (error)
            *error = target + QStringLiteral(": ") + refusal;
        return false;
    }
    RegularFile::Result refused;
    const int input = RegularFile::openForReading(source, std::numeric_limits<qint64>::max(), &refused);
    if (input < 0) {
        if (error)
            *error = refused.reason;
        return false;
    }
    NewFile file(folder, name, oldMode, access);
    bool written = file.opened();
    QString readError;
    char block[1 << 16];
    while (written) {
        const ssize_t got = ::read(input, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            readError = source + QStringLiteral(": ") + systemError(errno);
        if (got <= 0)
            break;
        written = file.append(*this, block, got);
    }
    ::close(input);
    if (written && !readError.isEmpty()) {
        if (error)
            *error = readError;
        return false;
    }
    if (written && file.finish(modified))
        return true;
    if (error)
        *error = target + QStringLiteral(": ") + file.error();
    return false;
}
