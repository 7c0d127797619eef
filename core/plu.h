#pragma once

#include <QString>

// The product code: ten characters, an eight-character root PLU (the style) and two more
// (colour and size). In-store barcodes are EAN-13 codes made of "99", the PLU and the check
// digit; the till takes the PLU back out of the third to the twelfth character.
class Plu
{
public:
    static constexpr int length = 10;
    static constexpr int rootLength = 8;

    // The first eight characters: the style that a product shares with its colours and sizes.
    static QString rootPlu(const QString &plu);
    // Exactly ten ASCII digits.
    static bool isValidPlu(const QString &plu);

    // The EAN-13 check digit of twelve ASCII digits (weights 1, 3, 1, 3, ... from the left);
    // -1 when the text is not twelve digits.
    static int ean13CheckDigit(const QString &twelveDigits);
    // The twelve digits followed by their check digit; empty when they are not twelve digits.
    static QString makeEan13(const QString &twelveDigits);
    // Thirteen ASCII digits whose last one is the check digit of the others.
    static bool isValidEan13(const QString &code);
    // The PLU inside a 13-character entry (its third to twelfth character); empty for an
    // entry of any other length. The check digit is not tested: the till looks the result up.
    static QString pluFromEan13(const QString &entry);
    // The in-store barcode "99" + PLU + check digit; empty when plu is not ten digits.
    static QString inStoreBarcode(const QString &plu);
};
