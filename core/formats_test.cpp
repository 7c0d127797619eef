#include "core/formats.h"

#include <gtest/gtest.h>

namespace {

TEST(Formats, TransactionNumberIsBranchTillAndNextLine)
{
    const struct
    {
        int branch;
        int till;
        qint64 lineCount;
        const char *expected;
    } cases[] = {{1, 2, 42, "010200000043"},
                 {12, 34, 0, "123400000001"},
                 {99, 99, 99999998, "999999999999"},
                 {0, 0, 1234567, "000001234568"}};
    for (const auto &c : cases) {
        const auto number = Formats::transactionNumber(c.branch, c.till, c.lineCount);
        ASSERT_TRUE(number.has_value()) << c.expected;
        EXPECT_EQ(*number, c.expected);
    }
}

TEST(Formats, TransactionNumberRefusesWhatDoesNotFit)
{
    const struct
    {
        int branch;
        int till;
        qint64 lineCount;
    } cases[] = {{100, 1, 0}, {1, 100, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 99999999}, {1, 1, -1}};
    for (const auto &c : cases)
        EXPECT_FALSE(Formats::transactionNumber(c.branch, c.till, c.lineCount).has_value())
            << c.branch << "/" << c.till << "/" << c.lineCount;
}

TEST(Formats, DateForms)
{
    const QDate date(2024, 3, 5);
    EXPECT_EQ(Formats::sqlDate(date), "2024-03-05");
    EXPECT_EQ(Formats::fileDate(date), "2024-03-05");
    EXPECT_EQ(Formats::logTimeStamp(QDateTime(date, QTime(15, 4, 9))), "2024-03-05 15:04:09");
    EXPECT_EQ(Formats::logTimeStamp(QDateTime(date, QTime(0, 0, 0))), "2024-03-05 00:00:00");
}

} // namespace
