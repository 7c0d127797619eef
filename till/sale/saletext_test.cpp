#include "till/sale/saletext.h"

#include <gtest/gtest.h>

namespace {

TEST(SaleText, AmountsInTheirCellForms)
{
    struct Case
    {
        const char *value;
        const char *amount;
        const char *discount;
        const char *shortest;
    } cases[] = {
        {"10", "10.00", "10.000", "10"},
        {"12.5", "12.50", "12.500", "12.5"},
        {"9.99", "9.99", "9.990", "9.99"},
        {"1.2345", "1.23", "1.235", "1.2345"},
        {"0.9995", "1.00", "1.000", "0.9995"},
        {"-2", "-2.00", "-2.000", "-2"},
        {"-0.0005", "0.00", "-0.001", "-0.0005"},
        {"0", "0.00", "0.000", "0"},
    };
    for (const Case &c : cases) {
        const Money value = SaleText::number(QString::fromUtf8(c.value));
        EXPECT_EQ(SaleText::amount(value), c.amount) << c.value;
        EXPECT_EQ(SaleText::discount(value), c.discount) << c.value;
        EXPECT_EQ(SaleText::shortest(value), c.shortest) << c.value;
    }
}

TEST(SaleText, TextThatIsNoNumberCountsAsZero)
{
    for (const char *text : {"", "ABC", "1.2.3", "."})
        EXPECT_TRUE(SaleText::number(QString::fromUtf8(text)).isZero()) << text;
}

} // namespace
