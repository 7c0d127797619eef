#include "core/money.h"

#include <cmath>
#include <limits>

namespace {

constexpr qint64 unitsPerWhole = 10000;
constexpr qint64 maxUnits = std::numeric_limits<qint64>::max();

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// numerator / denominator to the nearest integer, halves to even.
qint64 divideHalfEven(__int128 numerator, __int128 denominator)
{
    if (denominator == 0)
        return 0;
    __int128 quotient = numerator / denominator;
    __int128 remainder = numerator % denominator;
    if (remainder != 0) {
        const __int128 twiceRemainder = 2 * (remainder < 0 ? -remainder : remainder);
        const __int128 absDenominator = denominator < 0 ? -denominator : denominator;
        const bool negative = (numerator < 0) != (denominator < 0);
        if (twiceRemainder > absDenominator
            || (twiceRemainder == absDenominator && quotient % 2 != 0))
            quotient += negative ? -1 : 1;
    }
    return qint64(quotient);
}

// The magnitude of units without overflow, also for the lowest qint64.
quint64 magnitude(qint64 units)
{
    return units < 0 ? quint64(0) - quint64(units) : quint64(units);
}

} // namespace

std::optional<Money> Money::parse(const QString &text)
{
    const QStringView number = QStringView(text).trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (at < number.size() && (number[at] == u'+' || number[at] == u'-')) {
        negative = number[at] == u'-';
        ++at;
    }

    // Whole part, then exactly four decimals; the digits after them only decide the rounding.
    __int128 units = 0;
    int digitCount = 0;
    for (; at < number.size() && isAsciiDigit(number[at]); ++at, ++digitCount) {
        units = units * 10 + (number[at].unicode() - '0');
        if (units > maxUnits)
            return std::nullopt;
    }
    units *= unitsPerWhole;

    int firstDroppedDigit = 0;
    bool moreAfterFirstDropped = false;
    if (at < number.size() && number[at] == u'.') {
        ++at;
        __int128 scale = unitsPerWhole / 10;
        for (int decimal = 1; at < number.size() && isAsciiDigit(number[at]);
             ++at, ++decimal, ++digitCount) {
            const int digit = number[at].unicode() - '0';
            if (decimal <= 4) {
                units += digit * scale;
                scale /= 10;
            } else if (decimal == 5) {
                firstDroppedDigit = digit;
            } else if (digit != 0) {
                moreAfterFirstDropped = true;
            }
        }
    }
    if (at != number.size() || digitCount == 0)
        return std::nullopt;

    const bool roundUp = firstDroppedDigit > 5
        || (firstDroppedDigit == 5 && (moreAfterFirstDropped || units % 2 != 0));
    if (roundUp)
        ++units;
    if (units > maxUnits)
        return std::nullopt;
    return fromUnits(negative ? -qint64(units) : qint64(units));
}

Money Money::fromDouble(double value)
{
    if (std::isnan(value))
        return Money();
    // Eight decimals hold every value a four-decimal column can store, and the decimal form
    // rounds like text does.
    if (const auto money = parse(QString::number(value, 'f', 8)))
        return *money;
    return fromUnits(value < 0 ? -maxUnits : maxUnits);
}

QString Money::toText() const
{
    const quint64 hundredths = (magnitude(m_units) + 50) / 100;
    const QString digits = QStringLiteral("%1.%2")
                               .arg(hundredths / 100)
                               .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    return m_units < 0 && hundredths != 0 ? u'-' + digits : digits;
}

Money Money::roundedToCents() const
{
    const qint64 hundredths = qint64((magnitude(m_units) + 50) / 100);
    return fromUnits(m_units < 0 ? -hundredths * 100 : hundredths * 100);
}

QString Money::toDecimalString() const
{
    const quint64 units = magnitude(m_units);
    const QString digits = QStringLiteral("%1.%2")
                               .arg(units / unitsPerWhole)
                               .arg(units % unitsPerWhole, 4, 10, QLatin1Char('0'));
    return m_units < 0 ? u'-' + digits : digits;
}

Money operator/(Money amount, qint64 divisor)
{
    return Money::fromUnits(divideHalfEven(amount.m_units, divisor));
}

Money operator*(Money amount, Money factor)
{
    return Money::fromUnits(
        divideHalfEven(__int128(amount.m_units) * factor.m_units, unitsPerWhole));
}
