#pragma once

#include "platform/files/regularfile.h"
#include "till/foundation/cardterminal/pdqdriverlog.h"

#include <QSet>
#include <QString>

// The files the terminal software writes into the shared folders (answers, receipts, reports),
// as the file exchange reads them: only a plain regular file of a bounded size, never through a
// link and never blocking. Anything else in the place of such a file (a link, a FIFO, a device,
// a folder, a file too large) is logged once and renamed aside, so neither this poll, the next
// one nor a later start of the till is held up by it; what cannot be renamed is left and ignored.
class PdqTerminalFiles
{
public:
    explicit PdqTerminalFiles(const PdqDriverLog &log)
        : m_log(log)
    {
    }

    // Read: the whole file. Missing: nothing there. Anything else has been logged and set aside.
    RegularFile::Result Read(const QString &path);
    // Renames the entry to <path>.<tag>-<stamp> (never over another entry); the new name, or
    // empty when it could not be moved.
    static QString SetAside(const QString &path, const QString &tag);
    // Deletes a file the till has read; a failure is logged.
    void Delete(const QString &path) const;

private:
    const PdqDriverLog &m_log;
    QSet<QString> m_leftInPlace;  // refusals already logged for an entry that could not be moved
};
