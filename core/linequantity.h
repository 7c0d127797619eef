#pragma once

#include <QString>

#include <optional>

// The one limit of a quantity typed for a purchase order line, a booking of goods in or a
// return to a supplier: five digits, so a line's quantities added up over the branches stay far
// inside the databases' INTEGER columns. Each place a quantity is typed takes the text as typed
// and reads it with parse, which refuses anything else; no field filters or cuts it.
namespace LineQuantity {
constexpr qint64 Max = 99999;
constexpr int MaxDigits = 5;

// The text (blanks around it allowed) as a quantity from 0 to Max, empty being 0; nothing when
// it is no such whole number.
std::optional<qint64> parse(const QString &text);
// The refusal of a text parse refuses, quoting it: "The quantity \"6X\" of PLU 0000000100 is
// refused: please enter a whole number from 0 to 99999."
QString refusal(const QString &text, const QString &of);
} // namespace LineQuantity
