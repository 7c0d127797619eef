#include "platform/files/picturefile.h"

#include "testsupport/fifotrap.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(PictureFile, DecodesAPlainFileFromItsBytes)
{
    QTemporaryDir dir;
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath("Logo.jpg"), "PNG"));  // named .jpg, as pictures often are
    QString error;
    const QImage read = PictureFile::read(dir.filePath("Logo.jpg"), &error);
    EXPECT_EQ(read.size(), QSize(4, 3)) << error.toStdString();
}

// A FIFO, a link or text in a picture's place gives no picture and says why, without waiting.
TEST(PictureFile, RefusesAFifoALinkAndAFileThatIsNoPictureAtOnce)
{
    QTemporaryDir dir;
    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath("real.png")));
    ASSERT_TRUE(QFile::link(dir.filePath("real.png"), dir.filePath("link.jpg")));
    {
        QFile text(dir.filePath("text.jpg"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
    }
    FifoTrap fifo(dir.filePath("fifo.jpg"));
    ASSERT_TRUE(fifo.made());
    const struct
    {
        const char *name;
        const char *reason;
    } cases[] = {{"fifo.jpg", "a FIFO, not a file"}, {"link.jpg", "a link, not a file"}, {"text.jpg", ""}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        QString error;
        EXPECT_TRUE(PictureFile::read(dir.filePath(test.name), &error).isNull());
        EXPECT_TRUE(error.startsWith(dir.filePath(test.name) + ": " + test.reason)) << error.toStdString();
    }
    EXPECT_FALSE(fifo.sprung());
}

} // namespace
