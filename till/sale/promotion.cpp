#include "till/sale/promotion.h"

#include "till/sale/productrow.h"

Promotion::State Promotion::stateOf(const ProductRow &product, const QDate &today)
{
    if (!product.promotionFlag)
        return State::None;
    // A promotion whose days cannot be read is left for the back office to put right: the
    // product sells at full price, and its promotion is not thrown away on a guess.
    if (!product.promotionStart.isValid() || !product.promotionEnd.isValid())
        return State::Unreadable;
    const bool covered = product.promotionStart.date() <= today && today <= product.promotionEnd.date();
    return covered ? State::Active : State::NotCurrent;
}

Money Promotion::discountOf(const Money &retail, const Money &percent)
{
    // retail and percent are both in ten-thousandths; their product divided by 100 percent is
    // in units of 10^-10, so 10^6 of them make one ten-thousandth.
    constexpr __int128 scale = 1000000;
    const __int128 product = __int128(retail.units()) * percent.units();
    __int128 quotient = product / scale;
    const __int128 rest = product % scale;
    const __int128 twice = (rest < 0 ? -rest : rest) * 2;
    if (twice > scale || (twice == scale && (quotient % 2) != 0))
        quotient += product < 0 ? -1 : 1;
    return Money::fromUnits(qint64(quotient));
}

QString Promotion::message(const QString &reference, const Money &retail, const Money &percent, const Money &each)
{
    return QStringLiteral("  Product belongs to a Promotion: ") + reference
        + QStringLiteral("  Original Price: ") + retail.toText()
        + QStringLiteral("  Promotion Discount: ") + percent.toText() + QStringLiteral("%")
        + QStringLiteral("  New Price: ") + each.toText();
}
