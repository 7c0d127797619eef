#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

// An amount of money in fixed point: a signed 64-bit count of ten-thousandths (four decimal
// places), so sums of prices never pick up binary floating-point errors.
//
// Rounding rules:
// - parse / fromText: the text is read as an exact decimal number and rounded to the nearest
//   ten-thousandth, halves to even ("0.00005" -> 0, "0.00015" -> 0.0002, "2.675" -> 2.675).
// - fromDouble: the value written with eight decimals is rounded to four places the same way,
//   halves to even; not-a-number gives 0, a value beyond the range the nearest limit.
// - toText: two decimals, halves away from zero (2.675 -> "2.68", -2.675 -> "-2.68",
//   0.005 -> "0.01"), as amounts have always been shown and printed.
// - operator/ (by an integer) and operator* (by a Money factor): nearest ten-thousandth,
//   halves to even.
// Amounts must stay within +-922 337 203 685 477.5807; results beyond that are undefined.
class Money
{
public:
    constexpr Money() = default;

    static constexpr Money fromUnits(qint64 tenThousandths)
    {
        Money money;
        money.m_units = tenThousandths;
        return money;
    }

    // An optional sign, digits and optionally "." and more digits, with blanks around allowed
    // ("12", "-3.5", "+.25", " 7. "); anything else, and numbers beyond the range, give nothing.
    static std::optional<Money> parse(const QString &text);
    // As parse, with text that is no number counting as 0.
    static Money fromText(const QString &text) { return parse(text).value_or(Money()); }
    // For values read from REAL columns.
    static Money fromDouble(double value);

    constexpr qint64 units() const { return m_units; }
    double toDouble() const { return double(m_units) / 10000.0; }
    // "0.00": two decimals, "-" for negatives, no thousands separator; a value that rounds to
    // zero is "0.00" without a sign.
    QString toText() const;
    // The amount toText() shows: rounded to hundredths, halves away from zero.
    Money roundedToCents() const;
    // All four decimals, for NUMERIC(19,4) columns: "123.4500", "-0.0050".
    QString toDecimalString() const;

    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool isNegative() const { return m_units < 0; }
    constexpr Money abs() const { return fromUnits(m_units < 0 ? -m_units : m_units); }

    constexpr Money operator-() const { return fromUnits(-m_units); }
    constexpr Money &operator+=(Money other)
    {
        m_units += other.m_units;
        return *this;
    }
    constexpr Money &operator-=(Money other)
    {
        m_units -= other.m_units;
        return *this;
    }
    friend constexpr Money operator+(Money a, Money b) { return a += b; }
    friend constexpr Money operator-(Money a, Money b) { return a -= b; }

    friend constexpr Money operator*(Money amount, qint64 count)
    {
        return fromUnits(amount.m_units * count);
    }
    friend constexpr Money operator*(qint64 count, Money amount) { return amount * count; }
    // Nearest ten-thousandth, halves to even; dividing by 0 gives 0.
    friend Money operator/(Money amount, qint64 divisor);
    // amount times factor, where factor is read as a plain number (a quantity or a rate):
    // 2.5000 * 1.1000 = 2.7500. Nearest ten-thousandth, halves to even.
    friend Money operator*(Money amount, Money factor);

    constexpr auto operator<=>(const Money &) const = default;
    constexpr bool operator==(const Money &) const = default;

private:
    qint64 m_units = 0;
};
