#include "till/foundation/peripherals/receiptline.h"

#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

using Figure = ReceiptLine::Figure;

TEST(ReceiptLine, FiguresStandInTheirColumnsOrMoveLeftAndTheTextGivesWay)
{
    const QString name40 = QString(40, u'N');
    struct Case
    {
        const char *name;
        QString text;
        QList<Figure> figures;
        QString line;
    } cases[] = {
        {"in their columns", "SHIRT", {{"1", 39}, {"45.00", 49}},
         "SHIRT" + QString(34, u' ') + "1" + QString(9, u' ') + "45.00"},
        {"an amount at the width", "SHIRT", {{"1", 39}, {"12345.67", 48}},
         "SHIRT" + QString(34, u' ') + "1" + QString(8, u' ') + "12345.67"},
        {"a long amount moves left", "SHIRT", {{"1", 39}, {"12899871.00", 49}},
         "SHIRT" + QString(34, u' ') + "1" + QString(5, u' ') + "12899871.00"},
        {"the name is cut, not the figures", name40, {{"1001", 39}, {"-9999999999.99", 49}},
         QString(36, u'N') + " 1001 -9999999999.99"},
        {"no figures: the text cut to the width", name40 + name40, {}, QString(56, u'N')},
        {"an empty figure takes no room", name40, {{"", 39}, {"5.00", 48}}, name40 + QString(8, u' ') + "5.00"},
        {"a text with nothing after", "TENDERED:", {{"", 39}, {"", 48}}, "TENDERED:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString line = ReceiptLine::layout(c.text, c.figures, 56);
        EXPECT_EQ(line, c.line);
        EXPECT_LE(line.size(), 56);
    }
}

TEST(ReceiptLine, FiguresTooWideForTheLineStayWholeAndApart)
{
    const QString line = ReceiptLine::layout("NAME", {{QString(30, u'1'), 10}, {QString(30, u'2'), 20}}, 56);
    EXPECT_EQ(line, QString(30, u'1') + u' ' + QString(30, u'2'));
}

TEST(ReceiptLine, ALongLineIsWrappedNotCut)
{
    EXPECT_EQ(ReceiptLine::wrap("SHORT", 56), QStringList{"SHORT"});
    EXPECT_EQ(ReceiptLine::wrap(QString(56, u'A'), 56), QStringList{QString(56, u'A')});
    EXPECT_EQ(ReceiptLine::wrap(QString(56, u'A') + "BC", 56), (QStringList{QString(56, u'A'), "BC"}));
}

} // namespace
