#pragma once

#include "core/money.h"

#include <QString>

#include <optional>

// The one rule for a price typed anywhere in the back office: the product file's cost and
// retail prices, a branch's own price, the prices manager's cells and amounts. A price is
// digits with at most one decimal point and at most two decimals, blanks around allowed, from 0
// up to 9999999.99 (the largest figure a price field of ten characters shows with its two
// decimals). A minus sign makes it negative, a third decimal makes it more than the pence it
// shows, and a larger figure is out of range: all are refused, as is a lone point or anything
// else that is no number. A price is what it shows: nothing rounds it behind the user's back.
class PriceEntry
{
public:
    enum class Fault { None, Empty, NotANumber, Negative, TooManyDecimals, TooLarge };

    struct Reading
    {
        Money price;
        Fault fault = Fault::None;
        bool ok() const { return fault == Fault::None; }
    };

    // The characters a price field takes.
    static constexpr int FieldLength = 10;
    static constexpr Money largest() { return Money::fromUnits(99999999900); }

    static Reading read(const QString &text);
    // The price, or nothing when the text is refused.
    static std::optional<Money> price(const QString &text);

    // What a price field shows once it is left, the same in every price field: a price with its
    // two decimals, an empty field or a lone point as "0.00", and anything else as it was typed,
    // for the save to refuse.
    static QString shownAfterLeaving(const QString &text);

    // A stored price as every price field shows it: at least two decimals and no digit lost
    // ("23.50", "1.2345"), so a field shows what is stored, not a rounding of it.
    static QString storedText(Money price);

    // Why a text was refused, to follow "is refused: " or stand in a sentence of its own
    // ("a price cannot be negative").
    static QString reason(Fault fault);
    // The refusal of a price that names its product: "'-5' is not a valid price (PLU:
    // 0000000100): a price cannot be negative." A text that is simply no number keeps the
    // shorter "'12,50' is not a valid price (PLU: 0000000100)."
    static QString refusal(const QString &text, Fault fault, const QString &plu);
};
