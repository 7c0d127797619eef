#include "office/referencedata/receipttext.h"

#include "office/referencedata/testing/referencefixture.h"
#include "till/foundation/peripherals/posprinter.h"
#include "till/foundation/peripherals/receiptprinting.h"
#include "till/foundation/peripherals/simulatedprinter.h"

#include <QFile>
#include <QImage>

namespace {

class ReceiptTextTest : public ReferenceTest
{
protected:
    QByteArray extraSettings() const override { return useImages ? "LOUseImages=1\r\n" : "LOUseImages=0\r\n"; }

    QString bitmap(int width, int height, const char *name)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 40));  // dark enough to print black
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, 0, qRgb(250, 250, 120));  // a light top row prints white
        const QString path = appData->dataFolder() + QString::fromLatin1(name);
        picture.save(path, "BMP");
        return path;
    }

    QString logoFile() const { return imagesFolder() + "/logoprinter.bmp"; }

    bool useImages = true;
};

TEST_P(ReceiptTextTest, TextsLoseOnlyTheirTrailingBlanksAndLinesAndAreStoredWithCrLf)
{
    Office::ReceiptText receipt(*dm);
    QString header;
    QString footer;
    receipt.LoadReceiptText(&header, &footer);
    EXPECT_TRUE(header.isEmpty());
    header = "\n  MARRAWAY  \nTHANK YOU   ";
    footer = "EXCHANGES\n\nWITHIN 28 DAYS\n\n\n";
    ASSERT_TRUE(receipt.Save(header, footer));
    EXPECT_TRUE(messages->sawText("Receipt changes were saved successfuly!"));
    EXPECT_EQ(footer, "EXCHANGES\n\nWITHIN 28 DAYS");
    EXPECT_EQ(valueOf("SELECT HEADER_LINES FROM RECEIPT").toString(), "\r\n  MARRAWAY  \r\nTHANK YOU");
    EXPECT_EQ(valueOf("SELECT FOOTER_LINES FROM RECEIPT").toString(), "EXCHANGES\r\n\r\nWITHIN 28 DAYS");
    QString shownHeader;
    QString shownFooter;
    receipt.LoadReceiptText(&shownHeader, &shownFooter);
    EXPECT_EQ(shownFooter, "EXCHANGES\n\nWITHIN 28 DAYS");
    header = "AGAIN";
    ASSERT_TRUE(receipt.Save(header, footer));
    EXPECT_EQ(countOf("SELECT COUNT(*) AS N FROM RECEIPT"), 1);
}

TEST_P(ReceiptTextTest, LogoSizesBecomeOneBitAndAtMost250By100)
{
    struct Case
    {
        QSize loaded;
        QSize kept;
    };
    const Case cases[] = {{{200, 80}, {200, 80}}, {{300, 80}, {250, 100}}, {{250, 100}, {250, 100}}, {{100, 120}, {250, 100}}};
    Office::ReceiptText receipt(*dm);
    for (const Case &c : cases) {
        ASSERT_TRUE(receipt.LoadLogo(bitmap(c.loaded.width(), c.loaded.height(), "logo.bmp")));
        EXPECT_EQ(receipt.Logo().size(), c.kept);
        EXPECT_EQ(receipt.Logo().format(), QImage::Format_Mono);
        // The top row light, the rest dark; what was added is white.
        EXPECT_EQ(receipt.Logo().pixelColor(0, 0), QColor(Qt::white));
        EXPECT_EQ(receipt.Logo().pixelColor(0, 1), QColor(Qt::black));
        if (c.kept.height() > c.loaded.height()) {
            EXPECT_EQ(receipt.Logo().pixelColor(0, c.loaded.height()), QColor(Qt::white));
        }
        if (c.kept.width() > c.loaded.width()) {
            EXPECT_EQ(receipt.Logo().pixelColor(c.loaded.width(), 1), QColor(Qt::white));
        }
    }
}

TEST_P(ReceiptTextTest, TheWrittenLogoIsOneBitAndTheTillPrintsIt)
{
    Office::ReceiptText receipt(*dm);
    ASSERT_TRUE(receipt.LoadLogo(bitmap(16, 3, "logo.bmp")));
    QString header = "H";
    QString footer = "F";
    ASSERT_TRUE(receipt.Save(header, footer));
    QFile file(logoFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GE(bytes.size(), 30);
    EXPECT_EQ(bytes.left(2), "BM");
    EXPECT_EQ(quint8(bytes.at(28)), 1);  // bits per pixel
    EXPECT_TRUE(receipt.LoadReceiptLogo());

    SimulatedPrinter device;
    ASSERT_TRUE(device.isValid());
    TPOSPrinter printer(device.io());
    ASSERT_TRUE(printer.OpenPorts(device.port(), 38400, QStringLiteral("missing"), 9600, 25));
    ReceiptSite site;
    site.printer = &printer;
    site.peripheralsOn = true;
    site.imagesPath = imagesFolder() + u'/';
    site.pause = [](int) {};
    site.processEvents = [] {};
    ReceiptPrinting(site).PrintReceiptHeader();
    // GS v 0: two bytes a row, three rows; the top row white, the others black.
    const QByteArray raster = QByteArray("\x1D\x76\x30\x00\x02\x00\x03\x00", 8) + QByteArray(2, '\0') + QByteArray(4, '\xFF');
    EXPECT_TRUE(device.received().contains(raster));
}

TEST_P(ReceiptTextTest, AnUnreadableLogoKeepsTheOneShownAndClearingDeletesTheFile)
{
    Office::ReceiptText receipt(*dm);
    ASSERT_TRUE(receipt.LoadLogo(bitmap(16, 3, "logo.bmp")));
    appData->writeFile("broken.bmp", "garbage");
    EXPECT_FALSE(receipt.LoadLogo(appData->dataFolder() + "broken.bmp"));
    EXPECT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(receipt.HasLogo());
    QString header;
    QString footer;
    ASSERT_TRUE(receipt.Save(header, footer));
    EXPECT_TRUE(QFile::exists(logoFile()));
    receipt.ClearLogo();
    EXPECT_FALSE(QFile::exists(logoFile()));
}

class ReceiptTextWithoutImagesTest : public ReceiptTextTest
{
protected:
    ReceiptTextWithoutImagesTest() { useImages = false; }
};

TEST_P(ReceiptTextWithoutImagesTest, SavingNeverTouchesTheLogo)
{
    Office::ReceiptText receipt(*dm);
    QFile::copy(bitmap(16, 3, "old.bmp"), logoFile());
    EXPECT_FALSE(receipt.LoadReceiptLogo());
    QString header = "H";
    QString footer;
    ASSERT_TRUE(receipt.Save(header, footer));
    EXPECT_TRUE(QFile::exists(logoFile()));
}

INSTANTIATE_DATABASE_TEST(ReceiptTextTest);
INSTANTIATE_DATABASE_TEST(ReceiptTextWithoutImagesTest);

} // namespace
