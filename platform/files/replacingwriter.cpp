#include "platform/files/replacingwriter.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why the target may not be replaced; empty when it is missing or a plain file.
QString targetRefusal(const QString &target)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(target).constData(), &info) != 0)
        return errno == ENOENT ? QString() : systemError(errno);
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("a link, not written through");
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("not a plain file, not replaced");
    return QString();
}

} // namespace

// The new file beside the target, under a name nobody else has; removed unless it was renamed
// into place.
class ReplacingWriter::NewFile
{
public:
    NewFile(const QString &target, Access access)
        : m_target(QFile::encodeName(target))
        , m_name(m_target + ".XXXXXX")
    {
        m_fd = ::mkostemp(m_name.data(), O_CLOEXEC);
        if (m_fd < 0)
            m_error = systemError(errno);
        else
            ::fchmod(m_fd, access == Access::OwnerOnly ? 0600 : 0644);
    }
    ~NewFile()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
            ::unlink(m_name.constData());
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
            ::unlink(m_name.constData());
            return false;
        }
        if (::rename(m_name.constData(), m_target.constData()) != 0) {
            m_error = systemError(errno);
            ::unlink(m_name.constData());
            return false;
        }
        return true;
    }

private:
    QByteArray m_target;
    QByteArray m_name;
    int m_fd = -1;
    QString m_error;
};

qint64 ReplacingWriter::writeBlock(int fd, const char *data, qint64 size)
{
    return ::write(fd, data, size_t(size));
}

bool ReplacingWriter::write(const QString &target, const QByteArray &data, QString *error)
{
    const QString refusal = targetRefusal(target);
    if (!refusal.isEmpty()) {
        if (error)
            *error = target + QStringLiteral(": ") + refusal;
        return false;
    }
    NewFile file(target, m_access);
    if (file.opened() && file.append(*this, data.constData(), data.size()) && file.finish(QDateTime()))
        return true;
    if (error)
        *error = target + QStringLiteral(": ") + file.error();
    return false;
}

bool ReplacingWriter::copy(const QString &source, const QString &target, const QDateTime &modified, QString *error)
{
    const QString refusal = targetRefusal(target);
    if (!refusal.isEmpty()) {
        if (error)
            *error = target + QStringLiteral(": ") + refusal;
        return false;
    }
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        if (error)
            *error = source + QStringLiteral(": ") + input.errorString();
        return false;
    }
    NewFile file(target, m_access);
    bool written = file.opened();
    QByteArray block;
    while (written && !(block = input.read(1 << 20)).isEmpty())
        written = file.append(*this, block.constData(), block.size());
    if (written && input.error() != QFileDevice::NoError) {
        if (error)
            *error = source + QStringLiteral(": ") + input.errorString();
        return false;
    }
    if (written && file.finish(modified))
        return true;
    if (error)
        *error = target + QStringLiteral(": ") + file.error();
    return false;
}
