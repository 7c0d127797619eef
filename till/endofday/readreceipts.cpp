#include "till/endofday/readreceipts.h"

#include "till/foundation/peripherals/receiptfile.h"

namespace {

void addBody(QStringList &lines, const ReportRows &rows)
{
    for (const ReportRow &row : rows)
        lines << ReportLayout::PadLine(row.label, row.value);
}

void addClosing(QStringList &lines, const QStringList &cardLines, const QString &printedBy)
{
    lines << ReceiptFile::Dashes() << cardLines << ReceiptFile::Dashes() << QStringLiteral("PRINTED BY: ") + printedBy
          << ReceiptFile::Dashes();
}

} // namespace

QStringList ReadReceipts::XRead(const QStringList &titleBlock, const QString &caption, const QString &stamp,
                                const ReportRows &rows, const QStringList &cardLines, const QString &printedBy)
{
    QStringList lines = titleBlock;
    lines << QString(23, u' ') + caption + QStringLiteral(" RECEIPT") << ReceiptFile::Dashes() << QString()
          << QString(14, u' ') + caption + QStringLiteral(" NO: ") + stamp << QString();
    addBody(lines, rows);
    addClosing(lines, cardLines, printedBy);
    return lines;
}

QStringList ReadReceipts::ZRead(const QStringList &titleBlock, const QString &stamp, int zNumber, const ReportRows &rows,
                                const QStringList &cardLines, const QString &printedBy)
{
    QStringList lines = titleBlock;
    lines << QString(21, u' ') + QStringLiteral("Z READ RECEIPT") << ReceiptFile::Dashes() << QString()
          << stamp + QStringLiteral(" NO: ") + QString::number(zNumber) << QString() << ReceiptFile::Dashes();
    addBody(lines, rows);
    lines << QString();
    addClosing(lines, cardLines, printedBy);
    return lines;
}

QString ReadReceipts::Joined(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}
