#pragma once

#include "core/money.h"

#include <QString>

// Text forms of the values held in the sale grid's cells. Every cell is text; amounts are read
// back as money (four decimals), so sums of prices carry no binary rounding errors.
class SaleText
{
public:
    // A cell as a number; text that is no number counts as 0.
    static Money number(const QString &cell);
    // "0.00": two decimals, halves away from zero.
    static QString amount(const Money &value);
    // "0.000": three decimals, halves away from zero (the discount of a product line).
    static QString discount(const Money &value);
    // The shortest decimal form: "10", "12.5", "9.99", "1.2345", "-2".
    static QString shortest(const Money &value);
    // Whether the text is a whole number of digits only (what a short entry zero-pads).
    static bool isDigits(const QString &text);
};
