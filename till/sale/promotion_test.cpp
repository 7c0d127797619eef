#include "till/sale/promotion.h"

#include "till/sale/productrow.h"

#include <gtest/gtest.h>

namespace {

const QDate Today(2025, 6, 15);

QDateTime at(int dayOffset, const QTime &time = QTime(12, 0))
{
    return QDateTime(Today.addDays(dayOffset), time);
}

TEST(Promotion, CoversStartAndEndDaysWhateverTheTime)
{
    struct Case
    {
        const char *name;
        bool flag;
        QDateTime start;
        QDateTime end;
        Promotion::State state;
    } cases[] = {
        {"not flagged", false, at(-1), at(1), Promotion::State::None},
        {"yesterday to today", true, at(-1), at(0, QTime(0, 0)), Promotion::State::Active},
        {"today only, late start", true, at(0, QTime(23, 59)), at(0, QTime(0, 1)), Promotion::State::Active},
        {"ended yesterday", true, at(-10), at(-1, QTime(23, 59, 59)), Promotion::State::NotCurrent},
        {"starts tomorrow", true, at(1, QTime(0, 0)), at(10), Promotion::State::NotCurrent},
        {"no start", true, QDateTime(), at(10), Promotion::State::Unreadable},
        {"no end", true, at(-1), QDateTime(), Promotion::State::Unreadable},
    };
    for (const Case &c : cases) {
        ProductRow product;
        product.promotionFlag = c.flag;
        product.promotionStart = c.start;
        product.promotionEnd = c.end;
        EXPECT_EQ(Promotion::stateOf(product, Today), c.state) << c.name;
    }
}

TEST(Promotion, DiscountIsPercentOfRetailToTheTenThousandth)
{
    struct Case
    {
        const char *retail;
        const char *percent;
        const char *discount;
    } cases[] = {
        {"25.00", "10", "2.5000"},
        {"9.99", "10", "0.9990"},
        {"19.99", "12.5", "2.4988"},  // 2.49875: half to even
        {"19.97", "12.5", "2.4962"},  // 2.49625: half to even
        {"10.00", "0", "0.0000"},
        {"-4.00", "50", "-2.0000"},
    };
    for (const Case &c : cases) {
        const Money discount = Promotion::discountOf(Money::fromText(QString::fromUtf8(c.retail)),
                                                     Money::fromText(QString::fromUtf8(c.percent)));
        EXPECT_EQ(discount.toDecimalString(), c.discount) << c.retail << " " << c.percent;
    }
}

TEST(Promotion, MessageShowsReferencePricesAndPercent)
{
    EXPECT_EQ(Promotion::message("WINTER10", Money::fromText("25"), Money::fromText("10"), Money::fromText("22.5")),
              "  Product belongs to a Promotion: WINTER10  Original Price: 25.00  Promotion Discount: 10.00%"
              "  New Price: 22.50");
}

} // namespace
