#include "office/products/costdial/pricerule.h"

#include "office/products/pricemath.h"

#include <limits>

namespace PriceRule {

namespace {

using Wide = __int128;

constexpr Wide UnitsPerPenny = 100;         // Money keeps ten-thousandths
constexpr Wide PercentOfUnits = 1000000;    // an amount of A units is A / 1,000,000 of the price

} // namespace

const QStringList &actionNames()
{
    static const QStringList names{QStringLiteral("Overwrite"), QStringLiteral("Add"), QStringLiteral("Subtract"),
                                   QStringLiteral("Add %"), QStringLiteral("Subtract %")};
    return names;
}

Money apply(PriceAction action, Money price, Money amount)
{
    const Wide p = price.units();
    const Wide a = amount.units();
    Wide numerator = a;  // in units, over denominator
    Wide denominator = 1;
    switch (action) {
    case PriceAction::Overwrite:
        break;
    case PriceAction::Add:
        numerator = p + a;
        break;
    case PriceAction::Subtract:
        numerator = p - a;
        break;
    case PriceAction::AddPercent:
        numerator = p * (PercentOfUnits + a);
        denominator = PercentOfUnits;
        break;
    case PriceAction::SubtractPercent:
        numerator = p * (PercentOfUnits - a);
        denominator = PercentOfUnits;
        break;
    }
    Wide pence = PriceMath::roundedQuotient(numerator, denominator * UnitsPerPenny);
    if (pence < 0)
        pence = 0;
    const Wide largest = std::numeric_limits<qint64>::max() / UnitsPerPenny;
    if (pence > largest)
        pence = largest;
    return Money::fromUnits(qint64(pence * UnitsPerPenny));
}

QString storedText(Money price)
{
    return PriceEntry::storedText(price);
}

} // namespace PriceRule
