#include "platform/files/privatefile.h"

#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class PrivateFileTest : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &data, mode_t mode)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        file.close();
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        return path;
    }

    QTemporaryDir folder;
};

TEST_F(PrivateFileTest, AFileOnlyItsOwnerMayWriteIsRead)
{
    for (const mode_t mode : {mode_t(0600), mode_t(0644), mode_t(0400)}) {
        const RegularFile::Result result = PrivateFile::read(write(QStringLiteral("user.txt"), "ANNA\r\n1\r\n", mode));
        EXPECT_TRUE(result.ok()) << result.reason.toStdString();
        EXPECT_EQ(result.data, QByteArray("ANNA\r\n1\r\n"));
    }
}

// Written by hand with rights for everybody, or for the group: anyone could have written it.
TEST_F(PrivateFileTest, AFileOthersMayWriteIsRefused)
{
    struct Case
    {
        mode_t mode;
        QString why;
    };
    const QList<Case> cases = {
        {0666, QStringLiteral("others may write it (rights 0666)")},
        {0602, QStringLiteral("others may write it (rights 0602)")},
        {0620, QStringLiteral("others may write it (rights 0620)")},
    };
    for (const Case &c : cases) {
        const QString path = write(QStringLiteral("user.txt"), "ANNA\r\n1\r\n", c.mode);
        const RegularFile::Result result = PrivateFile::read(path);
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.data.isEmpty());
        EXPECT_EQ(result.why, c.why);
        EXPECT_EQ(result.reason, path + QStringLiteral(": ") + c.why);
    }
}

// A link to a file elsewhere, a FIFO (which would hang a plain open) and a folder are refused at
// once, in the bounded reader's words.
TEST_F(PrivateFileTest, ALinkAFifoOrAFolderIsRefusedWithoutBlocking)
{
    const QString target = write(QStringLiteral("elsewhere.txt"), "ANNA\r\n1\r\n", 0600);
    ASSERT_TRUE(QFile::link(target, folder.filePath(QStringLiteral("link.txt"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("fifo.txt"))).constData(), 0600), 0);
    ASSERT_EQ(::mkdir(QFile::encodeName(folder.filePath(QStringLiteral("folder.txt"))).constData(), 0700), 0);
    struct Case
    {
        QString name;
        RegularFile::Status status;
        QString why;
    };
    const QList<Case> cases = {
        {QStringLiteral("link.txt"), RegularFile::Status::NotRegular, QStringLiteral("a link, not a file")},
        {QStringLiteral("fifo.txt"), RegularFile::Status::NotRegular, QStringLiteral("a FIFO, not a file")},
        {QStringLiteral("folder.txt"), RegularFile::Status::NotRegular, QStringLiteral("a folder, not a file")},
        {QStringLiteral("missing.txt"), RegularFile::Status::Missing, QStringLiteral("no such file")},
    };
    for (const Case &c : cases) {
        const RegularFile::Result result = PrivateFile::read(folder.filePath(c.name));
        EXPECT_EQ(result.status, c.status) << c.name.toStdString();
        EXPECT_EQ(result.why, c.why) << c.name.toStdString();
    }
}

TEST_F(PrivateFileTest, AFileOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user takes root";
    const QString path = write(QStringLiteral("user.txt"), "ANNA\r\n1\r\n", 0600);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    const RegularFile::Result result = PrivateFile::read(path);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.why, QStringLiteral("it belongs to another user (65534), not to the user running this program"));
}

TEST_F(PrivateFileTest, AFileLargerThanTheBoundIsRefused)
{
    const QString path = write(QStringLiteral("user.txt"), QByteArray(100, 'A'), 0600);
    EXPECT_EQ(PrivateFile::read(path, 99).status, RegularFile::Status::TooLarge);
    EXPECT_TRUE(PrivateFile::read(path, 100).ok());
}

} // namespace
