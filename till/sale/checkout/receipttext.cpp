#include "till/sale/checkout/receipttext.h"

#include "till/foundation/dmdb.h"

#include <QRegularExpression>
#include <exception>

QStringList ReceiptText::MemoLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void ReceiptText::Load(Till::TDMDB &db)
{
    DbQuery query(db.SessionLocal);
    if (!db.RunQuery(QStringLiteral("SELECT HEADER_LINES, FOOTER_LINES FROM RECEIPT ORDER BY ID"), {}, query))
        return;
    try {
        MemoRctHead = query.eof() ? QStringList() : MemoLines(query.text(QStringLiteral("HEADER_LINES")));
        MemoRctFoot = query.eof() ? QStringList() : MemoLines(query.text(QStringLiteral("FOOTER_LINES")));
    } catch (const std::exception &exception) {
        db.LogException(exception);
    }
}
