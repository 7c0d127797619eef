#include "platform/barcode/ean13barcode.h"
#include "platform/barcode/testing/zbar.h"

#include "core/plu.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Ean13Barcode, ZintComputesTheCheckDigit)
{
    for (const QString &twelve : {QStringLiteral("990001234501"), QStringLiteral("000012345678"),
                                  QStringLiteral("400638133393"), QStringLiteral("999999999999")}) {
        const Barcode::SymbolPointer symbol = Barcode::encodeEan13(twelve, false);
        ASSERT_TRUE(symbol) << twelve.toStdString();
        EXPECT_EQ(symbol->code, Plu::makeEan13(twelve)) << twelve.toStdString();
        EXPECT_FALSE(symbol->bars.isEmpty());
        EXPECT_TRUE(symbol->digits.isEmpty());
    }
}

TEST(Ean13Barcode, DigitsOnRequest)
{
    const Barcode::SymbolPointer symbol = Barcode::encodeEan13(QStringLiteral("990001234501"), true);
    ASSERT_TRUE(symbol);
    QString shown;
    for (const auto &digits : symbol->digits)
        shown += digits.text;
    EXPECT_EQ(shown, QStringLiteral("9900012345018"));
}

TEST(Ean13Barcode, TextsThatMakeNoEan13AreRefused)
{
    for (const QString &text : {QString(), QStringLiteral("99000123450"), QStringLiteral("9900012345017"),
                                QStringLiteral("99000123450X"), QStringLiteral("99 00123450 ")}) {
        QString error;
        EXPECT_FALSE(Barcode::encodeEan13(text, true, &error)) << text.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(Ean13Barcode, DrawnBarsScanAtEveryQuarterTurn)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    QTemporaryDir dir;
    const Barcode::SymbolPointer symbol = Barcode::encodeEan13(QStringLiteral("990001234501"), true);
    ASSERT_TRUE(symbol);
    for (const int angle : {0, 90, 180, 270}) {
        QImage image(500, 500, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const bool upright = angle % 180 != 0;
        const QRectF box = upright ? QRectF(175, 50, 150, 400) : QRectF(50, 175, 400, 150);
        Barcode::paint(painter, box, *symbol, angle);
        painter.end();
        const QString file = dir.filePath(QStringLiteral("code%1.png").arg(angle));
        ASSERT_TRUE(image.save(file));
        EXPECT_EQ(scannedBarcodes(file), QStringList{QStringLiteral("9900012345018")}) << angle;
    }
}

} // namespace
