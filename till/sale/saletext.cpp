/*
 * Converts sale amounts between text and Money at several precisions, and tests text for plain
 * digits; no state is shared.
 */
#include "till/sale/saletext.h"

Money SaleText::number(const QString &cell)
{
    return Money::fromText(cell);
}

QString SaleText::amount(const Money &value)
{
    return value.toText();
}

QString SaleText::discount(const Money &value)
{
    // Division truncates toward zero and the remainder keeps the sign, so halves round away from
    // zero: -12345 units give -1234 rest -5, then "-1.235".
    qint64 thousandths = value.units() / 10;
    const qint64 rest = value.units() % 10;
    if (rest >= 5)
        ++thousandths;
    else if (rest <= -5)
        --thousandths;
    // Taken after rounding, so -4 units print "0.000" without a minus.
    const bool negative = thousandths < 0;
    const qint64 magnitude = negative ? -thousandths : thousandths;
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / 1000)
        .arg(magnitude % 1000, 3, 10, QLatin1Char('0'));
}

QString SaleText::shortest(const Money &value)
{
    QString text = value.toDecimalString();  // four decimals
    // The decimal point stops this loop, so "100.0000" keeps its whole-number zeros.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

bool SaleText::isDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar ch : text) {
        // Unlike QChar::isDigit, this rejects non-ASCII digits.
        if (ch < u'0' || ch > u'9')
            return false;
    }
    return true;
}
