#pragma once

#include <QString>
#include <QStringList>

namespace Till { class TDMDB; }

// The receipt header and footer lines, edited in the back office and kept in the single row of
// the RECEIPT table; empty until loaded.
struct ReceiptText
{
    QStringList MemoRctHead;
    QStringList MemoRctFoot;

    // Reads them from the till's RECEIPT table; both empty when it has no row. A failed query
    // (reported by the data module) leaves them as they were; an error while reading is logged.
    void Load(Till::TDMDB &db);

    // The lines of a memo text; the line break that ends the last line opens no new line.
    static QStringList MemoLines(const QString &text);
};
