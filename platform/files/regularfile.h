#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Reads a file that outside parties can put in our folders (a card terminal's answers and
// receipts, settings files, the data poll's till list) without ever blocking or running out of
// memory: only a plain regular file is read (no link, FIFO, device or folder), it is opened
// without blocking and without following a link, and a file larger than the bound is refused
// rather than read. The reason a file was refused is kept for the caller's message and log.
class RegularFile
{
public:
    enum class Status {
        Read,       // data holds the whole file
        Missing,    // no entry of that name
        NotRegular, // a link, FIFO, device, socket or folder
        TooLarge,   // larger than the bound
        Unreadable  // there, but it could not be opened or read
    };

    struct Result
    {
        Status status = Status::Missing;
        QByteArray data;
        QString reason;  // "<path>: <why>", for the log or a message; empty when read
        QString why;     // the reason without the path ("a FIFO, not a file")
        bool ok() const { return status == Status::Read; }
        // A refusal of the file at path, with its reason with and without the path.
        static Result refused(Status status, const QString &path, const QString &why);
    };

    // A bound that fits every settings or exchange file this system writes.
    static constexpr qint64 DefaultLimit = 4 * 1024 * 1024;

    static Result read(const QString &path, qint64 limit = DefaultLimit);

    // The plain regular file at path opened for reading, by the same rules, for a reader that
    // takes it in blocks (a copy): its descriptor, which the caller closes, or -1 with refusal
    // set.
    static int openForReading(const QString &path, qint64 limit, Result *refusal);

    // Whether the path names a plain regular file (not a link to one, a FIFO, a device or a
    // folder): the one test of "is this a file" for files others can put in our folders.
    static bool isRegular(const QString &path);
    // Whether there is an entry at path, whatever it is: a FIFO, a device or a dangling link
    // takes the name as much as a file does.
    static bool entryExists(const QString &path);
    // The same test for an entry of an open folder (Folder), with its modification time.
    static bool isRegularAt(int folderDescriptor, const QString &name, QDateTime *modified = nullptr);
};
