#include "office/products/labels/labeltemplate.h"
#include "office/products/labels/testing/labelfixtures.h"

#include "core/plu.h"
#include "platform/barcode/testing/zbar.h"
#include "platform/report/reportstream.h"
#include "platform/report/testing/pdftext.h"
#include "testsupport/qstringprinter.h"
#include "platform/report/testing/pagecheck.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Labels::LabelPrintSettings;
using Labels::TFCustomLabel;
using Labels::TFormTemplate;

constexpr double Tolerance = 0.2;  // millimetres

// An A4 sheet of 3 by 8 labels of 65 by 34.5 mm with odd margins and gaps, every box placed.
const QByteArray Sheet = "[PageMargin]\nTop=10,7\nBottom=0\nLeft=4.65\nRight=0\n"
                         "[Page]\nOrientation=PORTRAIT\nPaperSize=A4\n"
                         "[PageColumns]\nColCount=3\nColSpacing=2.5\n"
                         "[Label]\nHeight=34.5\nWidth=65\nImageFile=back.png\n"
                         "[Field1]\nHeight=4\nWidth=40\nLeft=2\nTop=1.5\nFontSize=8\n"
                         "[Field2]\nHeight=4\nWidth=40\nLeft=2\nTop=5.5\nFontSize=8\n"
                         "[Field3]\nHeight=4\nWidth=40\nLeft=2\nTop=9.5\nFontSize=7\n"
                         "[Field4]\nHeight=4\nWidth=20\nLeft=2\nTop=13.5\nFontSize=7\n"
                         "[Field5]\nHeight=4\nWidth=20\nLeft=22\nTop=13.5\nFontSize=7\n"
                         "[Field6]\nHeight=4\nWidth=20\nLeft=44\nTop=28\nFontSize=7\n"
                         "[FieldPrice]\nHeight=6\nWidth=18\nLeft=45\nTop=2\nFontSize=12\n"
                         "[FieldSize]\nHeight=4\nWidth=10\nLeft=50\nTop=22\nFontSize=6\n"
                         "[ItemImage]\nHeight=12\nWidth=14\nLeft=48\nTop=9\n"
                         "[FieldBCode]\nHeight=14\nWidth=40\nLeft=3\nTop=18\nAngle=0\nShowLabel=YES\nCodeType=1\nCodeExtend=YES\n";
const QRectF Field1(2, 1.5, 40, 4);
const QRectF BarcodeBox(3, 18, 40, 14);
const QRectF PriceBox(45, 2, 18, 6);
const QRectF PictureBox(48, 9, 14, 12);

QPointF sheetLabelCorner(int position)
{
    return QPointF(4.65 + (position % 3) * (65 + 2.5), 10.7 + (position / 3) * 34.5);
}

bool near(const QRectF &a, const QRectF &b)
{
    return std::abs(a.left() - b.left()) <= Tolerance && std::abs(a.top() - b.top()) <= Tolerance
        && std::abs(a.width() - b.width()) <= Tolerance && std::abs(a.height() - b.height()) <= Tolerance;
}

std::string describe(const QRectF &r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height()).toStdString();
}

QList<ReportItem> itemsOf(const ReportPage &page, ReportItem::Kind kind)
{
    QList<ReportItem> items;
    for (const ReportItem &item : page.items) {
        if (item.kind == kind)
            items << item;
    }
    return items;
}

// Each label draws eight texts: the six fields, the price and the size.
constexpr int TextsPerLabel = 8;

class LabelPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        labelsFolder = dir.filePath(QStringLiteral("labels"));
        imagesFolder = dir.filePath(QStringLiteral("images"));
        QDir().mkpath(labelsFolder);
        QDir().mkpath(imagesFolder);
        QImage background(260, 138, QImage::Format_RGB32);
        background.fill(QColor(235, 235, 235));
        ASSERT_TRUE(background.save(QDir(labelsFolder).filePath(QStringLiteral("back.png"))));
        settings.labelsFolder = labelsFolder;
        settings.imagesFolder = imagesFolder;
    }

    TFCustomLabel layoutOf(const QByteArray &content)
    {
        const QString path = QDir(labelsFolder).filePath(QStringLiteral("layout.LBL"));
        EXPECT_TRUE(writeFile(path, content));
        TFCustomLabel layout;
        layout.LoadFromFile(path);
        EXPECT_EQ(layout.PrintFault(), QString());
        return layout;
    }

    ReportDocument print(const QByteArray &content, QList<Labels::LabelRow> rows)
    {
        layout = layoutOf(content);
        source = std::make_unique<ListLabelSource>(std::move(rows));
        form = std::make_unique<TFormTemplate>(layout, settings, *source);
        return form->layout();
    }

    // Scans every page of the PDF at 300 dots per inch: the codes found, sorted.
    QStringList scanPdf(const QString &pdf)
    {
        const QString prefix = dir.filePath(QStringLiteral("scan"));
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf, prefix});
        QStringList codes;
        const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("scan*.png")}, QDir::Files, QDir::Name);
        for (const QString &page : pages) {
            codes << scannedBarcodes(dir.filePath(page));
            QFile::remove(dir.filePath(page));
        }
        codes.sort();
        return codes;
    }

    QTemporaryDir dir;
    QString labelsFolder;
    QString imagesFolder;
    LabelPrintSettings settings;
    TFCustomLabel layout;
    std::unique_ptr<ListLabelSource> source;
    std::unique_ptr<TFormTemplate> form;
};

TEST_F(LabelPrint, BlankStartPositionsThenTheLabelsInOrder)
{
    // Two queue rows of 2 and 1 tickets, start label 3.
    settings.startLabel = 3;
    const ReportDocument document =
        print(Sheet, {labelOf(QStringLiteral("0000100001")), labelOf(QStringLiteral("0000100001")), labelOf(QStringLiteral("0000200001"))});
    ASSERT_EQ(document.pageCount(), 1);
    const QList<ReportItem> texts = itemsOf(document.page(0), ReportItem::Kind::Text);
    ASSERT_EQ(texts.size(), 6 * TextsPerLabel);
    const QStringList firstFields{QString(), QString(), QString(), QStringLiteral("F1 0000100001"), QStringLiteral("F1 0000100001"),
                                  QStringLiteral("F1 0000200001")};
    for (int position = 0; position < 6; ++position) {
        EXPECT_EQ(texts.at(position * TextsPerLabel).text, firstFields.at(position)) << position;
        for (int slot = 1; slot < TextsPerLabel && position < 3; ++slot)
            EXPECT_EQ(texts.at(position * TextsPerLabel + slot).text, QString()) << position;
    }
    const QList<ReportItem> barcodes = itemsOf(document.page(0), ReportItem::Kind::Barcode);
    ASSERT_EQ(barcodes.size(), 3);  // blank positions have none
    EXPECT_EQ(barcodes.at(0).text, Plu::inStoreBarcode(QStringLiteral("0000100001")));
    EXPECT_EQ(barcodes.at(2).text, Plu::inStoreBarcode(QStringLiteral("0000200001")));
    // The background stays on every position, blank ones too.
    EXPECT_EQ(itemsOf(document.page(0), ReportItem::Kind::Image).size(), 6);
}

