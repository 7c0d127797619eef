#include "till/sale/checkout/checkouttext.h"

#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

TEST(CheckoutText, PlainDecimalDropsTrailingZeros)
{
    const struct
    {
        const char *amount;
        const char *plain;
    } cases[] = {
        {"12.5", "12.5"}, {"10", "10"}, {"10.00", "10"}, {"-3.25", "-3.25"},
        {"0.0001", "0.0001"}, {"0", "0"}, {"-0.00", "0"}, {"1234.5600", "1234.56"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckoutText::plain(Money::fromText(c.amount)), c.plain) << c.amount;
}

TEST(CheckoutText, GridAmountsKeepTwoDecimalsRoundedAwayFromZero)
{
    EXPECT_EQ(CheckoutText::twoDecimals(Money::fromText("10.005")), Money::fromText("10.01"));
    EXPECT_EQ(CheckoutText::twoDecimals(Money::fromText("-10.005")), Money::fromText("-10.01"));
    EXPECT_EQ(CheckoutText::twoDecimals(Money::fromText("3.3333")), Money::fromText("3.33"));
    EXPECT_EQ(CheckoutText::money("abc"), Money());
}

} // namespace
