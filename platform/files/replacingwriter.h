#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

class Folder;

// Writes a file that another program reads by its name (a till's archive, its ready flag, its
// pictures, a settings file) so that the reader only ever finds the old file or the whole new
// one, and so that nothing is written through a link put in the folder: the data goes into a
// new file beside the target (created, never opened if it exists), every block is checked, it is
// flushed to the disk, and only then renamed over the target. A target that is a link, a folder
// or anything but a plain file is refused and left as it is. A failed write leaves the target
// untouched and no new file behind.
//
// Given an open Folder, every step is taken relative to it, so a link planted on the folder's
// path meanwhile changes nothing. Given a path, the target's folder is opened as it is named.
//
// The new file takes the rights of the file it replaces, or, for a new file, can be read by
// every account (a picture, a flag); Access::OwnerOnly makes it readable and writable by its
// owner only whatever the old file had (a file holding passwords).
class ReplacingWriter
{
public:
    enum class Access { AsBefore, OwnerOnly };

    virtual ~ReplacingWriter() = default;

    // The whole of data as the new content of target. False with error set on any failure.
    bool write(const QString &target, const QByteArray &data, QString *error, Access access = Access::AsBefore);
    bool write(const Folder &folder, const QString &name, const QByteArray &data, QString *error,
               Access access = Access::AsBefore);
    // The content of source (a plain file, read as RegularFile does, never a FIFO or a link) as
    // the new target, with the given modification time when valid.
    bool copy(const QString &source, const QString &target, const QDateTime &modified, QString *error,
              Access access = Access::AsBefore);
    bool copy(const QString &source, const Folder &folder, const QString &name, const QDateTime &modified,
              QString *error, Access access = Access::AsBefore);

protected:
    // One block into the new file: the number of bytes written, or -1 with errno set. Tests
    // replace it to see a full disk or a short write.
    virtual qint64 writeBlock(int fd, const char *data, qint64 size);

private:
    class NewFile;
};