TEST_F(LabelPrint, BoxesStandWhereTheLayoutPutsThem)
{
    // 30 labels from start position 4: positions 4 .. 23 on the first sheet, 0 .. 9 on the second.
    settings.startLabel = 4;
    settings.showPrice = true;
    settings.picturesOn = true;
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    ASSERT_TRUE(picture.save(QDir(imagesFolder).filePath(QStringLiteral("00001000.jpg"))));
    const ReportDocument document = print(Sheet, numberedLabels(30, 1, QStringLiteral("£12.50")));
    ASSERT_EQ(document.pageCount(), 2);
    EXPECT_EQ(document.paperSizeMm(), QSizeF(210, 297));

    int label = 0;
    for (int page = 0; page < 2; ++page) {
        const QList<ReportItem> texts = itemsOf(document.page(page), ReportItem::Kind::Text);
        const QList<ReportItem> barcodes = itemsOf(document.page(page), ReportItem::Kind::Barcode);
        const QList<ReportItem> images = itemsOf(document.page(page), ReportItem::Kind::Image);
        const int first = page == 0 ? 4 : 0;
        const int positions = page == 0 ? 24 : 10;
        ASSERT_EQ(texts.size(), positions * TextsPerLabel) << page;
        ASSERT_EQ(barcodes.size(), positions - first) << page;
        for (int position = 0; position < positions; ++position) {
            const QPointF corner = sheetLabelCorner(position);
            const ReportItem &field1 = texts.at(position * TextsPerLabel);
            EXPECT_TRUE(near(field1.rect, Field1.translated(corner))) << page << "/" << position << describe(field1.rect);
            const ReportItem &price = texts.at(position * TextsPerLabel + 6);
            EXPECT_TRUE(near(price.rect, PriceBox.translated(corner))) << describe(price.rect);
            if (position < first)
                continue;
            ++label;
            const QString plu = QStringLiteral("00001%1").arg(label, 5, 10, QLatin1Char('0'));
            EXPECT_EQ(field1.text, QStringLiteral("F1 ") + plu);
            EXPECT_EQ(price.text, QStringLiteral("£12.50"));
            const ReportItem &barcode = barcodes.at(position - first);
            EXPECT_EQ(barcode.text, Plu::inStoreBarcode(plu));
            EXPECT_TRUE(near(barcode.rect, BarcodeBox.translated(corner))) << describe(barcode.rect);
        }
        // Background on every position, the product picture on every printed label.
        int backgrounds = 0;
        int pictures = 0;
        for (const ReportItem &image : images) {
            const QPointF offset = image.rect.topLeft();
            if (image.rect.size() == QSizeF(65, 34.5)) {
                EXPECT_TRUE(near(image.rect, QRectF(sheetLabelCorner(backgrounds), QSizeF(65, 34.5)))) << describe(image.rect);
                ++backgrounds;
            } else {
                EXPECT_TRUE(near(image.rect, PictureBox.translated(sheetLabelCorner(first + pictures)))) << describe(image.rect);
                Q_UNUSED(offset);
                ++pictures;
            }
        }
        EXPECT_EQ(backgrounds, positions);
        EXPECT_EQ(pictures, positions - first);
    }
    EXPECT_EQ(label, 30);
}

TEST_F(LabelPrint, ThePdfPutsTheFieldTextsWhereTheLayoutDoes)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    // 26 labels from position 1: 23 on the first sheet, 3 on the second.
    settings.startLabel = 1;
    print(Sheet, numberedLabels(26));
    const QString pdf = dir.filePath(QStringLiteral("positions.pdf"));
    ASSERT_TRUE(writeCheckedPdf(form->QuickRepTicket(), pdf));
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    // Each page's "F1" words, the first field of every printed label (pdftotext orders words by
    // reading order, so they are matched to the positions as a set).
    const QStringList pages = html.split(QStringLiteral("<page "));
    ASSERT_EQ(pages.size(), 3);  // what stands before the first page, then two pages
    static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>F1</word>"));
    constexpr double MmPerPoint = 25.4 / 72;
    for (int page = 1; page <= 2; ++page) {
        QList<QPointF> expected;
        for (int position = page == 1 ? 1 : 0; position < (page == 1 ? 24 : 3); ++position)
            expected << sheetLabelCorner(position) + Field1.topLeft();
        for (auto match = word.globalMatch(pages[page]); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            const QPointF at(found.captured(1).toDouble() * MmPerPoint, found.captured(2).toDouble() * MmPerPoint);
            const auto hit = std::find_if(expected.begin(), expected.end(), [&](const QPointF &p) {
                return std::abs(p.x() - at.x()) <= Tolerance && std::abs(p.y() - at.y()) <= Tolerance;
            });
            EXPECT_NE(hit, expected.end()) << page << ": " << at.x() << ", " << at.y();
            if (hit != expected.end())
                expected.erase(hit);
        }
        EXPECT_TRUE(expected.isEmpty()) << page << ": " << expected.size() << " positions without their text";
    }
}

