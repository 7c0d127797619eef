#include "platform/files/folderindex.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(FolderIndex, FindsNamesIgnoringCaseWithTheExactSpellingFirst)
{
    QTemporaryDir dir;
    touch(dir.filePath("0000000101.jpg"));
    touch(dir.filePath("Logo.JPG"));
    touch(dir.filePath("logo.jpg"));
    QDir(dir.path()).mkdir("Sub");
    FolderIndex index(dir.path() + "/");

    struct Case
    {
        const char *name;
        QString expected;  // file name found, empty for none
    };
    const Case cases[] = {
        {"0000000101.JPG", "0000000101.jpg"},
        {"0000000101.jpg", "0000000101.jpg"},
        {"logo.jpg", "logo.jpg"},
        {"Logo.JPG", "Logo.JPG"},
        {"LOGO.JPG", "Logo.JPG"},  // first in sorted order
        {"0000000102.JPG", ""},
        {"Sub", ""},               // folders are no pictures
        {"../0000000101.jpg", ""},
        {"..", ""},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString found = index.find(c.name);
        EXPECT_EQ(found, c.expected.isEmpty() ? QString() : dir.path() + "/" + c.expected);
    }
}

TEST(FolderIndex, IsASnapshotUntilRefreshed)
{
    QTemporaryDir dir;
    FolderIndex index(dir.path());
    touch(dir.filePath("A.jpg"));
    EXPECT_TRUE(index.find("a.jpg").isEmpty());
    index.setFolder(dir.path());  // same folder: no new reading
    EXPECT_TRUE(index.find("a.jpg").isEmpty());
    index.refresh();
    EXPECT_EQ(index.find("a.jpg"), dir.path() + "/A.jpg");
}

TEST(FolderIndex, AMissingFolderHoldsNothing)
{
    FolderIndex index("/no/such/folder/");
    EXPECT_TRUE(index.find("A.jpg").isEmpty());
    FolderIndex none;
    EXPECT_TRUE(none.find("A.jpg").isEmpty());
}

} // namespace
