#pragma once

#include <QByteArray>
#include <QString>

// The old platform's single-byte Windows code page 1252, in which the till's text files (logs,
// receipt files, the print-module hand-off, old settings files) and its devices (printer, pole
// display) take their text: "£" is 0xA3 and "€" is 0x80. One encoder for all of them.
class CodePage1252
{
public:
    // A character the code page lacks becomes "?".
    static QByteArray encode(const QString &text);
    static char encode(QChar character);  // '?' where the code page has no such character
    // Every byte is a character; the five bytes the code page leaves free keep their value.
    static QString decode(const QByteArray &bytes);
    // A file of either age: UTF-8 when it is valid UTF-8 (a byte-order mark dropped), else 1252.
    static QString decodeFile(const QByteArray &bytes);
};
