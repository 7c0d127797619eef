#include "platform/files/settingstable.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct SampleSettings
{
    int branch = -1;
    bool training = true;
    QString host;
    QString password;
};

using Table = SettingsTable<SampleSettings>;

const Table &table()
{
    static const Table sample{{"Local", "LOBranchID", &SampleSettings::branch, 3},
                              {"Local", "LOUseTrain", &SampleSettings::training, false},
                              {"Database", "DBHost", &SampleSettings::host, QStringLiteral("localhost")},
                              {"Database", "DBPassword", &SampleSettings::password, QStringLiteral("secret"), Table::Secret}};
    return sample;
}

class SettingsTableTest : public ::testing::Test
{
protected:
    QString write(const QByteArray &text)
    {
        QFile file(folder.filePath("Setup.ini"));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text);
        return file.fileName();
    }

    QTemporaryDir folder;
};

TEST_F(SettingsTableTest, DefaultsComeFromTheTable)
{
    SampleSettings settings;
    table().setDefaults(settings);
    EXPECT_EQ(settings.branch, 3);
    EXPECT_FALSE(settings.training);
    EXPECT_EQ(settings.host, "localhost");
    EXPECT_EQ(settings.password, "secret");
}

TEST_F(SettingsTableTest, ReadingKeepsTheCurrentValueOfAMissingOrUnreadableKey)
{
    const struct
    {
        const char *file;
        int branch;
        bool training;
        const char *host;
        const char *password;
    } cases[] = {{"", 3, false, "localhost", "secret"},
                 {"[Local]\r\nLOBranchID=7\r\nLOUseTrain=1\r\n", 7, true, "localhost", "secret"},
                 {"[local]\r\nlobranchid=x\r\n[Database]\r\nDBHost=shop\\db\r\nDBPassword=p w\r\n", 3, false, "shop\\db", "p w"}};
    for (const auto &c : cases) {
        SampleSettings settings;
        table().setDefaults(settings);
        table().read(settings, IniFile(write(c.file)));
        EXPECT_EQ(settings.branch, c.branch) << c.file;
        EXPECT_EQ(settings.training, c.training) << c.file;
        EXPECT_EQ(settings.host, c.host) << c.file;
        EXPECT_EQ(settings.password, c.password) << c.file;
    }
}

TEST_F(SettingsTableTest, WritingKeepsOtherLinesAndNeverTheSecrets)
{
    IniFile ini(write("; till 4\r\n[Database]\r\nDBPassword=kept\r\n"));
    SampleSettings settings{12, true, QStringLiteral("server"), QStringLiteral("changed")};
    ASSERT_TRUE(table().write(settings, ini));

    QFile file(ini.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), std::string("; till 4\r\n[Database]\r\nDBPassword=kept\r\nDBHost=server\r\n\r\n"
                                         "[Local]\r\nLOBranchID=12\r\nLOUseTrain=1\r\n"));

    SampleSettings back;
    table().read(back, ini);
    EXPECT_EQ(back.branch, 12);
    EXPECT_TRUE(back.training);
    EXPECT_EQ(back.host, "server");
    EXPECT_EQ(back.password, "kept");
}

TEST_F(SettingsTableTest, TheDescriptionLeavesTheSecretsOut)
{
    SampleSettings settings{1, false, QString(), QStringLiteral("secret")};
    EXPECT_EQ(table().describe(settings), QStringList({"LOBranchID=1", "LOUseTrain=0", "DBHost="}));
}

} // namespace
