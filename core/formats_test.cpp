#include "core/formats.h"
#include "core/money.h"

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

TEST(Formats, DateAndTimeTexts)
{
    const QDate date(2024, 3, 5);
    const struct
    {
        QString text;
        const char *expected;
    } cases[] = {{Formats::dateText(date), "2024-03-05"},
                 {Formats::dateText(QDate(999, 12, 31)), "0999-12-31"},
                 {Formats::dateText(QDate()), ""},
                 {Formats::timeText(QTime(15, 4, 9)), "15:04:09"},
                 {Formats::timeText(QTime(0, 0, 0, 999)), "00:00:00"},
                 {Formats::timeText(QTime()), ""},
                 {Formats::dateTimeText(QDateTime(date, QTime(15, 4, 9))), "2024-03-05 15:04:09"},
                 {Formats::dateTimeText(QDateTime(date, QTime(0, 0, 0))), "2024-03-05 00:00:00"}};
    for (const auto &c : cases)
        EXPECT_EQ(c.text, QString::fromLatin1(c.expected));
}

TEST(Formats, LogTimeStampIsTheLocalTimeNow)
{
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QDateTime stamp = QDateTime::fromString(Formats::logTimeStamp(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_GE(stamp, before.addMSecs(-before.time().msec()));
    EXPECT_LE(stamp, QDateTime::currentDateTime());
}

} // namespace

TEST(Formats, ReportNumberForms)
{
    struct Case
    {
        const char *value;
        const char *fixed2;
        const char *thousands;
        const char *shortest;
    };
    const Case cases[] = {
        {"0", "0.00", "0.00", "0"},
        {"2.675", "2.68", "2.68", "2.675"},
        {"-2.675", "-2.68", "-2.68", "-2.675"},
        {"-0.004", "0.00", "0.00", "-0.004"},
        {"999.995", "1000.00", "1,000.00", "999.995"},
        {"1234567.891", "1234567.89", "1,234,567.89", "1234567.891"},
        {"-1234.5", "-1234.50", "-1,234.50", "-1234.5"},
        {"123", "123.00", "123.00", "123"},
        {"17.50", "17.50", "17.50", "17.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const Money value = Money::fromText(QString::fromLatin1(c.value));
        EXPECT_EQ(Formats::fixed2(value), QString::fromLatin1(c.fixed2));
        EXPECT_EQ(Formats::thousands(value), QString::fromLatin1(c.thousands));
        EXPECT_EQ(Formats::shortest(value), QString::fromLatin1(c.shortest));
    }
    // Computed figures: halves away from zero, no "-0.00".
    EXPECT_EQ(Formats::fixed2(12.345), QStringLiteral("12.35"));
    EXPECT_EQ(Formats::fixed2(-12.345), QStringLiteral("-12.35"));
    EXPECT_EQ(Formats::fixed2(100.0 / 3.0), QStringLiteral("33.33"));
    EXPECT_EQ(Formats::fixed2(-0.001), QStringLiteral("0.00"));
}
