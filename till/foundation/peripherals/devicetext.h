#pragma once

#include <QByteArray>
#include <QString>

// The printer and the pole display take single-byte text in the till's Windows code page
// (1252): "£" is 0xA3 and "€" is 0x80. A character the code page lacks is sent as "?".
class DeviceText
{
public:
    static QByteArray encode(const QString &text);
};
