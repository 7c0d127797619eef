#include "till/sale/checkout/quantityentry.h"

#include "core/money.h"

#include <limits>

const QString QuantityEntry::InvalidMessage = QStringLiteral("Please enter a valid quantity value!");

std::optional<int> QuantityEntry::Value(const QString &cell)
{
    const std::optional<Money> number = Money::parse(cell);
    if (!number)
        return std::nullopt;
    constexpr qint64 unitsPerWhole = 10000;  // Money counts ten-thousandths
    const qint64 units = number->units();
    if (units % unitsPerWhole != 0)
        return std::nullopt;
    const qint64 whole = units / unitsPerWhole;
    if (whole > std::numeric_limits<int>::max() || whole < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(whole);
}

std::optional<QString> QuantityEntry::WholeNumber(const QString &entry)
{
    const std::optional<int> value = Value(entry);
    if (!value)
        return std::nullopt;
    return QString::number(*value);
}
