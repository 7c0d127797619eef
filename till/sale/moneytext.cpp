#include "till/sale/moneytext.h"

namespace {

// units rounded to a multiple of step, halves away from zero.
qint64 roundedUnits(qint64 units, qint64 step)
{
    const qint64 whole = units / step;
    const qint64 rest = units % step;
    if (2 * rest >= step)
        return (whole + 1) * step;
    if (2 * rest <= -step)
        return (whole - 1) * step;
    return whole * step;
}

} // namespace

Money MoneyText::twoDecimals(const Money &value)
{
    return Money::fromUnits(roundedUnits(value.units(), 100));
}

Money MoneyText::threeDecimals(const Money &value)
{
    return Money::fromUnits(roundedUnits(value.units(), 10));
}

QString MoneyText::discount(const Money &value)
{
    const qint64 thousandths = threeDecimals(value).units() / 10;
    const bool negative = thousandths < 0;
    const qint64 magnitude = negative ? -thousandths : thousandths;
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 1000)
        .arg(magnitude % 1000, 3, 10, QLatin1Char('0'));
}

QString MoneyText::plain(const Money &value)
{
    QString text = value.toDecimalString();  // always four decimals
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

bool MoneyText::isDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar ch : text) {
        if (ch < u'0' || ch > u'9')
            return false;
    }
    return true;
}
