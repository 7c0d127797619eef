#include "office/products/pricemath.h"

#include "core/formats.h"


namespace {

using Wide = __int128;

constexpr qint64 unitsPerOne = 10000;         // Money's ten-thousandths
constexpr qint64 hundredPercent = 100 * unitsPerOne;  // a rate of 100 in Money units

Wide power10(int exponent)
{
    Wide result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

FixedDecimal fixed(Wide numerator, Wide denominator, int decimals)
{
    if (denominator == 0)
        return FixedDecimal{0, decimals};
    return FixedDecimal{qint64(PriceMath::roundedQuotient(numerator * power10(decimals), denominator)), decimals};
}

} // namespace

__int128 PriceMath::roundedQuotient(__int128 numerator, __int128 denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    const Wide magnitude = negative ? -numerator : numerator;
    const Wide quotient = (2 * magnitude + denominator) / (2 * denominator);
    return negative ? -quotient : quotient;
}

QString FixedDecimal::toText() const
{
    const qint64 magnitude = scaled < 0 ? -scaled : scaled;
    const qint64 divisor = qint64(power10(decimals));
    QString text = QString::number(magnitude / divisor);
    if (decimals > 0)
        text += QLatin1Char('.') + QString::number(magnitude % divisor).rightJustified(decimals, QLatin1Char('0'));
    return scaled < 0 ? QLatin1Char('-') + text : text;
}

Money FixedDecimal::toMoney() const
{
    return Money::fromUnits(qint64(Wide(scaled) * unitsPerOne / power10(decimals)));
}

// net = R / (1 + T/100) with R and T in Money units: R * 100% / (100% + T), in units.
FixedDecimal PriceMath::netPrice(Money retail, Money rate)
{
    if (rate.units() <= 0)
        return FixedDecimal{0, 3};
    return fixed(Wide(retail.units()) * hundredPercent, Wide(hundredPercent + rate.units()) * unitsPerOne, 3);
}

// VAT = R * T / (100% + T), in units of Money.
FixedDecimal PriceMath::vatPaid(Money retail, Money rate)
{
    if (rate.units() <= 0)
        return FixedDecimal{0, 3};
    return fixed(Wide(retail.units()) * rate.units(), Wide(hundredPercent + rate.units()) * unitsPerOne, 3);
}

// margin = (net - C) / net * 100 = 100 - C * (100% + T) * 100 / (R * 100%)
//        = (R * 100% * 100 - C * (100% + T) * 100) / (R * 100%)
FixedDecimal PriceMath::margin(Money cost, Money retail, Money rate)
{
    const Wide base = hundredPercent + rate.units();
    if (retail.isZero() || base == 0)
        return FixedDecimal{0, 2};
    const Wide numerator = (Wide(retail.units()) * hundredPercent - Wide(cost.units()) * base) * 100;
    return fixed(numerator, Wide(retail.units()) * hundredPercent, 2);
}

PriceMath::SalesFigures PriceMath::salesFigures(Money cost, Money sales, Money rate)
{
    const Wide base = Wide(hundredPercent + rate.units()) * unitsPerOne;
    SalesFigures figures;
    figures.net = fixed(Wide(sales.units()) * hundredPercent, base, 2).toMoney();
    figures.vat = fixed(Wide(sales.units()) * rate.units(), base, 2).toMoney();
    figures.profit = fixed(Wide(sales.units()) * hundredPercent - Wide(cost.units()) * (hundredPercent + rate.units()), base, 2).toMoney();
    figures.margin = margin(cost, sales, rate);
    return figures;
}

FixedDecimal PriceMath::multiplier(Money retail, Money cost)
{
    if (cost.isZero())
        return FixedDecimal{0, 2};
    return fixed(retail.units(), cost.units(), 2);
}

FixedDecimal PriceMath::calculatorRetail(Money cost, Money multiplier)
{
    return fixed(Wide(cost.units()) * multiplier.units(), Wide(unitsPerOne) * unitsPerOne, 2);
}

QString PriceMath::shortestText(Money value)
{
    return Formats::shortest(value);
}
