#pragma once

#include "core/money.h"

#include <QString>

// The text forms of money at the till. The sale grid, the totals panels, the tender keys, the
// receipts and the save all write amounts through these, so each form is spelled once.
class MoneyText
{
public:
    // "0.00": two decimals, halves away from zero.
    static QString amount(const Money &value) { return value.toText(); }
    // "0.000": three decimals, halves away from zero (the discount of a sale line).
    static QString discount(const Money &value);
    // The shortest decimal form, as an entry field or a rate shows it: "10", "12.5", "1.2345", "-2".
    static QString plain(const Money &value);
    // Money read from text; text that is no number counts as 0.
    static Money money(const QString &text) { return Money::fromText(text); }
    // The value rounded as amount() shows it (two decimals, halves away from zero).
    static Money twoDecimals(const Money &value);
    // The value rounded as discount() shows it (three decimals, halves away from zero).
    static Money threeDecimals(const Money &value);
    // Whether the text is a whole number of digits only (what a short entry zero-pads).
    static bool isDigits(const QString &text);
};
