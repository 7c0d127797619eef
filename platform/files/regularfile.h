#pragma once

#include <QByteArray>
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
    };

    // A bound that fits every settings or exchange file this system writes.
    static constexpr qint64 DefaultLimit = 4 * 1024 * 1024;

    static Result read(const QString &path, qint64 limit = DefaultLimit);

    // Whether the path names a plain regular file (not through a link).
    static bool isRegular(const QString &path);
};