TEST_F(LabelPrint, WithoutShowPriceThePriceBoxIsEmptyAndNotPlaced)
{
    const ReportDocument document = print(Sheet, numberedLabels(2, 1, QStringLiteral("£9.99")));
    const QList<ReportItem> texts = itemsOf(document.page(0), ReportItem::Kind::Text);
    for (int position = 0; position < 2; ++position) {
        const ReportItem &price = texts.at(position * TextsPerLabel + 6);
        EXPECT_EQ(price.text, QString());
        EXPECT_FALSE(near(price.rect, PriceBox.translated(sheetLabelCorner(position))));
    }
}

TEST_F(LabelPrint, NoProductPictureUnlessPicturesAreOnTheFileIsThereAndTheBoxHasAWidth)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    ASSERT_TRUE(picture.save(QDir(imagesFolder).filePath(QStringLiteral("00001000.jpg"))));
    const QByteArray noBackground = QByteArray(Sheet).replace("ImageFile=back.png", "ImageFile=");
    const QByteArray noWidth = QByteArray(noBackground).replace("[ItemImage]\nHeight=12\nWidth=14", "[ItemImage]\nHeight=12\nWidth=0");
    struct Case {
        const char *name;
        bool picturesOn;
        QString plu;
        QByteArray layout;
        int pictures;
    };
    const Case cases[] = {
        {"pictures on, file there", true, QStringLiteral("0000100001"), noBackground, 1},
        {"pictures off", false, QStringLiteral("0000100001"), noBackground, 0},
        {"no file for the style", true, QStringLiteral("0000200001"), noBackground, 0},
        {"picture box of width 0", true, QStringLiteral("0000100001"), noWidth, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settings.picturesOn = c.picturesOn;
        const ReportDocument document = print(c.layout, {labelOf(c.plu)});
        EXPECT_EQ(itemsOf(document.page(0), ReportItem::Kind::Image).size(), c.pictures);
    }
}

TEST_F(LabelPrint, ABackgroundNamedWithAPathOrMissingIsLeftOut)
{
    QDir().mkpath(QDir(labelsFolder).filePath(QStringLiteral("sub")));
    QFile::copy(QDir(labelsFolder).filePath(QStringLiteral("back.png")), QDir(labelsFolder).filePath(QStringLiteral("sub/back.png")));
    QFile::copy(QDir(labelsFolder).filePath(QStringLiteral("back.png")), dir.filePath(QStringLiteral("outside.png")));
    for (const char *name : {"sub/back.png", "sub\\back.png", "../outside.png", "gone.png", "layout.LBL"}) {
        SCOPED_TRACE(name);
        const ReportDocument document = print(QByteArray(Sheet).replace("back.png", name), {labelOf(QStringLiteral("0000100001"))});
        EXPECT_TRUE(itemsOf(document.page(0), ReportItem::Kind::Image).isEmpty());
    }
    // The file name is matched ignoring case, as on the shop's old file system.
    const ReportDocument document = print(QByteArray(Sheet).replace("back.png", "BACK.PNG"), {labelOf(QStringLiteral("0000100001"))});
    EXPECT_EQ(itemsOf(document.page(0), ReportItem::Kind::Image).size(), 1);
}

TEST_F(LabelPrint, BarcodeTexts)
{
    EXPECT_EQ(TFormTemplate::barcodeText(QStringLiteral("0001234501"), true), QStringLiteral("990001234501"));
    EXPECT_EQ(TFormTemplate::barcodeText(QStringLiteral("0001234501"), false), QStringLiteral("000001234501"));
    EXPECT_EQ(TFormTemplate::barcodeText(QStringLiteral("12345"), false), QStringLiteral("000000012345"));

    // CodeExtend NO: the bare PLU, padded to twelve digits, with its computed check digit.
    const ReportDocument bare = print(QByteArray(Sheet).replace("CodeExtend=YES", "CodeExtend=NO"), {labelOf(QStringLiteral("0001234501"))});
    const QList<ReportItem> codes = itemsOf(bare.page(0), ReportItem::Kind::Barcode);
    ASSERT_EQ(codes.size(), 1);
    EXPECT_EQ(codes.first().text, Plu::makeEan13(QStringLiteral("000001234501")));
}

