#include "office/products/priceentry.h"

#include <QRegularExpression>

PriceEntry::Reading PriceEntry::read(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Reading{Money(), Fault::Empty};
    static const QRegularExpression number(QStringLiteral("^(-?)([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QRegularExpressionMatch match = number.match(trimmed);
    if (!match.hasMatch())
        return Reading{Money(), Fault::NotANumber};
    if (!match.captured(1).isEmpty())
        return Reading{Money(), Fault::Negative};
    // Pence are the last digits a price has: "1.2345" would show 1.23 and keep 1.2345. Zeros
    // after them change nothing ("1.230" is 1.23).
    static const QRegularExpression beyondPence(QStringLiteral("\\.[0-9]{2}[0-9]*[1-9]"));
    if (beyondPence.match(match.captured(2)).hasMatch())
        return Reading{Money(), Fault::TooManyDecimals};
    // Digits beyond Money's range are out of range too, not "no number".
    const std::optional<Money> magnitude = Money::parse(match.captured(2));
    if (!magnitude || *magnitude > largest())
        return Reading{Money(), Fault::TooLarge};
    return Reading{*magnitude, Fault::None};
}

std::optional<Money> PriceEntry::price(const QString &text)
{
    const Reading reading = read(text);
    return reading.ok() ? std::optional<Money>(reading.price) : std::nullopt;
}

QString PriceEntry::storedText(Money price)
{
    if (price.units() % 100 == 0)
        return price.toText();
    QString text = price.toDecimalString();
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

QString PriceEntry::shownAfterLeaving(const QString &text)
{
    if (const std::optional<Money> typed = price(text))
        return typed->toText();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("."))
        return QStringLiteral("0.00");
    return text;
}

QString PriceEntry::reason(Fault fault)
{
    switch (fault) {
    case Fault::None:
        return QString();
    case Fault::Empty:
        return QStringLiteral("no price was entered");
    case Fault::NotANumber:
        return QStringLiteral("it is not a number");
    case Fault::Negative:
        return QStringLiteral("a price cannot be negative");
    case Fault::TooManyDecimals:
        return QStringLiteral("a price has at most two decimals");
    case Fault::TooLarge:
        return QStringLiteral("the largest price is %1").arg(largest().toText());
    }
    return QString();
}

QString PriceEntry::refusal(const QString &text, Fault fault, const QString &plu)
{
    const QString refused = QStringLiteral("'%1' is not a valid price (PLU: %2)").arg(text, plu);
    if (fault == Fault::NotANumber || fault == Fault::None)
        return refused + QLatin1Char('.');
    return refused + QStringLiteral(": ") + reason(fault) + QLatin1Char('.');
}
