#include "core/nameid.h"

#include <gtest/gtest.h>

namespace {

TEST(NameIdItem, ParseSplitsAtTheFirstEquals)
{
    const struct
    {
        const char *line;
        const char *name;
        const char *value;
    } cases[] = {{"Blue=12", "Blue", "12"}, {"A=B=3", "A", "B=3"}, {"NoEquals", "", ""},
                 {"=5", "", "5"},           {"Name=", "Name", ""}, {"", "", ""},
                 {" Padded = 7 ", " Padded ", " 7 "}};
    for (const auto &c : cases) {
        const NameIdItem item = NameIdItem::parse(c.line);
        EXPECT_EQ(item.name, c.name) << c.line;
        EXPECT_EQ(item.value, c.value) << c.line;
    }
}

TEST(NameIdItem, FormatReadsBackWithTheSameId)
{
    EXPECT_EQ(NameIdItem::format("Blue", "12"), "Blue=12");
    EXPECT_EQ(NameIdItem::format("", "3"), "=3");
    const QString line = NameIdItem::format("2=1 Offer", "7");
    EXPECT_EQ(line, "2-1 Offer=7");
    EXPECT_EQ(NameIdItem::parse(line).value, "7");
}

} // namespace
