#pragma once

#include "core/money.h"

#include <QString>
#include <QStringList>

// The receipts of the drawer operations of the manager menu (no sale, pay out, pay in): their
// lines, kept as receipt files (ReceiptFile) under the till's receipts folder and printed from
// there.
class DrawerReceipt
{
public:
    // titleBlock: the three title lines of the receipt printing (dashes, date and till, dashes).
    static QStringList NoSaleLines(const QStringList &titleBlock, const QString &reason, const QString &printedBy);
    // amount is signed: negative for a pay out.
    static QStringList PayLines(const QStringList &titleBlock, const QString &reason, const Money &amount,
                                const QString &printedBy);
};
