#include "office/purchasing/buyline/ordergrid.h"

#include "office/framework/productpictures.h"
#include "office/purchasing/orderdocument.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

TEST(OrderGridPictures, APictureIsStretchedIntoItsSquareOnWhiteAndAMissingOneLeavesTheCell)
{
    QTemporaryDir images;
    QImage wide(120, 40, QImage::Format_RGB32);
    wide.fill(Qt::darkGreen);
    // Saved as the product file writes it: "<PLU>.jpg".
    QString error;
    ASSERT_TRUE(ProductPictures(images.path() + QDir::separator()).write("0000000100", wide, &error)) << error.toStdString();
    ASSERT_TRUE(QFile::exists(images.filePath("0000000100.jpg")));

    PurchaseOrder order;
    order.addProduct({"0000000100", "HAT", "SKU-1", "BRAND", Money::fromText("1.00"), Money::fromText("2.00")}, 1);
    order.addProduct({"0000000200", "SCARF", "SKU-2", "BRAND", Money::fromText("1.00"), Money::fromText("2.00")}, 1);
    QTableWidget grid(2, ColumnCount);
    FillOrderGrid(&grid, order, images.path() + QDir::separator());

    const QTableWidgetItem *pictured = grid.item(0, ColImage);
    ASSERT_NE(pictured, nullptr);
    ASSERT_FALSE(pictured->icon().isNull());
    // Stretched, not kept in proportion: the whole square is the picture.
    const QImage shown = pictured->icon().pixmap(PictureSide, PictureSide).toImage();
    EXPECT_EQ(shown.size(), QSize(PictureSide, PictureSide));
    for (const QPoint corner : {QPoint(1, 1), QPoint(PictureSide - 2, PictureSide - 2)})
        EXPECT_LT(qAbs(shown.pixelColor(corner).green() - QColor(Qt::darkGreen).green()), 20);
    EXPECT_EQ(pictured->background().color(), QColor(Qt::white));

    const QTableWidgetItem *plain = grid.item(1, ColImage);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->icon().isNull());
    EXPECT_EQ(plain->background().style(), Qt::NoBrush);
}

} // namespace
