#include "till/sale/checkout/checkouttext.h"

QString CheckoutText::plain(const Money &value)
{
    QString text = value.toDecimalString();
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return text;
}
