#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Writes a file that another program reads by its name (a till's archive, its ready flag, its
// pictures) so that the reader only ever finds the old file or the whole new one, and so that
// nothing is written through a link put in the folder: the data goes into a new file beside the
// target (created, never opened if it exists), every block is checked, it is flushed to the
// disk, and only then renamed over the target. A target that is a link, a folder or anything but
// a plain file is refused and left as it is. A failed write leaves the target untouched and no
// new file behind.
class ReplacingWriter
{
public:
    // Who may read the new file: everybody (the till's other programs read most such files),
    // or its owner only (a file that holds a secret).
    enum class Access { Shared, OwnerOnly };

    explicit ReplacingWriter(Access access = Access::Shared)
        : m_access(access)
    {
    }
    virtual ~ReplacingWriter() = default;

    // The whole of data as the new content of target. False with error set on any failure.
    bool write(const QString &target, const QByteArray &data, QString *error);
    // The content of source as the new target, with the given modification time when valid.
    bool copy(const QString &source, const QString &target, const QDateTime &modified, QString *error);

protected:
    // One block into the new file: the number of bytes written, or -1 with errno set. Tests
    // replace it to see a full disk or a short write.
    virtual qint64 writeBlock(int fd, const char *data, qint64 size);

private:
    class NewFile;
    Access m_access;
};
