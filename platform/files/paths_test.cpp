#include "platform/files/paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

class PathsTest : public ::testing::Test
{
protected:
    QString root() const { return m_dir.path(); }

    void touch(const QString &relativePath) const
    {
        const QString full = QDir(root()).filePath(relativePath);
        QDir().mkpath(QFileInfo(full).path());
        QFile file(full);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir m_dir;
};

// Restores an environment variable when the test ends.
class SavedEnvironment
{
public:
    explicit SavedEnvironment(const char *name)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name))
    {
    }
    ~SavedEnvironment()
    {
        if (m_wasSet)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_value;
};

TEST(Paths, CommonAppDataFolderIsProgramDataWhenSet)
{
    SavedEnvironment saved("PROGRAMDATA");
    qputenv("PROGRAMDATA", "/srv/programdata/");
    EXPECT_EQ(Paths::commonAppDataFolder(), "/srv/programdata");

    const QString userData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    qputenv("PROGRAMDATA", "");
    EXPECT_EQ(Paths::commonAppDataFolder(), userData);
    qunsetenv("PROGRAMDATA");
    EXPECT_EQ(Paths::commonAppDataFolder(), userData);
}

TEST(Paths, FromSettingsTurnsBackslashesIntoSlashes)
{
    const struct
    {
        const char *value;
        const char *expected;
    } cases[] = {{"C:\\Brisko\\Images\\", "C:/Brisko/Images/"},
                 {"receipts\\ZRead", "receipts/ZRead"},
                 {"/already/unix", "/already/unix"},
                 {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(Paths::fromSettings(c.value), c.expected) << c.value;
}

TEST(Paths, JoinPutsExactlyOneSlashBetween)
{
    const struct
    {
        const char *folder;
        const char *name;
        const char *expected;
    } cases[] = {{"C:\\Brisko\\Images\\", "Logo.jpg", "C:/Brisko/Images/Logo.jpg"},
                 {"/data/till", "poslogs\\pos.log", "/data/till/poslogs/pos.log"},
                 {"/data/till/", "/receipts", "/data/till/receipts"},
                 {"/data//", "\\\\x", "/data/x"},
                 {"/", "etc", "/etc"},
                 {"", "name.txt", "name.txt"},
                 {"folder\\", "", "folder/"}};
    for (const auto &c : cases)
        EXPECT_EQ(Paths::join(c.folder, c.name), c.expected) << c.folder << " + " << c.name;
    EXPECT_EQ(Paths::join("C:\\Till\\", "receipts\\", "ZRead"), "C:/Till/receipts/ZRead");
}

TEST_F(PathsTest, FindsEntriesIgnoringCase)
{
    touch("Images/LOGO.JPG");
    touch("Images/0001234501.JPG");
    const QString images = QDir(root()).filePath("Images");
    const struct
    {
        const char *name;
        const char *expected;  // relative to root; empty when nothing matches
    } cases[] = {{"Logo.jpg", "Images/LOGO.JPG"},
                 {"logo.JPG", "Images/LOGO.JPG"},
                 {"0001234501.jpg", "Images/0001234501.JPG"},
                 {"Missing.jpg", ""}};
    for (const auto &c : cases) {
        const QString expected = *c.expected ? QDir(root()).filePath(c.expected) : QString();
        EXPECT_EQ(Paths::findCaseInsensitive(images, c.name), expected) << c.name;
    }
}

TEST_F(PathsTest, MatchesEveryLevelOfANestedName)
{
    touch("HARVESTER/Data/UpdateOK.txt");
    EXPECT_EQ(Paths::findCaseInsensitive(root(), "harvester\\data\\updateok.TXT"),
              QDir(root()).filePath("HARVESTER/Data/UpdateOK.txt"));
    EXPECT_EQ(Paths::findCaseInsensitive(root(), "harvester/other/updateok.txt"), "");
}

TEST_F(PathsTest, PrefersTheExactSpelling)
{
    touch("Logo.jpg");
    touch("LOGO.JPG");
    touch("logo.jpg");
    EXPECT_EQ(Paths::findCaseInsensitive(root(), "LOGO.JPG"), QDir(root()).filePath("LOGO.JPG"));
    EXPECT_EQ(Paths::findCaseInsensitive(root(), "logo.jpg"), QDir(root()).filePath("logo.jpg"));
    // No exact match: the first in sorted order, every time.
    EXPECT_EQ(Paths::findCaseInsensitive(root(), "lOgO.jpg"), QDir(root()).filePath("LOGO.JPG"));
}

TEST_F(PathsTest, NamesStayInsideTheFolder)
{
    touch("Images/a.jpg");
    touch("secret.txt");
    const QString images = QDir(root()).filePath("Images");
    EXPECT_EQ(Paths::findCaseInsensitive(images, "../secret.txt"), "");
    EXPECT_EQ(Paths::findCaseInsensitive(images, "/a.jpg"), QDir(images).filePath("a.jpg"));
    EXPECT_EQ(Paths::findCaseInsensitive(images, ""), "");
    EXPECT_EQ(Paths::findCaseInsensitive(QDir(root()).filePath("none"), "a.jpg"), "");
}

TEST_F(PathsTest, ResolvesAFullPathOrKeepsItWhenNothingMatches)
{
    touch("Till/Receipts/ZRead/z0001.txt");
    EXPECT_EQ(Paths::resolveCaseInsensitive(root() + "/till/RECEIPTS/zread/Z0001.TXT"),
              QDir(root()).filePath("Till/Receipts/ZRead/z0001.txt"));
    EXPECT_EQ(Paths::resolveCaseInsensitive(root() + "\\Till\\receipts\\ZRead\\z0001.txt"),
              QDir(root()).filePath("Till/Receipts/ZRead/z0001.txt"));
    const QString missing = root() + "/till/receipts/NoSale/n1.txt";
    EXPECT_EQ(Paths::resolveCaseInsensitive(missing), missing);
}

TEST_F(PathsTest, EnsureFolderCreatesParents)
{
    const QString folder = root() + "\\poslogs\\2024\\01";
    EXPECT_TRUE(Paths::ensureFolder(folder));
    EXPECT_TRUE(QFileInfo(Paths::fromSettings(folder)).isDir());
    EXPECT_TRUE(Paths::ensureFolder(folder));  // already there
    touch("plainfile");
    EXPECT_FALSE(Paths::ensureFolder(QDir(root()).filePath("plainfile")));
    EXPECT_FALSE(Paths::ensureFolder(""));
}

} // namespace
