#include "office/framework/bosetupclass.h"

#include "office/framework/testing/privateappdata.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Every setting as text, by key name.
QMap<QString, QString> fields(const TBOSetupClass &s)
{
    return {{"DBHost", s.DBHost},
            {"DBSharePath", s.DBSharePath},
            {"DBUseInternet", yesNo(s.DBUseInternet)},
            {"DBName", s.DBName},
            {"DBUser", s.DBUser},
            {"DBPassword", s.DBPassword},
            {"LOBranchID", QString::number(s.LOBranchID)},
            {"LOUseImages", yesNo(s.LOUseImages)},
            {"LOUseTrain", yesNo(s.LOUseTrain)},
            {"LOUseBSPrice", yesNo(s.LOUseBSPrice)},
            {"PFMakeTickets", yesNo(s.PFMakeTickets)},
            {"PFPriceCalc", yesNo(s.PFPriceCalc)},
            {"OrdBGMakeLabels", yesNo(s.OrdBGMakeLabels)}};
}

const QMap<QString, QString> defaults = {
    {"DBHost", "localhost"},    {"DBSharePath", ""},     {"DBUseInternet", "0"}, {"DBName", "DATARETAIL"},
    {"DBUser", "postgres"},     {"DBPassword", "ZKOrvel"}, {"LOBranchID", "0"},  {"LOUseImages", "0"},
    {"LOUseTrain", "0"},        {"LOUseBSPrice", "1"},   {"PFMakeTickets", "1"},  {"PFPriceCalc", "1"},
    {"OrdBGMakeLabels", "1"}};

struct LoadCase
{
    const char *name;
    const char *file;  // nullptr: no SetupMUBO.ini
    bool loaded;
    QMap<QString, QString> changed;  // fields that differ from the defaults after Load
};

const LoadCase loadCases[] = {
    {"NoFile", nullptr, false, {}},
    {"OnlyTraining", "[Local]\r\nLOUseTrain=1\r\n", true, {{"LOUseTrain", "1"}, {"DBName", "DATARETAILTRAIN"}}},
    {"OtherDatabaseNameIsReplaced", "[Database]\r\nDBName=SOMEWHERE\r\n", true, {}},
    {"OtherDatabaseNameInTraining", "[Database]\r\nDBName=SOMEWHERE\r\n[Local]\r\nLOUseTrain=1\r\n", true,
     {{"LOUseTrain", "1"}, {"DBName", "DATARETAILTRAIN"}}},
    {"BooleanWordKeepsDefault", "[Local]\r\nLOUseImages=yes\r\nLOUseBSPrice=no\r\n", true, {}},
    {"AnyNonZeroIntegerIsTrue", "[Local]\r\nLOUseImages=5\r\n[ModPF]\r\nPFPriceCalc=0\r\n", true,
     {{"LOUseImages", "1"}, {"PFPriceCalc", "0"}}},
    {"IntegerThatIsNoNumberKeepsDefault", "[Local]\r\nLOBranchID=two\r\n", true, {}},
    {"EveryKey",
     "[Database]\r\nDBHost=backoffice:5433\r\nDBSharePath=/srv/brisko/\r\nDBUseInternet=1\r\nDBUser=office\r\n"
     "DBPassword=s3cret\r\n[Local]\r\nLOBranchID=3\r\nLOUseImages=1\r\nLOUseBSPrice=0\r\n[ModPF]\r\n"
     "PFMakeTickets=0\r\nPFPriceCalc=0\r\n[ModOrd]\r\nOrdBGMakeLabels=0\r\n",
     true,
     {{"DBHost", "backoffice:5433"}, {"DBSharePath", "/srv/brisko/"}, {"DBUseInternet", "1"}, {"DBUser", "office"},
      {"DBPassword", "s3cret"}, {"LOBranchID", "3"}, {"LOUseImages", "1"}, {"LOUseBSPrice", "0"},
      {"PFMakeTickets", "0"}, {"PFPriceCalc", "0"}, {"OrdBGMakeLabels", "0"}}},
    {"NamesIgnoreCase", "[database]\ndbhost=SERVER2\n", true, {{"DBHost", "SERVER2"}}},
    {"BackslashesStayAsWritten", "[Database]\r\nDBSharePath=\\\\server\\brisko\\\r\n", true,
     {{"DBSharePath", "\\\\server\\brisko\\"}}},
};

