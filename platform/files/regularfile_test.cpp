#include "platform/files/regularfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

void write(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

TEST(RegularFile, ReadsAPlainFileWhole)
{
    QTemporaryDir dir;
    write(dir.filePath("answer.txt"), "0,1,50.00\r\n");
    const RegularFile::Result result = RegularFile::read(dir.filePath("answer.txt"));
    EXPECT_TRUE(result.ok());
    EXPECT_EQ(result.data, QByteArray("0,1,50.00\r\n"));
    EXPECT_TRUE(result.reason.isEmpty());
    EXPECT_TRUE(RegularFile::isRegular(dir.filePath("answer.txt")));
}

// Every entry that is not a plain file is refused at once, without blocking on a FIFO or reading
// an endless device, and with a reason that names the kind of entry.
TEST(RegularFile, RefusesEveryEntryThatIsNotAPlainFileWithoutBlocking)
{
    QTemporaryDir dir;
    write(dir.filePath("real.txt"), "data");
    ASSERT_TRUE(QFile::link(dir.filePath("real.txt"), dir.filePath("link.txt")));
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero.txt")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo.txt")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.txt"));

    struct Case
    {
        QString path;
        RegularFile::Status status;
        const char *reason;
    };
    const Case cases[] = {
        {dir.filePath("link.txt"), RegularFile::Status::NotRegular, "a link"},
        {dir.filePath("zero.txt"), RegularFile::Status::NotRegular, "a link"},
        {"/dev/zero", RegularFile::Status::NotRegular, "a device"},
        {dir.filePath("fifo.txt"), RegularFile::Status::NotRegular, "a FIFO"},
        {dir.filePath("folder.txt"), RegularFile::Status::NotRegular, "a folder"},
        {dir.filePath("none.txt"), RegularFile::Status::Missing, "no such file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const RegularFile::Result result = RegularFile::read(c.path);
        EXPECT_EQ(result.status, c.status);
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.data.isEmpty());
        EXPECT_TRUE(result.reason.contains(c.reason)) << result.reason.toStdString();
        EXPECT_TRUE(result.reason.startsWith(c.path));
        EXPECT_EQ(result.reason, c.path + QStringLiteral(": ") + result.why);
        EXPECT_FALSE(RegularFile::isRegular(c.path));
    }
}

TEST(RegularFile, RefusesAFileLargerThanItsBound)
{
    QTemporaryDir dir;
    write(dir.filePath("big.txt"), QByteArray(1001, 'x'));
    EXPECT_EQ(RegularFile::read(dir.filePath("big.txt"), 1000).status, RegularFile::Status::TooLarge);
    EXPECT_TRUE(RegularFile::read(dir.filePath("big.txt"), 1001).ok());
}

TEST(RegularFile, ReportsAFileItMayNotOpenAsUnreadable)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root opens a file whatever its permissions";
    QTemporaryDir dir;
    write(dir.filePath("locked.txt"), "data");
    ASSERT_TRUE(QFile::setPermissions(dir.filePath("locked.txt"), QFileDevice::Permissions()));
    EXPECT_EQ(RegularFile::read(dir.filePath("locked.txt")).status, RegularFile::Status::Unreadable);
}

} // namespace
