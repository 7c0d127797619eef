#include "core/amountentry.h"

const Money AmountEntry::LargestTillAmount = Money::fromUnits(99999999999900);

namespace {

constexpr int MaxDecimals = 2;

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Digits, at most one point, at most two decimals, at least one digit.
bool wellFormed(QStringView text)
{
    int digits = 0;
    int decimals = -1;  // -1: no point yet
    for (const QChar c : text) {
        if (c == u'.') {
            if (decimals >= 0)
                return false;
            decimals = 0;
        } else if (isAsciiDigit(c)) {
            ++digits;
            if (decimals >= 0 && ++decimals > MaxDecimals)
                return false;
        } else {
            return false;
        }
    }
    return digits > 0;
}

} // namespace

AmountEntry AmountEntry::read(const QString &text, const Money &bound)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return AmountEntry(Reading::NoNumber, text, bound);
    if (!wellFormed(typed))
        return AmountEntry(Reading::Malformed, typed, bound);
    // Well formed, so only its size can stop Money from holding it.
    const std::optional<Money> amount = Money::parse(typed);
    if (!amount || *amount > bound)
        return AmountEntry(Reading::TooLarge, typed, bound);
    return AmountEntry(Reading::Amount, typed, bound, *amount);
}

QString AmountEntry::message(const QString &noNumber) const
{
    switch (m_reading) {
    case Reading::Amount:
        break;
    case Reading::NoNumber:
        return noNumber;
    case Reading::Malformed:
        return QStringLiteral("\"%1\" is not an amount. Please enter digits, with at most two decimals after a point, "
                              "such as 12.50.")
            .arg(m_text);
    case Reading::TooLarge:
        return QStringLiteral("The amount %1 is too large: at most %2 can be entered here.")
            .arg(m_text, m_bound.toText());
    }
    return QString();
}
