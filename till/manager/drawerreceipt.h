#pragma once

#include "core/money.h"

#include <QString>
#include <QStringList>

// The receipts of the drawer operations of the manager menu (no sale, pay out, pay in): their
// lines and the text files they are kept in under the till's receipts folder, from which they
// are printed.
class DrawerReceipt
{
public:
    // titleBlock: the three title lines of the receipt printing (dashes, date and till, dashes).
    static QStringList NoSaleLines(const QStringList &titleBlock, const QString &reason, const QString &printedBy);
    // amount is signed: negative for a pay out.
    static QStringList PayLines(const QStringList &titleBlock, const QString &reason, const Money &amount,
                                const QString &printedBy);

    // <folder><number><extension>; throws std::runtime_error for a number that is empty or
    // names a path of its own.
    static QString FilePath(const QString &folder, const QString &number, const QString &extension);
    // Writes the lines in the till's code page with CR LF line ends, replacing the file whole;
    // throws std::runtime_error naming the file when it cannot be written.
    static void Save(const QString &path, const QStringList &lines);
};
