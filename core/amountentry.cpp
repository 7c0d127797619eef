#include "core/amountentry.h"

#include <QRegularExpression>

const Money AmountEntry::LargestTillAmount = Money::fromUnits(99999999999900);

AmountEntry AmountEntry::read(const QString &text, const Money &bound)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return AmountEntry(Reading::NoNumber, text, bound);
    // ASCII digits with at most one point and at least one digit, a minus sign allowed in front
    // so that a negative figure is named as one.
    static const QRegularExpression number(QStringLiteral("^(-?)([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QRegularExpressionMatch match = number.match(typed);
    if (!match.hasMatch())
        return AmountEntry(Reading::Malformed, typed, bound);
    if (!match.captured(1).isEmpty())
        return AmountEntry(Reading::Negative, typed, bound);
    // Pence are the last digits shown: "1.2345" would show 1.23 and keep 1.2345.
    static const QRegularExpression beyondPence(QStringLiteral("\\.[0-9]{2}[0-9]*[1-9]"));
    if (beyondPence.match(match.captured(2)).hasMatch())
        return AmountEntry(Reading::TooManyDecimals, typed, bound);
    // Well formed, so only its size can stop Money from holding it.
    const std::optional<Money> amount = Money::parse(match.captured(2));
    if (!amount || *amount > bound)
        return AmountEntry(Reading::TooLarge, typed, bound);
    return AmountEntry(Reading::Amount, typed, bound, *amount);
}

QString AmountEntry::reason(Reading reading, const QString &what)
{
    switch (reading) {
    case Reading::Amount:
    case Reading::NoNumber:
    case Reading::TooLarge:
        break;
    case Reading::Malformed:
        return QStringLiteral("it is not a number");
    case Reading::Negative:
        return QStringLiteral("%1 cannot be negative").arg(what);
    case Reading::TooManyDecimals:
        return QStringLiteral("%1 has at most two decimals").arg(what);
    }
    return QString();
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
    case Reading::Negative:
    case Reading::TooManyDecimals:
        return QStringLiteral("\"%1\" is not an amount: %2.").arg(m_text, reason(m_reading, QStringLiteral("an amount")));
    case Reading::TooLarge:
        return QStringLiteral("The amount %1 is too large: at most %2 can be entered here.")
            .arg(m_text, m_bound.toText());
    }
    return QString();
}

QString AmountEntry::shownAfterLeaving(const QString &text, const Money &bound)
{
    const AmountEntry entry = read(text, bound);
    if (entry.isAmount())
        return entry.amount().toText();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("."))
        return QStringLiteral("0.00");
    return text;
}
