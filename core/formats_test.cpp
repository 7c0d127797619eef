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
                 {1, 1, 0, "010100000001"},
                 {12, 34, 0, "123400000001"},
                 {99, 99, 99999998, "999999999999"},
                 {0, 0, 1234567, "000001234568"},
                 // Beyond two digits of branch or till or eight of the line: every digit kept.
                 {123, 4, 9, "1230400000010"},
                 {1, 100, 99999999, "01100100000000"}};
    for (const auto &c : cases)
        EXPECT_EQ(Formats::transactionNumber(c.branch, c.till, c.lineCount), c.expected);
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
