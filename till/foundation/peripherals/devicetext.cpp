#include "till/foundation/peripherals/devicetext.h"

#include "core/controlcharacters.h"
#include "platform/files/codepage1252.h"

QByteArray DeviceText(const QString &text, int columns)
{
    return CodePage1252::encode(ControlCharacters::removed(text).left(columns));
}
