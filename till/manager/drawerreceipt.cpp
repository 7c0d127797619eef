#include "till/manager/drawerreceipt.h"

#include "platform/files/codepage1252.h"
#include "till/foundation/peripherals/receiptprinting.h"

#include <QSaveFile>
#include <stdexcept>

namespace {

QString dashes()
{
    return QString(ReceiptPrinting::dashLineLength, u'-');
}

} // namespace

QStringList DrawerReceipt::NoSaleLines(const QStringList &titleBlock, const QString &reason, const QString &printedBy)
{
    QStringList lines = titleBlock;
    lines << QStringLiteral("                    NO SALE RECEIPT") << dashes() << QString()
          << QStringLiteral("REASON: ") + reason << QString() << dashes() << QStringLiteral("PRINTED BY: ") + printedBy
          << dashes();
    return lines;
}

QStringList DrawerReceipt::PayLines(const QStringList &titleBlock, const QString &reason, const Money &amount,
                                    const QString &printedBy)
{
    QStringList lines = titleBlock;
    lines << QString() << QStringLiteral("Reason: ") + reason << QStringLiteral("Amount: ") + amount.toText() << QString()
          << dashes() << QStringLiteral("PRINTED BY: ") + printedBy << dashes();
    return lines;
}

QString DrawerReceipt::FilePath(const QString &folder, const QString &number, const QString &extension)
{
    // The number is the till's own drawer-event ID; it never names a path of its own.
    if (number.isEmpty() || number.contains(u'/') || number.contains(u'\\') || number.contains(QStringLiteral("..")))
        throw std::runtime_error(QStringLiteral("\"%1\" is not a receipt number.").arg(number).toStdString());
    return folder + number + extension;
}

void DrawerReceipt::Save(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += CodePage1252::encode(line) + "\r\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("Cannot write file \"%1\": %2").arg(path, file.errorString()).toStdString());
}
