#include "till/foundation/peripherals/receiptfile.h"

#include "core/controlcharacters.h"
#include "platform/files/codepage1252.h"
#include "platform/files/replacingwriter.h"
#include "till/foundation/peripherals/devicetext.h"
#include "till/foundation/peripherals/receiptline.h"

#include <stdexcept>

QString ReceiptFile::Dashes()
{
    return QString(LineWidth, u'-');
}

bool ReceiptFile::IsName(const QString &name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.startsWith(u'.');
}

void ReceiptFile::Save(const QString &folder, const QString &name, const QString &extension, const QStringList &lines)
{
    if (!IsName(name))
        throw std::runtime_error(QStringLiteral("\"%1\" is not a receipt name.").arg(name).toStdString());
    QByteArray bytes;
    for (const QString &line : lines) {
        // The printer prints a line's first LineWidth characters only: the rest goes on below.
        // A control character is a printer command, not text: it is left out before the wrap.
        for (const QString &part : ReceiptLine::wrap(ControlCharacters::removed(line), LineWidth))
            bytes += DeviceText(part, LineWidth) + "\r\n";
    }
    const QString path = folder + name + extension;
    // A reader (the printing, the journal) never sees half a receipt.
    QString error;
    if (!ReplacingWriter().write(path, bytes, &error))
        throw std::runtime_error(QStringLiteral("Cannot write file %1").arg(error).toStdString());
}
