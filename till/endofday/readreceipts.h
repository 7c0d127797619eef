#pragma once

#include "till/endofday/reportrows.h"

#include <QStringList>

// The lines of the X and Z receipts (saved as receipt files, ReceiptFile). titleBlock is the
// till's title block (dashes, date and time with branch and till, dashes); cardLines the card
// terminal's own report, none when no terminal is active.
class ReadReceipts
{
public:
    // caption is the window's title ("X Read"); the stamp numbers it.
    static QStringList XRead(const QStringList &titleBlock, const QString &caption, const QString &stamp,
                             const ReportRows &rows, const QStringList &cardLines, const QString &printedBy);
    static QStringList ZRead(const QStringList &titleBlock, const QString &stamp, int zNumber, const ReportRows &rows,
                             const QStringList &cardLines, const QString &printedBy);

    // The lines as stored in ZREADLOG: each ended by CR LF.
    static QString Joined(const QStringList &lines);
};
