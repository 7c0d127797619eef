#include "office/framework/productpictures.h"

#include "testsupport/fifotrap.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage square(Qt::GlobalColor colour)
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

class ProductPicturesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir().mkpath(images));
    }

    QTemporaryDir root;
    QString images = root.path() + QStringLiteral("/Images/");
    ProductPictures pictures{images};
};

TEST_F(ProductPicturesTest, APngIsWrittenAsJpegUnderThePlu)
{
    const QString chosen = root.path() + QStringLiteral("/chosen.png");
    ASSERT_TRUE(square(Qt::red).save(chosen, "PNG"));
    QString error;
    const QImage loaded = ProductPictures::readChosen(chosen, &error);
    ASSERT_FALSE(loaded.isNull()) << error.toStdString();
    ASSERT_TRUE(pictures.write(QStringLiteral("0000000100"), loaded, &error)) << error.toStdString();
    const QByteArray bytes = readAll(images + QStringLiteral("0000000100.jpg"));
    EXPECT_TRUE(bytes.startsWith(QByteArray("\xFF\xD8\xFF", 3)));  // JPEG, not PNG
    EXPECT_FALSE(pictures.read(QStringLiteral("0000000100.JPG")).isNull());  // found ignoring case
    // Nothing left beside it.
    EXPECT_EQ(QDir(images).entryList(QDir::Files), QStringList{QStringLiteral("0000000100.jpg")});
}

TEST_F(ProductPicturesTest, OnlyBareNamesInsideTheFolderAreReadOrDeleted)
{
    const QString outside = root.path() + QStringLiteral("/Logo.jpg");
    ASSERT_TRUE(square(Qt::blue).save(outside, "JPG"));
    for (const QString &name : {QStringLiteral("../Logo.jpg"), root.path() + QStringLiteral("/Logo.jpg"),
                                QStringLiteral("..\\Logo.jpg"), QStringLiteral(".."), QStringLiteral("C:Logo.jpg")}) {
        EXPECT_FALSE(ProductPictures::isBareFileName(name)) << name.toStdString();
        EXPECT_TRUE(pictures.read(name).isNull()) << name.toStdString();
        QString error;
        EXPECT_FALSE(pictures.remove(name, &error)) << name.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_TRUE(QFile::exists(outside));
}

TEST_F(ProductPicturesTest, RemoveDeletesTheNamedFileAndToleratesNone)
{
    QString error;
    ASSERT_TRUE(pictures.write(QStringLiteral("0000000200"), square(Qt::green), &error));
    EXPECT_TRUE(pictures.remove(QStringLiteral("0000000200.jpg"), &error));
    EXPECT_FALSE(QFile::exists(images + QStringLiteral("0000000200.jpg")));
    EXPECT_TRUE(pictures.remove(QStringLiteral("0000000200.jpg"), &error));  // already gone
    EXPECT_TRUE(pictures.remove(QString(), &error));
}

TEST_F(ProductPicturesTest, AFileThatIsNoPictureIsRefusedWithTheReason)
{
    const QString notAPicture = root.path() + QStringLiteral("/notes.jpg");
    QFile file(notAPicture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    QString error;
    EXPECT_TRUE(ProductPictures::readChosen(notAPicture, &error).isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("cannot be loaded"))) << error.toStdString();
}

// The shared images folder is written by other programs and machines: a FIFO in a picture's
// place gives no picture at once, in the grids and when chosen.
TEST_F(ProductPicturesTest, AFifoInAPicturesPlaceGivesNoPictureAndNeverWaits)
{
    FifoTrap fifo(images + QStringLiteral("0000000400.jpg"));
    ASSERT_TRUE(fifo.made());
    EXPECT_TRUE(pictures.pictureOf(QStringLiteral("0000000400")).isNull());
    QString error;
    EXPECT_TRUE(ProductPictures::readChosen(images + QStringLiteral("0000000400.jpg"), &error).isNull());
    EXPECT_TRUE(error.endsWith(QStringLiteral("cannot be loaded: a FIFO, not a file"))) << error.toStdString();
    EXPECT_FALSE(fifo.sprung());
}

TEST_F(ProductPicturesTest, AFailedWriteKeepsTheEarlierFile)
{
    QString error;
    ASSERT_TRUE(pictures.write(QStringLiteral("0000000300"), square(Qt::green), &error));
    const QByteArray before = readAll(images + QStringLiteral("0000000300.jpg"));
    ProductPictures missing(root.path() + QStringLiteral("/NoSuchFolder/"));
    EXPECT_FALSE(missing.write(QStringLiteral("0000000300"), square(Qt::red), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("cannot be written")));
    EXPECT_EQ(readAll(images + QStringLiteral("0000000300.jpg")), before);
}

} // namespace
