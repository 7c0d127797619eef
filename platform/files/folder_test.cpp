#include "platform/files/folder.h"
#include "platform/files/replacingwriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A share whose HARVESTER folder is a link to a folder elsewhere: the link is refused, and a
// folder opened before a link was planted on its path keeps taking the writes.
TEST(Folder, NeverOpensALinkAndKeepsItsFolderWhenThePathChanges)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("till/HARVESTER")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("elsewhere")));
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), dir.filePath("till/Images")));
    ASSERT_TRUE(QFile::link(dir.filePath("till"), dir.filePath("linkedtill")));

    QString error;
    Folder till = Folder::open(dir.filePath("till"), &error);
    ASSERT_TRUE(till.isOpen()) << error.toStdString();
    EXPECT_FALSE(till.sub("Images", &error).isOpen());
    EXPECT_EQ(error, dir.filePath("till/Images") + ": a link, not a folder");
    EXPECT_FALSE(Folder::open(dir.filePath("linkedtill"), &error).isOpen());
    EXPECT_EQ(error, dir.filePath("linkedtill") + ": a link, not a folder");
    EXPECT_FALSE(Folder::open(dir.filePath("linkedtill/"), &error).isOpen());
    EXPECT_TRUE(Folder::openFollowing(dir.filePath("linkedtill"), &error).isOpen());
    EXPECT_FALSE(till.sub("..", &error).isOpen());
    EXPECT_FALSE(till.sub("missing", &error).isOpen());

    Folder poll = till.sub("HARVESTER", &error);
    ASSERT_TRUE(poll.isOpen()) << error.toStdString();
    ASSERT_TRUE(QDir(dir.filePath("till")).rename("HARVESTER", "moved"));
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), dir.filePath("till/HARVESTER")));
    ReplacingWriter writer;
    ASSERT_TRUE(writer.write(poll, "updateok.txt", "ready", &error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("till/moved/updateok.txt")));
    EXPECT_TRUE(QDir(dir.filePath("elsewhere")).isEmpty());
}

} // namespace
