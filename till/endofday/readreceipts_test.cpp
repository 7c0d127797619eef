#include "till/endofday/readreceipts.h"

#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

const QString Dashes(56, u'-');
const QStringList Title = {Dashes, "05/03/2024 09:05:07 B3 T2 ", Dashes};

} // namespace

TEST(ReportLayoutTest, PadLineFillsTheLabelTo48Columns)
{
    struct Case
    {
        QString label, value, expected;
    };
    const QString fifty(50, u'D');
    const std::vector<Case> cases = {
        {"TOTALS:", "123.45", "TOTALS:" + QString(41, u' ') + "123.45"},
        {"", "", QString(48, u' ')},
        {fifty, "9.99", fifty + "9.99"},
        {QString(48, u'X'), "1.00", QString(48, u'X') + "1.00"},
        {"TOTALS:", "-12345.67", "TOTALS:" + QString(41, u' ') + "-12345.67"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReportLayout::PadLine(c.label, c.value), c.expected) << c.label.toStdString();
    EXPECT_EQ(ReportLayout::PadLine("TOTALS:", "123.45").size(), 54);
}

TEST(ReportLayoutTest, TheStampHasTwoDigitSeconds)
{
    EXPECT_EQ(ReportLayout::stamp(QDateTime(QDate(2024, 3, 5), QTime(9, 5, 7))), "2024-03-05 09-05-07");
    EXPECT_EQ(ReportLayout::stamp(QDateTime(QDate(2024, 3, 5), QTime(17, 42, 9))), "2024-03-05 17-42-09");
}

TEST(ReadReceiptsTest, XReadReceiptLines)
{
    const ReportRows rows = {{}, {"TOTAL NET SALES:", "90.00"}, {}};
    const QStringList expected = {
        Dashes, "05/03/2024 09:05:07 B3 T2 ", Dashes,
        QString(23, u' ') + "X Read RECEIPT",
        Dashes,
        "",
        QString(14, u' ') + "X Read NO: 2024-03-05 09-05-07",
        "",
        QString(48, u' '),
        "TOTAL NET SALES:" + QString(32, u' ') + "90.00",
        QString(48, u' '),
        Dashes,
        Dashes,
        "PRINTED BY: ANNA",
        Dashes,
    };
    EXPECT_EQ(ReadReceipts::XRead(Title, "X Read", "2024-03-05 09-05-07", rows, {}, "ANNA"), expected);

    // The card terminal's report stands between the two dash lines after the body.
    const QStringList withCard = ReadReceipts::XRead(Title, "X Read", "2024-03-05 09-05-07", rows, {"TERMINAL X"}, "ANNA");
    EXPECT_EQ(withCard.mid(11, 3), (QStringList{Dashes, "TERMINAL X", Dashes}));
}

TEST(ReadReceiptsTest, ZReadReceiptLines)
{
    const ReportRows rows = {{}, {"FINANCIAL REPORT:", ""}};
    const QStringList expected = {
        Dashes, "05/03/2024 09:05:07 B3 T2 ", Dashes,
        QString(21, u' ') + "Z READ RECEIPT",
        Dashes,
        "",
        "2024-03-05 17-42-09 NO: 12",
        "",
        Dashes,
        QString(48, u' '),
        "FINANCIAL REPORT:" + QString(31, u' '),
        "",
        Dashes,
        "TERMINAL Z",
        Dashes,
        "PRINTED BY: ANNA",
        Dashes,
    };
    EXPECT_EQ(ReadReceipts::ZRead(Title, "2024-03-05 17-42-09", 12, rows, {"TERMINAL Z"}, "ANNA"), expected);
}

TEST(ReadReceiptsTest, TheLogKeepsEachLineEndedByCrLf)
{
    EXPECT_EQ(ReadReceipts::Joined({"A", "B"}), "A\r\nB\r\n");
}
