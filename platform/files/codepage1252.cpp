#include "platform/files/codepage1252.h"

#include <QStringDecoder>

namespace {

// The characters of code page 1252 at 0x80..0x9F (0 where the code page has none).
constexpr char16_t upperControlRange[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char byteFor(char16_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<char>(character);
    for (int index = 0; index < 32; ++index) {
        if (upperControlRange[index] != 0 && upperControlRange[index] == character)
            return static_cast<char>(0x80 + index);
    }
    return '?';
}

} // namespace

QByteArray CodePage1252::encode(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar character : text)
        *out++ = byteFor(character.unicode());
    return bytes;
}

char CodePage1252::encode(QChar character)
{
    return byteFor(character.unicode());
}

QString CodePage1252::decode(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        const char16_t mapped = value >= 0x80 && value <= 0x9F ? upperControlRange[value - 0x80] : 0;
        text.append(QChar(mapped != 0 ? mapped : char16_t(value)));
    }
    return text;
}

QString CodePage1252::decodeFile(const QByteArray &bytes)
{
    const QByteArray data = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(data);
    return utf8.hasError() ? decode(data) : text;
}
