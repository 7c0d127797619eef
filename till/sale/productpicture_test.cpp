#include "till/sale/productpicture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ProductPicture, FoundWhateverTheCaseOfItsName)
{
    QTemporaryDir images;
    for (const char *name : {"0000000100.JPG", "0000000200.jpg", "0000000300.Jpg"}) {
        QFile file(images.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(ProductPicture::find(images.path(), "0000000100"), images.filePath("0000000100.JPG"));
    EXPECT_EQ(ProductPicture::find(images.path(), "0000000200"), images.filePath("0000000200.jpg"));
    EXPECT_EQ(ProductPicture::find(images.path(), "0000000300"), images.filePath("0000000300.Jpg"));
    EXPECT_TRUE(ProductPicture::find(images.path(), "0000000400").isEmpty());
    EXPECT_TRUE(ProductPicture::find(images.path(), "").isEmpty());
    EXPECT_TRUE(ProductPicture::find(images.path() + "/missing", "0000000100").isEmpty());
    EXPECT_TRUE(ProductPicture::find(images.path(), "../0000000100").isEmpty());
}

} // namespace
