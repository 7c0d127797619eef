#include "office/products/rateentry.h"

#include "core/amountentry.h"
#include "core/formats.h"

bool RateEntry::withinRange(const QString &text, Money highest)
{
    return rate(text, highest).has_value();
}

bool RateEntry::withinRange(Money rate, Money highest)
{
    return !rate.isNegative() && rate <= highest;
}

std::optional<Money> RateEntry::rate(const QString &text, Money highest)
{
    const AmountEntry entry = AmountEntry::read(text, highest);
    return entry.isAmount() ? std::optional<Money>(entry.amount()) : std::nullopt;
}

QString RateEntry::refusal(const QString &what, const QString &text, Money highest)
{
    const AmountEntry entry = AmountEntry::read(text, highest);
    switch (entry.reading()) {
    case AmountEntry::Reading::Amount:
        return QString();
    case AmountEntry::Reading::NoNumber:
    case AmountEntry::Reading::Malformed:
        return QStringLiteral("The %1 \"%2\" is not a number.").arg(what, text);
    case AmountEntry::Reading::TooManyDecimals:
        return QStringLiteral("The %1 \"%2\" is refused: %3.")
            .arg(what, text, AmountEntry::reason(entry.reading(), QStringLiteral("a rate")));
    case AmountEntry::Reading::Negative:
    case AmountEntry::Reading::TooLarge:
        break;
    }
    return outOfRange(what, text, highest);
}

QString RateEntry::outOfRange(const QString &what, const QString &text, Money highest)
{
    return QStringLiteral("The %1 \"%2\" is outside the range 0 to %3.").arg(what, text, Formats::shortest(highest));
}
