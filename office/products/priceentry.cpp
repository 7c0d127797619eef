#include "office/products/priceentry.h"

#include "core/amountentry.h"

namespace {

const QString Price = QStringLiteral("a price");

} // namespace

PriceEntry::Reading PriceEntry::read(const QString &text)
{
    const AmountEntry entry = AmountEntry::read(text, largest());
    switch (entry.reading()) {
    case AmountEntry::Reading::Amount:
        return Reading{entry.amount(), Fault::None};
    case AmountEntry::Reading::NoNumber:
        return Reading{Money(), Fault::Empty};
    case AmountEntry::Reading::Malformed:
        return Reading{Money(), Fault::NotANumber};
    case AmountEntry::Reading::Negative:
        return Reading{Money(), Fault::Negative};
    case AmountEntry::Reading::TooManyDecimals:
        return Reading{Money(), Fault::TooManyDecimals};
    case AmountEntry::Reading::TooLarge:
        break;
    }
    return Reading{Money(), Fault::TooLarge};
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
    return AmountEntry::shownAfterLeaving(text, largest());
}

QString PriceEntry::reason(Fault fault)
{
    switch (fault) {
    case Fault::None:
        return QString();
    case Fault::Empty:
        return QStringLiteral("no price was entered");
    case Fault::NotANumber:
        return AmountEntry::reason(AmountEntry::Reading::Malformed, Price);
    case Fault::Negative:
        return AmountEntry::reason(AmountEntry::Reading::Negative, Price);
    case Fault::TooManyDecimals:
        return AmountEntry::reason(AmountEntry::Reading::TooManyDecimals, Price);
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
