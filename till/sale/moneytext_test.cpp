#include "till/sale/moneytext.h"

#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

TEST(MoneyText, AmountsInEachOfTheirForms)
{
    struct Case
    {
        const char *value;
        const char *amount;
        const char *discount;
        const char *plain;
    } cases[] = {
        {"10", "10.00", "10.000", "10"},
        {"12.5", "12.50", "12.500", "12.5"},
        {"9.99", "9.99", "9.990", "9.99"},
        {"1.2345", "1.23", "1.235", "1.2345"},
        {"0.9995", "1.00", "1.000", "0.9995"},
        {"-2", "-2.00", "-2.000", "-2"},
        {"-0.0005", "0.00", "-0.001", "-0.0005"},
        {"0", "0.00", "0.000", "0"},
        {"-0.00", "0.00", "0.000", "0"},
        {"0.0001", "0.00", "0.000", "0.0001"},
        {"1234.5600", "1234.56", "1234.560", "1234.56"},
    };
    for (const Case &c : cases) {
        const Money value = MoneyText::money(QString::fromUtf8(c.value));
        EXPECT_EQ(MoneyText::amount(value), c.amount) << c.value;
        EXPECT_EQ(MoneyText::discount(value), c.discount) << c.value;
        EXPECT_EQ(MoneyText::plain(value), c.plain) << c.value;
    }
}

TEST(MoneyText, RoundingKeepsWhatTheTextShows)
{
    struct Case
    {
        const char *value;
        const char *twoDecimals;
        const char *threeDecimals;
    } cases[] = {
        {"10.005", "10.01", "10.005"},   {"-10.005", "-10.01", "-10.005"}, {"3.3333", "3.33", "3.333"},
        {"1.24875", "1.25", "1.249"},    {"-0.0005", "0", "-0.001"},       {"2.675", "2.68", "2.675"},
        {"0.0049", "0", "0.005"},
    };
    for (const Case &c : cases) {
        const Money value = Money::fromText(QString::fromUtf8(c.value));
        EXPECT_EQ(MoneyText::twoDecimals(value), Money::fromText(QString::fromUtf8(c.twoDecimals))) << c.value;
        EXPECT_EQ(MoneyText::threeDecimals(value), Money::fromText(QString::fromUtf8(c.threeDecimals))) << c.value;
        EXPECT_EQ(MoneyText::amount(MoneyText::twoDecimals(value)), MoneyText::amount(value)) << c.value;
    }
}

TEST(MoneyText, TextThatIsNoNumberCountsAsZero)
{
    for (const char *text : {"", "ABC", "1.2.3", ".", "abc"})
        EXPECT_TRUE(MoneyText::money(QString::fromUtf8(text)).isZero()) << text;
}

} // namespace
