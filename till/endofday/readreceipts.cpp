#include "till/endofday/readreceipts.h"

#include "platform/files/codepage1252.h"

#include <QSaveFile>

#include <stdexcept>

namespace {

void addBody(QStringList &lines, const ReportRows &rows)
{
    for (const ReportRow &row : rows)
        lines << ReportLayout::PadLine(row.label, row.value);
}

void addClosing(QStringList &lines, const QStringList &cardLines, const QString &printedBy)
{
    lines << ReportLayout::dashes() << cardLines << ReportLayout::dashes() << QStringLiteral("PRINTED BY: ") + printedBy
          << ReportLayout::dashes();
}

} // namespace

QStringList ReadReceipts::XRead(const QStringList &titleBlock, const QString &caption, const QString &stamp,
                                const ReportRows &rows, const QStringList &cardLines, const QString &printedBy)
{
    QStringList lines = titleBlock;
    lines << QString(23, u' ') + caption + QStringLiteral(" RECEIPT") << ReportLayout::dashes() << QString()
          << QString(14, u' ') + caption + QStringLiteral(" NO: ") + stamp << QString();
    addBody(lines, rows);
    addClosing(lines, cardLines, printedBy);
    return lines;
}

QStringList ReadReceipts::ZRead(const QStringList &titleBlock, const QString &stamp, int zNumber, const ReportRows &rows,
                                const QStringList &cardLines, const QString &printedBy)
{
    QStringList lines = titleBlock;
    lines << QString(21, u' ') + QStringLiteral("Z READ RECEIPT") << ReportLayout::dashes() << QString()
          << stamp + QStringLiteral(" NO: ") + QString::number(zNumber) << QString() << ReportLayout::dashes();
    addBody(lines, rows);
    lines << QString();
    addClosing(lines, cardLines, printedBy);
    return lines;
}

void ReadReceipts::Save(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += CodePage1252::encode(line) + "\r\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("Cannot write file \"%1\": %2").arg(path, file.errorString()).toStdString());
}

QString ReadReceipts::Joined(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}
