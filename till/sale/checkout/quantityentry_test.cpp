#include "till/sale/checkout/quantityentry.h"

#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

TEST(QuantityEntry, TakesWholeNumbersOnly)
{
    const struct
    {
        const char *entry;
        std::optional<QString> whole;
    } cases[] = {
        {"3", QString("3")},
        {"+3", QString("3")},
        {" 12 ", QString("12")},
        {"3.0", QString("3")},
        {"3.00", QString("3")},
        {"-2", QString("-2")},
        {"0", QString("0")},
        {"2.5", std::nullopt},
        {"0.0001", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"3x", std::nullopt},
        {"2147483648", std::nullopt},
        {"2147483647", QString("2147483647")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QuantityEntry::WholeNumber(c.entry), c.whole) << c.entry;
}

} // namespace
