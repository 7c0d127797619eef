#pragma once

#include "core/money.h"

#include <QString>

#include <optional>

// A percentage kept in the reference lists: a VAT rate, a preset discount, a supplier's mark
// up. A rate is shown with two decimals everywhere, so it is read by the one reader of typed
// figures (AmountEntry) and is what it shows: "1.2345" is refused, never kept behind a "1.23".
// Each kind has a sane range from 0 to its highest value, checked before anything is written,
// so an absurd figure typed (or left in an old row) never reaches PARAMETERS, ADDRESSES or a
// product's VAT_RATE.
class RateEntry
{
public:
    static constexpr Money highestVatRate() { return Money::fromUnits(100 * 10000); }
    static constexpr Money highestDiscount() { return Money::fromUnits(100 * 10000); }
    static constexpr Money highestMarkup() { return Money::fromUnits(1000 * 10000); }

    // The rate typed (blanks around allowed), or nothing when it is refused: no number, a
    // minus sign, more than two decimals, or beyond highest.
    static std::optional<Money> rate(const QString &text, Money highest);
    // Why a typed rate is refused, or empty when it is taken, naming what was typed: "The mark
    // up \"1,5\" is not a number.", "The VAT rate \"-5\" is outside the range 0 to 100.", "The
    // VAT rate \"1.2345\" is refused: a rate has at most two decimals." Nothing typed is no
    // number here; a field with its own word for an empty entry checks that first.
    static QString refusal(const QString &what, const QString &text, Money highest);

    // Whether the text is a rate from 0 up to highest, as rate() reads it.
    static bool withinRange(const QString &text, Money highest);
    static bool withinRange(Money rate, Money highest);
    // "The VAT rate \"150\" is outside the range 0 to 100."
    static QString outOfRange(const QString &what, const QString &text, Money highest);
};
