#include "till/endofday/readreceipts.h"

#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

const QString Dashes(56, u'-');
const QStringList Title = {Dashes, "05/03/2024 09:05:07 B3 T2 ", Dashes};

} // namespace

TEST(ReportLayoutTest, PadLineFillsTheLabelTo48ColumnsWithinTheReceiptsWidth)
{
    struct Case
    {
        QString label, value, expected;
    };
    const QString fifty(50, u'D');
    const QString forty(40, u'C');
    const QString department = forty + " - " + QString(40, u'J');  // category - department, 83 characters
    const std::vector<Case> cases = {
        {"TOTALS:", "123.45", "TOTALS:" + QString(41, u' ') + "123.45"},
        {"", "", QString(48, u' ')},
        {"SMITH, ANNA  3", "12.00", "SMITH, ANNA  3" + QString(34, u' ') + "12.00"},
        // A long label gives way to its value, a blank between.
        {fifty, "9.99", fifty.left(47) + " 9.99"},
        {QString(48, u'X'), "1.00", QString(47, u'X') + " 1.00"},
        // A value longer than eight characters moves left to end at the width.
        {"TOTALS:", "-12345.67", "TOTALS:" + QString(40, u' ') + "-12345.67"},
        {"TOTALS:", "-9999999999.99", "TOTALS:" + QString(35, u' ') + "-9999999999.99"},
        // The count after a long name stays whole and apart from the amount; a long category
        // and a long department each keep part of the room, so departments stay apart.
        {department + "  1001", "129129.00", forty.left(19) + " - " + QString(19, u'J') + " 1001 129129.00"},
        {department + "  1", "45.00", forty.left(21) + " - " + QString(21, u'J') + " 1 45.00"},
        {department + "  -99999", "-9999999999.99", forty.left(15) + " - " + QString(16, u'J') + " -99999 -9999999999.99"},
        {department, "", forty.left(26) + " - " + QString(27, u'J')},
        {forty + " - KNITWEAR  2", "10.00", forty.left(34) + " - KNITWEAR 2 10.00"},
        {"WW - " + QString(50, u'J') + "  2", "10.00", "WW - " + QString(40, u'J') + " 2 10.00"},
    };
    for (const Case &c : cases) {
        const QString line = ReportLayout::PadLine(c.label, c.value);
        EXPECT_EQ(line, c.expected) << c.label.toStdString();
        EXPECT_LE(line.size(), 56) << c.label.toStdString();
    }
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