TEST_F(LabelPrint, APluThatMakesNoBarcodePrintsWithoutOneAndIsNamed)
{
    const ReportDocument document = print(Sheet, {labelOf(QStringLiteral("00001ABC01")), labelOf(QStringLiteral("0000100001")),
                                                  labelOf(QStringLiteral("00001ABC01")), labelOf(QStringLiteral("000010000123"))});
    EXPECT_EQ(itemsOf(document.page(0), ReportItem::Kind::Barcode).size(), 1);
    EXPECT_EQ(itemsOf(document.page(0), ReportItem::Kind::Text).size(), 4 * TextsPerLabel);
    EXPECT_EQ(form->refusedPlus(), (QStringList{QStringLiteral("00001ABC01"), QStringLiteral("000010000123")}));
    EXPECT_EQ(form->refusedCount(), 2);
}

TEST_F(LabelPrint, ACustomRollHasItsOwnPaperSize)
{
    const QByteArray roll = "[Page]\nPaperSize=Custom\nPaperWidth=60\nPaperHeight=40\n[PageColumns]\nColCount=1\n"
                            "[Label]\nWidth=58\nHeight=38\n[PageMargin]\nTop=1\nLeft=1\n"
                            "[FieldBCode]\nWidth=50\nHeight=20\nLeft=4\nTop=15\n";
    const ReportDocument document = print(roll, numberedLabels(3));
    EXPECT_EQ(document.pageCount(), 3);
    EXPECT_EQ(document.paperSizeMm(), QSizeF(60, 40));
    for (int page = 0; page < 3; ++page) {
        const QList<ReportItem> codes = itemsOf(document.page(page), ReportItem::Kind::Barcode);
        ASSERT_EQ(codes.size(), 1);
        EXPECT_TRUE(near(codes.first().rect, QRectF(5, 16, 50, 20))) << describe(codes.first().rect);
    }
}

TEST_F(LabelPrint, PrintingAgainPrintsTheSameLabels)
{
    settings.startLabel = 2;
    const ReportDocument first = print(Sheet, numberedLabels(5, 2));
    const ReportDocument second = form->layout();
    EXPECT_EQ(source->rewinds, 2);
    ASSERT_EQ(first.pageCount(), second.pageCount());
    EXPECT_EQ(first.page(0).texts(), second.page(0).texts());
}

TEST_F(LabelPrint, FieldTextWrapsAndIsCutOffAtItsBox)
{
    Labels::LabelRow row = labelOf(QStringLiteral("0000100001"));
    row.fields[0] = QStringLiteral("A LONG DESCRIPTION THAT CANNOT FIT ON ONE LINE OF THE BOX AT ALL");
    const ReportDocument document = print(Sheet, {row});
    const ReportItem field = itemsOf(document.page(0), ReportItem::Kind::Text).first();
    EXPECT_TRUE(field.wordWrap);
    EXPECT_TRUE(field.clipped);
    EXPECT_TRUE(near(field.rect, Field1.translated(sheetLabelCorner(0))));
    EXPECT_EQ(field.font.family(), QStringLiteral("Arial Narrow"));
    // Only the lines that fit the box whole print: never the top half of the next one.
    EXPECT_FALSE(field.text.contains(QLatin1Char('\n'))) << field.text.toStdString();
    EXPECT_TRUE(row.fields[0].startsWith(field.text)) << field.text.toStdString();
    EXPECT_LT(field.text.size(), row.fields[0].size());
}

