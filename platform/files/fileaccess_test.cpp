#include "platform/files/fileaccess.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QFileDevice::Permissions othersAndGroup()
{
    return QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
}

// A new file and one made earlier with everybody's rights both end up their owner's only; a
// link is never followed.
TEST(FileAccess, MakesAFileItsOwnersOnlyNewOrOldButNeverThroughALink)
{
    QTemporaryDir dir;
    const QString old = dir.filePath("old.sqlite");
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("data");
        ASSERT_TRUE(file.setPermissions(file.permissions() | othersAndGroup()));
    }
    for (const QString &path : {dir.filePath("new.sqlite"), old}) {
        SCOPED_TRACE(path.toStdString());
        QString error;
        ASSERT_TRUE(FileAccess::makeOwnerOnly(path, &error)) << error.toStdString();
        EXPECT_EQ(QFileInfo(path).permissions() & othersAndGroup(), QFileDevice::Permissions());
        EXPECT_FALSE(FileAccess::othersMayRead(path));
    }
    EXPECT_EQ(QFileInfo(old).size(), 4);  // kept as it was

    ASSERT_TRUE(QFile::link(old, dir.filePath("link.sqlite")));
    QString error;
    EXPECT_FALSE(FileAccess::makeOwnerOnly(dir.filePath("link.sqlite"), &error));
    EXPECT_TRUE(error.startsWith(dir.filePath("link.sqlite") + ": ")) << error.toStdString();
}

TEST(FileAccess, NamesASecretOthersMayRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("SetupMUBO.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    EXPECT_EQ(FileAccess::readableSecret(path, "database password"),
              path + " holds the database password, but other users may read it. Allow only its owner to read it (chmod 600 "
                  + path + ")");
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_TRUE(FileAccess::readableSecret(path, "database password").isEmpty());
}

} // namespace
