#include "core/nameid.h"

#include <gtest/gtest.h>

namespace {

TEST(NameIdItem, ParseSplitsAtTheLastEquals)
{
    const struct
    {
        const char *line;
        const char *name;
        const char *value;
    } cases[] = {{"Blue=12", "Blue", "12"}, {"A=B=3", "A=B", "3"}, {"NoEquals", "", ""},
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
    // A name is kept as stored, "=" and all.
    const QString line = NameIdItem::format("SIZE=WRONG", "39");
    EXPECT_EQ(line, "SIZE=WRONG=39");
    EXPECT_EQ(NameIdItem::parse(line).name, "SIZE=WRONG");
    EXPECT_EQ(NameIdItem::parse(line).value, "39");
}

} // namespace
