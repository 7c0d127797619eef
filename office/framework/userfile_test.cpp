#include "office/framework/userfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

TEST(UserFile, WritesTwoLinesEndedByCrLfReadableByTheOwnerOnly)
{
    QTemporaryDir folder;
    UserFile userFile(folder.path() + u'/');
    QString error;
    ASSERT_TRUE(userFile.write(QStringLiteral("ANNA"), QStringLiteral("7"), &error)) << error.toStdString();

    QFile file(userFile.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("ANNA\r\n7\r\n"));
    EXPECT_EQ(QFileInfo(userFile.fileName()).fileName(), QStringLiteral("user.txt"));
    EXPECT_EQ(file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(UserFile, ReplacingAnOpenFileDropsItsWiderRights)
{
    QTemporaryDir folder;
    UserFile userFile(folder.path());
    writeRaw(userFile.fileName(), "TOM\r\n2\r\n");
    QFile::setPermissions(userFile.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                                   | QFileDevice::WriteOther | QFileDevice::ReadGroup);
    QString error;
    ASSERT_TRUE(userFile.write(QStringLiteral("ANNA"), QStringLiteral("1"), &error));
    const QFileDevice::Permissions permissions = QFile::permissions(userFile.fileName());
    EXPECT_FALSE(permissions & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ReadGroup));

    UserFile::Contents contents;
    ASSERT_TRUE(userFile.read(&contents, &error));
    EXPECT_EQ(contents.userName, QStringLiteral("ANNA"));
    EXPECT_EQ(contents.staffId, QStringLiteral("1"));
}

TEST(UserFile, ReadingAnIncompleteFileGivesWhatIsThere)
{
    struct Case
    {
        QByteArray bytes;
        bool complete;
        int lines;
        QString userName;
        QString staffId;
    };
    const Case cases[] = {
        {"ANNA\r\n7\r\n", true, 2, "ANNA", "7"},
        {"ANNA\n7", true, 2, "ANNA", "7"},
        {"ANNA\r\n", false, 1, "ANNA", ""},
        {"", false, 0, "", ""},
    };
    QTemporaryDir folder;
    UserFile userFile(folder.path());
    for (const Case &c : cases) {
        writeRaw(userFile.fileName(), c.bytes);
        UserFile::Contents contents;
        QString error;
        EXPECT_EQ(userFile.read(&contents, &error), c.complete) << c.bytes.constData();
        EXPECT_EQ(contents.lines, c.lines) << c.bytes.constData();
        EXPECT_EQ(contents.userName, c.userName);
        EXPECT_EQ(contents.staffId, c.staffId);
        EXPECT_EQ(error.isEmpty(), c.complete);
    }
}

TEST(UserFile, MissingFileIsAnErrorAndRemovingItIsNot)
{
    QTemporaryDir folder;
    UserFile userFile(folder.path());
    UserFile::Contents contents;
    QString error;
    EXPECT_FALSE(userFile.read(&contents, &error));
    EXPECT_FALSE(error.isEmpty());
    userFile.remove();  // nothing there: nothing happens

    ASSERT_TRUE(userFile.write(QStringLiteral("SAM"), QStringLiteral("3"), &error));
    userFile.remove();
    EXPECT_FALSE(QFileInfo::exists(userFile.fileName()));
}

TEST(UserFile, WriteIntoAMissingFolderFailsWithAReason)
{
    QTemporaryDir folder;
    UserFile userFile(folder.path() + QStringLiteral("/missing/"));
    QString error;
    EXPECT_FALSE(userFile.write(QStringLiteral("ANNA"), QStringLiteral("1"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("user.txt")));
}
