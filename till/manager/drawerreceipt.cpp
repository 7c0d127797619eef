/*
 * Builds the drawer receipts as lists of lines. Both methods copy the title block, append their
 * own text and close with the printed-by line between two rows of dashes; writing and printing are
 * left to the caller.
 */
#include "till/manager/drawerreceipt.h"

#include "till/foundation/peripherals/receiptfile.h"


QStringList DrawerReceipt::NoSaleLines(const QStringList &titleBlock, const QString &reason, const QString &printedBy)
{
    QStringList lines = titleBlock;
    lines << QStringLiteral("                    NO SALE RECEIPT") << ReceiptFile::Dashes() << QString()
          << QStringLiteral("REASON: ") + reason << QString() << ReceiptFile::Dashes() << QStringLiteral("PRINTED BY: ") + printedBy
          << ReceiptFile::Dashes();
    return lines;
}

QStringList DrawerReceipt::PayLines(const QStringList &titleBlock, const QString &reason, const Money &amount,
                                    const QString &printedBy)
{
    QStringList lines = titleBlock;
    // The sign stays in the text: -12.5 gives "Amount: -12.50".
    lines << QString() << QStringLiteral("Reason: ") + reason << QStringLiteral("Amount: ") + amount.toText() << QString()
          << ReceiptFile::Dashes() << QStringLiteral("PRINTED BY: ") + printedBy << ReceiptFile::Dashes();
    return lines;
}