TEST_F(LabelPrint, TheSampleSheetShowsWrappedTextsInWholeLines)
{
    const QDir samples(QStringLiteral(LABEL_SAMPLES));
    QFile file(samples.filePath(QStringLiteral("A4-3x8.LBL")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Labels::LabelRow row = labelOf(QStringLiteral("0000100001"));
    for (QString &field : row.fields)
        field = QStringLiteral("HALF A WRAPPED DESCRIPTION MUST NEVER SHOW ABOVE THE BARCODE");
    const ReportDocument document = print(file.readAll(), {row});
    expectCleanPages(document);
    int fields = 0;
    for (const ReportItem &item : itemsOf(document.page(0), ReportItem::Kind::Text)) {
        if (item.text.isEmpty() || !item.clipped)
            continue;
        ++fields;
        ReportItem whole = item;
        whole.clipped = false;
        EXPECT_LE(ReportPageCheck::drawnRect(whole).bottom(), item.rect.bottom() + 0.01) << item.text.toStdString();
    }
    EXPECT_GE(fields, 6);
}

TEST_F(LabelPrint, PrintedCodesScanAsEachPlusBarcodeAtEveryAngle)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "zbar-tools or poppler-utils missing";
    // Two labels across an A4 page, the barcode box turned with the code.
    const QByteArray across = "[PageColumns]\nColCount=2\nColSpacing=10\n[PageMargin]\nTop=10\nLeft=10\n"
                              "[Label]\nWidth=90\nHeight=65\n[Field1]\nWidth=80\nHeight=5\nLeft=2\nTop=1\nFontSize=8\n"
                              "[FieldBCode]\nShowLabel=YES\nCodeExtend=%2\nAngle=%1\n";
    const QList<Labels::LabelRow> rows = numberedLabels(6);
    for (const int angle : {0, 90, 180, 270}) {
        for (const bool extended : {true, false}) {
            SCOPED_TRACE(angle);
            SCOPED_TRACE(extended);
            const bool upright = angle % 180 != 0;
            QByteArray content = QString::fromLatin1(across).arg(angle).arg(extended ? "YES" : "NO").toLatin1();
            content += upright ? "Width=25\nHeight=55\nLeft=30\nTop=8\n" : "Width=60\nHeight=30\nLeft=10\nTop=15\n";
            print(content, rows);
            const QString pdf = dir.filePath(QStringLiteral("codes.pdf"));
            ASSERT_TRUE(writeCheckedPdf(form->QuickRepTicket(), pdf));
            QStringList expected;
            for (const Labels::LabelRow &row : rows)
                expected << Plu::makeEan13(TFormTemplate::barcodeText(row.plu, extended));
            expected.sort();
            if (extended) {
                QStringList inStore;
                for (const Labels::LabelRow &row : rows)
                    inStore << Plu::inStoreBarcode(row.plu);
                inStore.sort();
                EXPECT_EQ(expected, inStore);
            }
            EXPECT_EQ(scanPdf(pdf), expected);
        }
    }
}

TEST_F(LabelPrint, ASharedBackgroundIsEmbeddedOnce)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
        GTEST_SKIP() << "poppler-utils missing";
    print(Sheet, numberedLabels(60));
    const QString pdf = dir.filePath(QStringLiteral("background.pdf"));
    ASSERT_TRUE(writeCheckedPdf(form->QuickRepTicket(), pdf));
    QProcess list;
    list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_TRUE(list.waitForFinished(60000));
    const QStringList lines = QString::fromLatin1(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two header lines, then one line per image drawn; every one names the same object.
    ASSERT_GT(lines.size(), 2);
    QSet<QString> objects;
    for (const QString &line : lines.mid(2))
        objects.insert(line.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(10));
    EXPECT_EQ(objects.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
}

TEST_F(LabelPrint, TheSampleLayoutsPrintAndTheirCodesScan)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "zbar-tools or poppler-utils missing";
    const QDir samples(QStringLiteral(LABEL_SAMPLES));
    QFile::copy(samples.filePath(QStringLiteral("A4-3x8.png")), QDir(labelsFolder).filePath(QStringLiteral("A4-3x8.png")));
    settings.showPrice = true;
    for (const QString &name : {QStringLiteral("A4-3x8.LBL"), QStringLiteral("ROLL-58x40.LBL")}) {
        SCOPED_TRACE(name.toStdString());
        QFile file(samples.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Different codes: zbarimg reads a code that shows twice on one page once.
        const QList<Labels::LabelRow> rows = numberedLabels(8, 1, QStringLiteral("£19.99"));
        const ReportDocument document = print(file.readAll(), rows);
        const QString pdf = QDir(QStringLiteral(LABEL_TEST_OUTPUT)).filePath(QString(name).replace(QStringLiteral(".LBL"), QStringLiteral(".pdf")));
        QDir().mkpath(QStringLiteral(LABEL_TEST_OUTPUT));
        ASSERT_TRUE(writeCheckedPdf(document, pdf));
        QStringList expected;
        for (const Labels::LabelRow &row : rows)
            expected << Plu::inStoreBarcode(row.plu);
        expected.sort();
        EXPECT_EQ(scanPdf(pdf), expected);
    }
}

} // namespace

namespace {

QImage pictureOf(const ReportPage &page, const QPageLayout &layout)
{
    return ReportPainter::renderPage(page, ReportPainter::paperSizeMm(layout), 30);
}

TEST_F(LabelPrint, StreamedPagesForwardAndBackAreTheWholePassPictures)
{
    settings.startLabel = 5;
    settings.showPrice = true;
    const ReportDocument whole = print(Sheet, numberedLabels(30, 7, QStringLiteral("£12.50")));
    ASSERT_EQ(whole.pageCount(), 9);  // 5 blank positions and 210 labels, 24 a sheet
    ReportPageStream stream(form->QuickRepTicket(), 2);
    QList<int> order{0, 1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1, 0, 8, 3, 0};
    for (int index : order) {
        const ReportPage *page = stream.pageAt(index);
        ASSERT_NE(page, nullptr) << index;
        EXPECT_EQ(page->texts(), whole.page(index).texts()) << index;
        EXPECT_EQ(pictureOf(*page, stream.pageLayout()), whole.renderPage(index, 30)) << index;
    }
    EXPECT_EQ(stream.pageAt(9), nullptr);
    // Going back took the source to a kept position rather than reading from the first label.
    EXPECT_GT(source->seeks, 0);

    // A streamed PDF has the whole pass's pages.
    QDir().mkpath(QStringLiteral(LABEL_TEST_OUTPUT));
    const QString streamed = QStringLiteral(LABEL_TEST_OUTPUT "/streamed-labels.pdf");
    const QString wholePdf = dir.filePath(QStringLiteral("whole.pdf"));
    ASSERT_TRUE(writeCheckedPdf(form->QuickRepTicket(), streamed));
    ASSERT_TRUE(whole.writePdf(wholePdf));
    const QList<QStringList> pages = pdfPages(streamed);
    EXPECT_EQ(pages.size(), 9);
    EXPECT_EQ(pages, pdfPages(wholePdf));
}

TEST_F(LabelPrint, TwoHundredThousandLabelsAreLaidOutHoldingAFewPages)
{
    constexpr qint64 Labels = 200000;
    constexpr int PerSheet = 24;
    CountedLabelSource labels(Labels, 5);
    layout = layoutOf(Sheet);
    TFormTemplate large(layout, settings, labels);
    ReportPage::resetPeak();
    const qint64 before = ReportPage::liveCount();
    ReportPageStream stream(large.QuickRepTicket(), 3);
    int pages = 0;
    int lastPageLabels = 0;
    while (const ReportPage *page = stream.pageAt(pages)) {
        lastPageLabels = int(itemsOf(*page, ReportItem::Kind::Barcode).size());
        ++pages;
    }
    EXPECT_EQ(pages, (Labels + PerSheet - 1) / PerSheet);
    EXPECT_EQ(lastPageLabels, int(Labels % PerSheet));
    EXPECT_EQ(labels.handedOut, Labels);
    // Three kept, the page being laid out and the one handed over: never more, whatever the count.
    EXPECT_LE(ReportPage::peakLiveCount() - before, 5);
    EXPECT_LE(stream.restartPointCount(), ReportPageStream::MaxRestartPoints);

    // Back to a page far behind: laid out from a kept position near it, not from the first label.
    const qint64 handedOut = labels.handedOut;
    const ReportPage *page = stream.pageAt(4000);
    ASSERT_NE(page, nullptr);
    EXPECT_LE(labels.handedOut - handedOut, qint64(stream.restartSpacing() + 1) * PerSheet);
    EXPECT_EQ(page->texts().first(), QStringLiteral("F1 0000%1").arg(4000 * PerSheet / 5 + 1, 6, 10, QLatin1Char('0')));
}

} // namespace
