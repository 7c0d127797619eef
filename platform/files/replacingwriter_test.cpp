#include "platform/files/replacingwriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void put(const QString &path, const QByteArray &data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// A disk that fills up after a number of bytes.
class FullDiskWriter : public ReplacingWriter
{
public:
    explicit FullDiskWriter(qint64 room) : m_room(room) {}

protected:
    qint64 writeBlock(int fd, const char *data, qint64 size) override
    {
        if (m_room <= 0) {
            errno = ENOSPC;
            return -1;
        }
        const qint64 written = ReplacingWriter::writeBlock(fd, data, qMin(size, m_room));
        m_room -= written;
        return written;
    }

private:
    qint64 m_room;
};

TEST(ReplacingWriter, ReplacesAPlainFileAndLeavesNothingElseBehind)
{
    QTemporaryDir dir;
    put(dir.filePath("harvester.zip"), "the old one");
    ReplacingWriter writer;
    QString error;
    ASSERT_TRUE(writer.write(dir.filePath("harvester.zip"), "the new one", &error)) << error.toStdString();
    EXPECT_EQ(contentOf(dir.filePath("harvester.zip")), "the new one");
    ASSERT_TRUE(writer.copy(dir.filePath("harvester.zip"), dir.filePath("copy.zip"), QDateTime(QDate(2026, 1, 5), QTime(10, 0)), &error));
    EXPECT_EQ(contentOf(dir.filePath("copy.zip")), "the new one");
    EXPECT_EQ(QFileInfo(dir.filePath("copy.zip")).lastModified(), QDateTime(QDate(2026, 1, 5), QTime(10, 0)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"copy.zip", "harvester.zip"}));
}

// A link in the folder (to another file, or to a device) is refused: neither it nor what it
// points to is written.
TEST(ReplacingWriter, NeverWritesThroughALinkOrIntoAnythingButAPlainFile)
{
    QTemporaryDir dir;
    put(dir.filePath("precious.txt"), "keep me");
    ASSERT_TRUE(QFile::link(dir.filePath("precious.txt"), dir.filePath("link.zip")));
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("dangling.zip")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("folder.zip")));
    put(dir.filePath("source"), "new data");
    for (const char *name : {"link.zip", "dangling.zip", "folder.zip"}) {
        SCOPED_TRACE(name);
        ReplacingWriter writer;
        QString error;
        EXPECT_FALSE(writer.write(dir.filePath(name), "new data", &error));
        EXPECT_TRUE(error.startsWith(dir.filePath(name) + ": ")) << error.toStdString();
        EXPECT_FALSE(writer.copy(dir.filePath("source"), dir.filePath(name), QDateTime(), &error));
    }
    EXPECT_EQ(contentOf(dir.filePath("precious.txt")), "keep me");
    EXPECT_TRUE(QFileInfo(dir.filePath("link.zip")).isSymLink());
    EXPECT_FALSE(QFile::exists(dir.filePath("nowhere")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 4);  // nothing new
}

// A disk that fills up part way, or has no room at all: a failure, the old file as it was and
// no part-written file left.
TEST(ReplacingWriter, AFullDiskFailsAndKeepsTheOldFile)
{
    for (const qint64 room : {qint64(0), qint64(5)}) {
        SCOPED_TRACE(room);
        QTemporaryDir dir;
        put(dir.filePath("harvester.zip"), "the old one");
        put(dir.filePath("source"), "a delivery longer than the room");
        FullDiskWriter writer(room);
        QString error;
        EXPECT_FALSE(writer.write(dir.filePath("harvester.zip"), "a delivery longer than the room", &error));
        EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << error.toStdString();
        EXPECT_FALSE(writer.copy(dir.filePath("source"), dir.filePath("harvester.zip"), QDateTime(), &error));
        EXPECT_EQ(contentOf(dir.filePath("harvester.zip")), "the old one");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"harvester.zip", "source"}));
    }
}

} // namespace

// A file that holds a secret is readable by its owner only; any other is readable by all.
TEST(ReplacingWriter, AnOwnerOnlyFileIsNobodyElsesToRead)
{
    QTemporaryDir folder;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther;
    const struct
    {
        ReplacingWriter::Access access;
        QFileDevice::Permissions othersMay;
    } cases[] = {{ReplacingWriter::Access::OwnerOnly, {}},
                 {ReplacingWriter::Access::AsBefore, QFileDevice::ReadGroup | QFileDevice::ReadOther}};
    int index = 0;
    for (const auto &c : cases) {
        const QString target = folder.filePath(QStringLiteral("command%1.in").arg(++index));
        QString error;
        ASSERT_TRUE(ReplacingWriter().write(target, "L,ID,PIN\r\n", &error, c.access)) << error.toStdString();
        EXPECT_EQ(QFileInfo(target).permissions() & others, c.othersMay);
        EXPECT_EQ(contentOf(target), QByteArray("L,ID,PIN\r\n"));
    }
}
