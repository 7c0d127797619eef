#pragma once

#include "core/money.h"

#include <QString>

#include <optional>

// A percentage kept in the reference lists: a VAT rate, a supplier's mark up. Each has a sane
// range from 0 to its highest value, checked before anything is written, so an absurd figure
// typed (or left in an old row) never reaches PARAMETERS, ADDRESSES or a product's VAT_RATE.
class RateEntry
{
public:
    static constexpr Money highestVatRate() { return Money::fromUnits(100 * 10000); }
    static constexpr Money highestMarkup() { return Money::fromUnits(1000 * 10000); }

    // The text as typed (blanks around allowed) as a number, a minus sign kept, so a range
    // check can name a negative figure; nothing when it is no number ("1,5", "1.2.3", ".").
    // Digits beyond what Money holds read as its largest figure (or the smallest, with a minus),
    // so they are out of range rather than no number.
    static std::optional<Money> read(const QString &text);
    // Why a typed rate is refused, or empty when it is taken: "The mark up \"1,5\" is not a
    // number.", "The VAT rate \"-5\" is outside the range 0 to 100."
    static QString refusal(const QString &what, const QString &text, Money highest);

    // Whether the text is a number (digits with at most one decimal point, blanks around
    // allowed) from 0 up to highest.
    static bool withinRange(const QString &text, Money highest);
    static bool withinRange(Money rate, Money highest);
    // "The VAT rate \"150\" is outside the range 0 to 100."
    static QString outOfRange(const QString &what, const QString &text, Money highest);
};
