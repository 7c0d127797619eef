#include "office/products/rateentry.h"

#include "core/formats.h"

#include <QRegularExpression>

#include <limits>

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

std::optional<Money> RateEntry::read(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^-?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QString trimmed = text.trimmed();
    if (!number.match(trimmed).hasMatch())
        return std::nullopt;
    if (const std::optional<Money> rate = Money::parse(trimmed))
        return rate;
    const qint64 largest = std::numeric_limits<qint64>::max();
    return Money::fromUnits(trimmed.startsWith(u'-') ? -largest : largest);
}

QString RateEntry::refusal(const QString &what, const QString &text, Money highest)
{
    const std::optional<Money> rate = read(text);
    if (!rate)
        return QStringLiteral("The %1 \"%2\" is not a number.").arg(what, text);
    if (!withinRange(*rate, highest))
        return outOfRange(what, text, highest);
    return QString();
}

QString RateEntry::outOfRange(const QString &what, const QString &text, Money highest)
{
    return QStringLiteral("The %1 \"%2\" is outside the range 0 to %3.").arg(what, text, Formats::shortest(highest));
}
