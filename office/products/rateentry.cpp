#include "office/products/rateentry.h"

#include "core/formats.h"

#include <QRegularExpression>

bool RateEntry::withinRange(const QString &text, Money highest)
{
    static const QRegularExpression number(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        return false;
    const std::optional<Money> rate = Money::parse(trimmed);
    return rate && withinRange(*rate, highest);
}

bool RateEntry::withinRange(Money rate, Money highest)
{
    return !rate.isNegative() && rate <= highest;
}

QString RateEntry::outOfRange(const QString &what, const QString &text, Money highest)
{
    return QStringLiteral("The %1 \"%2\" is outside the range 0 to %3.").arg(what, text, Formats::shortest(highest));
}
