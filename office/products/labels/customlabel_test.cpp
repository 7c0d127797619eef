#include "office/products/labels/customlabel.h"

#include <QFile>
#include <QTemporaryDir>

#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Labels::TFCustomLabel;

// A printable sheet: A4 portrait, 3 by 8 labels of 70 by 37 mm, margins 0 and 0.5 mm spare.
const char *const Sheet = "[PageMargin]\nTop=0\nBottom=0\nLeft=0\nRight=0\n"
                          "[PageColumns]\nColCount=3\nColSpacing=0\n"
                          "[Label]\nHeight=37\nWidth=70\n";

class LayoutFile : public ::testing::Test {
protected:
    TFCustomLabel load(const QByteArray &content)
    {
        const QString path = dir.filePath(QStringLiteral("test.LBL"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        TFCustomLabel layout;
        EXPECT_EQ(layout.LoadFromFile(path), 0);
        return layout;
    }
    QTemporaryDir dir;
};

TEST_F(LayoutFile, AnEmptyFileGivesTheDefaults)
{
    const TFCustomLabel layout = load(QByteArray());
    EXPECT_EQ(layout.PaperSize, QStringLiteral("A4"));
    EXPECT_TRUE(layout.IsPortrait());
    EXPECT_FALSE(layout.IsCustomPaper());
    EXPECT_EQ(layout.Columns(), 3);
    EXPECT_EQ(layout.ColSpacing, 0.0f);
    EXPECT_EQ(layout.MarginTop + layout.MarginBottom + layout.MarginLeft + layout.MarginRight, 0.0f);
    EXPECT_EQ(layout.Height, 0.0f);
    EXPECT_EQ(layout.Width, 0.0f);
    for (const Labels::LabelBox &box : layout.Fields)
        EXPECT_EQ(box.Width + box.Height, 0.0f);
    EXPECT_EQ(layout.BCode.Width, 0.0f);
    EXPECT_FALSE(layout.ShowsDigits());
    EXPECT_EQ(layout.CodeType, 1);
    EXPECT_TRUE(layout.IsExtended());
    EXPECT_EQ(layout.AngleDegrees(), 0);
    EXPECT_EQ(layout.ItemImage.Width, 0.0f);
    EXPECT_EQ(layout.OrientedPaperMm(), QSizeF(210, 297));
    // Labels of no size cannot print.
    EXPECT_EQ(layout.PrintFault(), QStringLiteral("the label width is not above 0"));
}

struct ReadCase {
    const char *name;
    const char *content;
    std::function<void(const TFCustomLabel &)> check;
};

TEST_F(LayoutFile, ReadingRules)
{
    const ReadCase cases[] = {
        {"orientation not all capitals is landscape", "[Page]\nOrientation=Portrait\n",
         [](const TFCustomLabel &l) {
             EXPECT_FALSE(l.IsPortrait());
             EXPECT_EQ(l.OrientedPaperMm(), QSizeF(297, 210));
         }},
        {"custom with a small c is A4", "[Page]\nPaperSize=custom\nPaperWidth=100\nPaperHeight=50\n",
         [](const TFCustomLabel &l) {
             EXPECT_FALSE(l.IsCustomPaper());
             EXPECT_EQ(l.OrientedPaperMm(), QSizeF(210, 297));
         }},
        {"Custom takes the paper's width and height", "[Page]\nPaperSize=Custom\nPaperWidth=100\nPaperHeight=150\n",
         [](const TFCustomLabel &l) {
             EXPECT_TRUE(l.IsCustomPaper());
             EXPECT_EQ(l.OrientedPaperMm(), QSizeF(100, 150));
         }},
        {"A3", "[Page]\nPaperSize=A3\n", [](const TFCustomLabel &l) { EXPECT_EQ(l.OrientedPaperMm(), QSizeF(297, 420)); }},
        {"an unknown paper is A4", "[Page]\nPaperSize=Letter\n",
         [](const TFCustomLabel &l) { EXPECT_EQ(l.OrientedPaperMm(), QSizeF(210, 297)); }},
        {"column count loses its fraction", "[PageColumns]\nColCount=4.7\n", [](const TFCustomLabel &l) { EXPECT_EQ(l.Columns(), 4); }},
        {"font size loses its fraction", "[Field1]\nFontSize=8.5\n",
         [](const TFCustomLabel &l) { EXPECT_EQ(l.FontPoints(l.Fields[0]), 8); }},
        {"a comma is a decimal point", "[Label]\nWidth=63,5\nHeight=38,1\n[Field2]\nLeft=2,25\n",
         [](const TFCustomLabel &l) {
             EXPECT_FLOAT_EQ(l.Width, 63.5f);
             EXPECT_FLOAT_EQ(l.Height, 38.1f);
             EXPECT_FLOAT_EQ(l.Fields[1].Left, 2.25f);
         }},
        {"a number that does not convert keeps the default", "[PageColumns]\nColCount=three\n[Label]\nWidth=12mm\n",
         [](const TFCustomLabel &l) {
             EXPECT_EQ(l.Columns(), 3);
             EXPECT_EQ(l.Width, 0.0f);
         }},
        {"sections and keys ignore case, unknown keys are ignored",
         "[label]\nWIDTH=50\nheight=30\nColour=red\n[Designer]\nGrid=1\n[FIELDBCODE]\nshowlabel=YES\n",
         [](const TFCustomLabel &l) {
             EXPECT_EQ(l.Width, 50.0f);
             EXPECT_EQ(l.Height, 30.0f);
             EXPECT_TRUE(l.ShowsDigits());
         }},
        {"angle 90", "[FieldBCode]\nAngle=90\n", [](const TFCustomLabel &l) { EXPECT_EQ(l.AngleDegrees(), 90); }},
        {"an angle that is not a whole number is 0", "[FieldBCode]\nAngle=45.5\n",
         [](const TFCustomLabel &l) { EXPECT_EQ(l.AngleDegrees(), 0); }},
        {"digits only for exactly YES", "[FieldBCode]\nShowLabel=Yes\n", [](const TFCustomLabel &l) { EXPECT_FALSE(l.ShowsDigits()); }},
        {"CodeExtend NO is the bare PLU", "[FieldBCode]\nCodeExtend=NO\nCodeType=1\n",
         [](const TFCustomLabel &l) { EXPECT_FALSE(l.IsExtended()); }},
        {"every box is read", "[Field6]\nHeight=4\nWidth=30\nLeft=1\nTop=20\nFontSize=9\n[FieldPrice]\nHeight=6\nWidth=20\nLeft=40\nTop=2\nFontSize=14\n"
                              "[FieldSize]\nHeight=5\nWidth=10\nLeft=50\nTop=25\nFontSize=7\n[ItemImage]\nHeight=15\nWidth=12\nLeft=55\nTop=3\n"
                              "[FieldBCode]\nHeight=12\nWidth=35\nLeft=2\nTop=22\n[Label]\nImageFile=back.png\nCurrency=EUR\n",
         [](const TFCustomLabel &l) {
             EXPECT_EQ(l.Fields[5].Top, 20.0f);
             EXPECT_EQ(l.FontPoints(l.Fields[5]), 9);
             EXPECT_EQ(l.Price.Left, 40.0f);
             EXPECT_EQ(l.FontPoints(l.Price), 14);
             EXPECT_EQ(l.Size.Top, 25.0f);
             EXPECT_EQ(l.ItemImage.Width, 12.0f);
             EXPECT_EQ(l.BCode.Width, 35.0f);
             EXPECT_EQ(l.ImageFile, QStringLiteral("back.png"));
             EXPECT_EQ(l.Currency, QStringLiteral("EUR"));
         }},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        c.check(load(c.content));
    }
}

struct RefusalCase {
    const char *name;
    QByteArray content;
    const char *fault;  // the start of the fault named; empty = printable
};

TEST_F(LayoutFile, ALayoutThatCannotPrintIsRefused)
{
    const QByteArray sheet(Sheet);
    const RefusalCase cases[] = {
        {"a printable sheet", sheet, ""},
        {"a row just within the spare", QByteArray("[PageColumns]\nColCount=3\nColSpacing=0.2\n[Label]\nHeight=297.4\nWidth=70\n"), ""},
        {"negative width", QByteArray("[Label]\nHeight=37\nWidth=-70\n"), "the label width is not above 0"},
        {"height 0", QByteArray("[Label]\nHeight=0\nWidth=70\n"), "the label height is not above 0"},
        {"no column", QByteArray("[PageColumns]\nColCount=0.9\n[Label]\nHeight=37\nWidth=70\n"), "it has fewer than one column"},
        {"a row wider than the page", QByteArray("[PageColumns]\nColCount=3\nColSpacing=1\n[Label]\nHeight=37\nWidth=70\n"),
         "a row of labels (212.0 mm) is wider than the printable area (210.0 mm)"},
        {"a row wider than the margins leave", QByteArray("[PageMargin]\nLeft=5\n[PageColumns]\nColCount=3\n[Label]\nHeight=37\nWidth=70\n"),
         "a row of labels (210.0 mm) is wider than the printable area (205.0 mm)"},
        {"a label taller than the page", QByteArray("[PageColumns]\nColCount=1\n[Label]\nHeight=300\nWidth=70\n"),
         "a label (300.0 mm) is taller than the printable area (297.0 mm)"},
        {"a number beyond 2 m", QByteArray(Sheet) + "[Page]\nPaperSize=Custom\nPaperWidth=2500\n",
         "[Page] PaperWidth is not a finite number"},
        {"a number not finite", QByteArray(Sheet) + "[Field1]\nTop=inf\n", "[Field1] Top is not a finite number"},
        {"not a number at all", QByteArray(Sheet) + "[Field1]\nTop=nan\n", "[Field1] Top is not a finite number"},
        {"a file that is not text", QByteArray(Sheet) + QByteArray("\0\x01\x02", 3), "the file is not text"},
        {"a file over 1 MB", QByteArray(Sheet) + QByteArray(1024 * 1024, ' '), "the file is larger than 1 MB"},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TFCustomLabel layout = load(c.content);
        if (*c.fault == 0)
            EXPECT_EQ(layout.PrintFault(), QString());
        else
            EXPECT_TRUE(layout.PrintFault().startsWith(QString::fromUtf8(c.fault))) << layout.PrintFault().toStdString();
    }
}

TEST_F(LayoutFile, AVanishedFileKeepsTheDefaultsAndIsRefused)
{
    TFCustomLabel layout;
    EXPECT_EQ(layout.LoadFromFile(dir.filePath(QStringLiteral("gone.LBL"))), 0);
    EXPECT_EQ(layout.Columns(), 3);
    EXPECT_EQ(layout.PrintFault(), QStringLiteral("the label width is not above 0"));
}

TEST_F(LayoutFile, ReadingAgainStartsFromTheDefaults)
{
    TFCustomLabel layout = load("[PageColumns]\nColCount=5\n[FieldBCode]\nCodeExtend=NO\n");
    EXPECT_EQ(layout.Columns(), 5);
    const QString path = dir.filePath(QStringLiteral("other.LBL"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Label]\nWidth=10\n");
    file.close();
    layout.LoadFromFile(path);
    EXPECT_EQ(layout.Columns(), 3);
    EXPECT_TRUE(layout.IsExtended());
    EXPECT_EQ(layout.Width, 10.0f);
}

} // namespace
