#include "core/linequantity.h"

#include <gtest/gtest.h>

namespace {

TEST(LineQuantity, IsAWholeNumberFromZeroToTheLimit)
{
    struct Case
    {
        const char *text;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {"", 0},          {"  ", 0},         {"0", 0},           {" 12 ", 12},     {"00007", 7},
        {"99999", 99999}, {"100000", {}},    {"999999999", {}},  {"-3", {}},       {"+3", {}},
        {"1.5", {}},      {"1e3", {}},       {"12A", {}},        {"99999999999999999999", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LineQuantity::parse(QString::fromUtf8(c.text)), c.expected) << c.text;
    EXPECT_EQ(LineQuantity::Max, 99999);
    EXPECT_EQ(QString::number(LineQuantity::Max).size(), LineQuantity::MaxDigits);
}

} // namespace
