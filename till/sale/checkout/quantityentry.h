#pragma once

#include <QString>
#include <optional>

// A line's quantity as the cashier keys it in. Sale lines are saved with whole-number
// quantities, so a quantity with a fraction is refused when it is keyed in rather than being
// stored as something else later.
class QuantityEntry
{
public:
    // The message for an entry that is no whole number.
    static const QString InvalidMessage;  // "Please enter a valid quantity value!"

    // The whole number the entry stands for ("3", "+3", "3.0", " 12 "), written plainly ("3",
    // "12"); nothing when it is no number, has a fraction ("2.5") or lies outside what a
    // quantity column holds.
    static std::optional<QString> WholeNumber(const QString &entry);
    // The cell as a whole-number quantity; nothing as above.
    static std::optional<int> Value(const QString &cell);
};