class SettingsLoad : public ::testing::TestWithParam<LoadCase>
{
protected:
    PrivateAppData appData;
};

} // namespace

TEST_P(SettingsLoad, Rules)
{
    const LoadCase &c = GetParam();
    TBOSetupClass settings;
    ASSERT_TRUE(settings.Prepare());
    if (c.file)
        writeFile(settings.IniFileName, c.file);

    EXPECT_EQ(settings.Load(), c.loaded);

    QMap<QString, QString> expected = defaults;
    for (auto it = c.changed.cbegin(); it != c.changed.cend(); ++it)
        expected[it.key()] = it.value();
    EXPECT_EQ(fields(settings), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsLoad, ::testing::ValuesIn(loadCases),
                         [](const ::testing::TestParamInfo<LoadCase> &info) { return std::string(info.param.name); });

TEST(Settings, ConstructionHoldsTheDefaultsAndPrepareMakesTheDataFolder)
{
    PrivateAppData appData;
    TBOSetupClass settings;
    EXPECT_EQ(fields(settings), defaults);
    EXPECT_TRUE(settings.DataPath.isEmpty());

    EXPECT_TRUE(settings.Prepare());
    EXPECT_TRUE(settings.AppDataPath.endsWith(u'/'));
    EXPECT_EQ(settings.GetDataPath(), settings.AppDataPath + QStringLiteral("Quorlan/BriskoBO/"));
    EXPECT_EQ(settings.IniFileName, settings.DataPath + QStringLiteral("SetupMUBO.ini"));
    EXPECT_TRUE(QFileInfo(settings.DataPath).isDir());
}

TEST(Settings, SaveWritesOnlyItsKeysAndKeepsTheRestOfTheFile)
{
    PrivateAppData appData;
    TBOSetupClass settings;
    ASSERT_TRUE(settings.Prepare());
    writeFile(settings.IniFileName, "; made by Officeprep\r\n[Database]\r\nDBHost=server1\r\nDBUser=office\r\n"
                                    "DBPassword=s3cret\r\n[Local]\r\nLOUseImages=5\r\nLOExtra=kept\r\n");
    ASSERT_TRUE(settings.Load());
    settings.LOUseTrain = true;

    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(settings.DBName, QStringLiteral("DATARETAILTRAIN"));
    const QString text = QString::fromLatin1(readFile(settings.IniFileName));
    for (const char *line : {"; made by Officeprep\r\n", "DBHost=server1\r\n", "DBUser=office\r\n", "DBPassword=s3cret\r\n",
                             "DBName=DATARETAILTRAIN\r\n", "DBUseInternet=0\r\n", "LOBranchID=0\r\n", "LOUseImages=1\r\n",
                             "LOUseTrain=1\r\n", "LOUseBSPrice=1\r\n", "LOExtra=kept\r\n", "[ModPF]\r\n", "PFMakeTickets=1\r\n",
                             "PFPriceCalc=1\r\n", "[ModOrd]\r\n", "OrdBGMakeLabels=1\r\n"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;
    EXPECT_EQ(text.count(QStringLiteral("DBPassword")), 1);

    TBOSetupClass reread;
    reread.Prepare();
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(fields(reread), fields(settings));
}

TEST(Settings, SaveThatCannotWriteReportsFalse)
{
    PrivateAppData appData;
    TBOSetupClass settings;
    ASSERT_TRUE(settings.Prepare());
    // A folder where the file should be: nothing can be written there.
    ASSERT_TRUE(QDir().mkpath(settings.IniFileName));
    EXPECT_FALSE(settings.Save());
}

TEST(Settings, ImagesFolderFollowsTheSharePathAsWritten)
{
    const QList<QPair<QString, QString>> cases = {
        {"/srv/brisko/", "/srv/brisko/Images/"},
        {"/srv/brisko", "/srv/briskoImages/"},  // no final separator: the names run on
        {"", "Images/"},
        {"C:\\Brisko\\", "C:/Brisko/Images/"},
    };
    for (const auto &c : cases) {
        TBOSetupClass settings;
        settings.DBSharePath = c.first;
        EXPECT_EQ(settings.GetImagesPath(), c.second) << c.first.toStdString();
    }
}
