#pragma once

#include "core/money.h"

#include <QString>

// The text forms of amounts at the tender keys and on the receipt.
class CheckoutText
{
public:
    // "0.00": two decimals, halves away from zero.
    static QString amount(const Money &value) { return value.toText(); }
    // The amount as a plain decimal number without trailing zeros, as the entry field is filled
    // with it: 12.5, 10, -3.25, 0.0001.
    static QString plain(const Money &value);
    // Money read from text; text that is no number counts as 0.
    static Money money(const QString &text) { return Money::fromText(text); }
    // The amount as a tender-grid cell holds it: rounded to two decimals as "0.00" shows it.
    static Money twoDecimals(const Money &value) { return Money::fromText(value.toText()); }
};
