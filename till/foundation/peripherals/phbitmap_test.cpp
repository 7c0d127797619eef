#include "till/foundation/peripherals/phbitmap.h"

#include "till/foundation/peripherals/recordingline.h"
#include "till/foundation/peripherals/serialcom.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

class TPHBitmapTest : public ::testing::Test
{
protected:
    // A white picture with the given dots black, saved as a Windows bitmap.
    QString saveBitmap(const QString &name, int width, int height, const QList<QPoint> &black,
                       QImage::Format format = QImage::Format_RGB32)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(Qt::white);
        for (const QPoint &dot : black)
            picture.setPixel(dot, qRgb(0, 0, 0));
        const QString path = m_folder.filePath(name);
        EXPECT_TRUE(picture.convertToFormat(format).save(path, "BMP"));
        return path;
    }

    QTemporaryDir m_folder;
    TPHBitmap m_bitmap;
};

TEST_F(TPHBitmapTest, DotsBecomeBitsLeftmostFirst)
{
    // Row 0: dots 0 and 9 black; row 1: dots 7 and 15 black.
    const QString path = saveBitmap(QStringLiteral("logo.bmp"), 16, 2, {{0, 0}, {9, 0}, {7, 1}, {15, 1}});
    ASSERT_TRUE(m_bitmap.LoadFromFile(path));
    EXPECT_TRUE(m_bitmap.IsReady());
    EXPECT_EQ(m_bitmap.Width(), 16);
    EXPECT_EQ(m_bitmap.Height(), 2);
    EXPECT_EQ(m_bitmap.Raster(), QByteArray("\x80\x40\x01\x01", 4));
}

TEST_F(TPHBitmapTest, MonochromeFileGivesTheSameRaster)
{
    const QString path = saveBitmap(QStringLiteral("mono.bmp"), 16, 2, {{0, 0}, {9, 0}, {7, 1}, {15, 1}},
                                    QImage::Format_Mono);
    ASSERT_TRUE(m_bitmap.LoadFromFile(path));
    EXPECT_EQ(m_bitmap.Raster(), QByteArray("\x80\x40\x01\x01", 4));
}

TEST_F(TPHBitmapTest, WidthIsRoundedUpWithWhiteColumns)
{
    QList<QPoint> all;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            all << QPoint(x, y);
    ASSERT_TRUE(m_bitmap.LoadFromFile(saveBitmap(QStringLiteral("small.bmp"), 10, 10, all)));
    EXPECT_EQ(m_bitmap.Width(), 16);
    EXPECT_EQ(m_bitmap.Height(), 10);
    EXPECT_EQ(m_bitmap.ByteCount(), 20);
    QByteArray expected;
    for (int row = 0; row < 10; ++row)
        expected += QByteArray("\xFF\xC0", 2);
    EXPECT_EQ(m_bitmap.Raster(), expected);
}

TEST_F(TPHBitmapTest, LargePictureIsCutToItsTopLeft)
{
    // Dot 247 is the last one kept in a row, dot 249 falls off; row 248 falls off too.
    const QString path = saveBitmap(QStringLiteral("wide.bmp"), 250, 100, {{247, 0}, {249, 1}});
    ASSERT_TRUE(m_bitmap.LoadFromFile(path));
    EXPECT_EQ(m_bitmap.Width(), 248);
    EXPECT_EQ(m_bitmap.Height(), 100);
    EXPECT_EQ(m_bitmap.ByteCount(), 3100);
    EXPECT_EQ(static_cast<quint8>(m_bitmap.Raster().at(30)), 0x01);
    EXPECT_EQ(m_bitmap.Raster().count('\0'), 3099);

    ASSERT_TRUE(m_bitmap.LoadFromFile(saveBitmap(QStringLiteral("tall.bmp"), 8, 300, {{0, 299}})));
    EXPECT_EQ(m_bitmap.Height(), 248);
    EXPECT_EQ(m_bitmap.Raster(), QByteArray(248, '\0'));
}

TEST_F(TPHBitmapTest, DarkDotsPrintLightDotsDoNot)
{
    QImage picture(8, 1, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(0, 0, qRgb(60, 60, 60));
    picture.setPixel(1, 0, qRgb(200, 200, 200));
    picture.setPixel(2, 0, qRgb(0, 0, 128));
    const QString path = m_folder.filePath(QStringLiteral("grey.bmp"));
    ASSERT_TRUE(picture.save(path, "BMP"));
    ASSERT_TRUE(m_bitmap.LoadFromFile(path));
    EXPECT_EQ(m_bitmap.Raster(), QByteArray("\xA0", 1));
}

TEST_F(TPHBitmapTest, UnreadableFileLeavesTheEarlierRaster)
{
    ASSERT_TRUE(m_bitmap.LoadFromFile(saveBitmap(QStringLiteral("good.bmp"), 8, 1, {{0, 0}})));

    const QString broken = m_folder.filePath(QStringLiteral("broken.bmp"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BM this is no bitmap");
    file.close();
    QImage png(8, 1, QImage::Format_RGB32);
    png.fill(Qt::black);
    const QString pngNamedBmp = m_folder.filePath(QStringLiteral("png.bmp"));
    ASSERT_TRUE(png.save(pngNamedBmp, "PNG"));

    EXPECT_FALSE(m_bitmap.LoadFromFile(broken));
    EXPECT_FALSE(m_bitmap.LoadFromFile(pngNamedBmp));
    EXPECT_FALSE(m_bitmap.LoadFromFile(m_folder.filePath(QStringLiteral("missing.bmp"))));
    EXPECT_TRUE(m_bitmap.IsReady());
    EXPECT_EQ(m_bitmap.Raster(), QByteArray("\x80", 1));

    m_bitmap.Clear();
    EXPECT_FALSE(m_bitmap.IsReady());
    EXPECT_EQ(m_bitmap.ByteCount(), 0);
    EXPECT_EQ(m_bitmap.Width(), 0);
}

TEST_F(TPHBitmapTest, RasterGoesOutAsHeaderPauseDataPause)
{
    ASSERT_TRUE(m_bitmap.LoadFromFile(saveBitmap(QStringLiteral("logo.bmp"), 16, 2, {{0, 0}, {15, 1}})));
    Transcript transcript;
    PeripheralIo io = transcript.io();
    TSerialCOM port(io.newLine());
    ASSERT_TRUE(port.Open(QStringLiteral("COM1:")));

    m_bitmap.SendRaster(&port, 20, 75, io.pause);
    EXPECT_EQ(transcript.events, QStringList({"COM1: 1D 76 30 00 02 00 02 00", "pause 20", "COM1: 80 00 00 01", "pause 75"}));

    transcript.events.clear();
    m_bitmap.SendRaster(&port, 20, 0, io.pause);
    EXPECT_EQ(transcript.events.size(), 3);  // no extra pause

    transcript.events.clear();
    m_bitmap.SendRaster(nullptr, 20, 75, io.pause);
    TPHBitmap notReady;
    notReady.SendRaster(&port, 20, 75, io.pause);
    EXPECT_TRUE(transcript.events.isEmpty());
}

} // namespace
