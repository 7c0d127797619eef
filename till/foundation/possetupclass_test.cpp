#include "till/foundation/possetupclass.h"
#include "testsupport/programdata.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

namespace {

// Every setting as "Key=value", so a case can say which fields differ from the defaults.
QMap<QString, QString> fieldsOf(const TPOSSetupClass &s)
{
    auto b = [](bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); };
    auto n = [](int value) { return QString::number(value); };
    return {
        {"TillBranchID", n(s.TillBranchID)}, {"TillPOSID", n(s.TillPOSID)}, {"TillIsTrain", b(s.TillIsTrain)},
        {"PrtCOMPort", s.PrtCOMPort}, {"PrtBaudRate", n(s.PrtBaudRate)}, {"PrtDelay", n(s.PrtDelay)},
        {"PrtParity", n(s.PrtParity)}, {"DisCOMPort", s.DisCOMPort}, {"DisBaudRate", n(s.DisBaudRate)},
        {"DisParity", n(s.DisParity)}, {"DrwUse", b(s.DrwUse)}, {"DrwWaitClosed", b(s.DrwWaitClosed)},
        {"TSHasTouch", b(s.TSHasTouch)}, {"HWEnabled", b(s.HWEnabled)}, {"StdPrtExeName", s.StdPrtExeName},
        {"DBHost", s.DBHost}, {"DBSharePath", s.DBSharePath}, {"DBName", s.DBName},
        {"DBUseInternet", b(s.DBUseInternet)}, {"DBUser", s.DBUser}, {"DBPassword", s.DBPassword},
        {"LSDelay", n(s.LSDelay)}, {"GFIsBSPrice", b(s.GFIsBSPrice)}, {"GFIsAllowTransfer", b(s.GFIsAllowTransfer)},
        {"GFIsRemSuspend", b(s.GFIsRemSuspend)}, {"GFStockFindItem", b(s.GFStockFindItem)},
        {"RctPrtEuro", b(s.RctPrtEuro)}, {"RctPrtStaffSname", b(s.RctPrtStaffSname)},
        {"PDQTypeID", n(s.PDQTypeID)}, {"PDQComPort", s.PDQComPort}, {"PDQHasCashBack", b(s.PDQHasCashBack)},
        {"PDQeftposMerchID", n(s.PDQeftposMerchID)}, {"TenderLimit", s.TenderLimit.toText()},
    };
}

const QMap<QString, QString> Defaults = {
    {"TillBranchID", "1"}, {"TillPOSID", "1"}, {"TillIsTrain", "0"}, {"PrtCOMPort", "COM1:"},
    {"PrtBaudRate", "38400"}, {"PrtDelay", "25"}, {"PrtParity", "0"}, {"DisCOMPort", "COM3:"},
    {"DisBaudRate", "9600"}, {"DisParity", "0"}, {"DrwUse", "1"}, {"DrwWaitClosed", "1"},
    {"TSHasTouch", "1"}, {"HWEnabled", "0"}, {"StdPrtExeName", ""}, {"DBHost", ""}, {"DBSharePath", ""},
    {"DBName", "DATARETAIL"}, {"DBUseInternet", "0"}, {"DBUser", "postgres"}, {"DBPassword", "ZKOrvel"},
    {"LSDelay", "5"}, {"GFIsBSPrice", "1"}, {"GFIsAllowTransfer", "0"}, {"GFIsRemSuspend", "0"},
    {"GFStockFindItem", "0"}, {"RctPrtEuro", "0"}, {"RctPrtStaffSname", "1"}, {"PDQTypeID", "0"},
    {"PDQComPort", "COM1:"}, {"PDQHasCashBack", "0"}, {"PDQeftposMerchID", "1"}, {"TenderLimit", "999999.99"},
};

struct SettingsCase
{
    const char *name;
    const char *ini;                       // nullptr: no SetupPOS.ini
    QMap<QString, QString> differences;    // fields that differ from the defaults
    bool loaded;
};

class TPOSSetupClassTest : public ::testing::TestWithParam<SettingsCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programData.isValid());
        root = programData.path() + "/Quorlan/briskopos/";
    }

    void writeIni(const char *text)
    {
        QDir().mkpath(root);
        QFile file(root + "SetupPOS.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    ScopedProgramData programData;
    QString root;
};

TEST_P(TPOSSetupClassTest, ReadsTheFileByTheTillRules)
{
    const SettingsCase &c = GetParam();
    QDir().mkpath(root);
    if (c.ini)
        writeIni(c.ini);

    TPOSSetupClass settings;
    ASSERT_TRUE(settings.InitPaths());
    EXPECT_EQ(settings.RootPath, root);
    EXPECT_EQ(settings.ReadSetup(), c.loaded);
    EXPECT_EQ(settings.IsLoaded(), c.loaded);

    QMap<QString, QString> expected = Defaults;
    for (auto it = c.differences.begin(); it != c.differences.end(); ++it)
        expected[it.key()] = it.value();
    EXPECT_EQ(fieldsOf(settings), expected);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, TPOSSetupClassTest,
    ::testing::Values(
        SettingsCase{"NoFile", nullptr, {}, false},
        SettingsCase{"OnlyBranch", "[Till]\r\nTillBranchID=7\r\n", {{"TillBranchID", "7"}}, true},
        SettingsCase{"DBNameIsNotTheFilesToChoose", "[Database]\r\nDBName=OTHER\r\n", {}, true},
        SettingsCase{"TrainingNamesTheTrainingDatabase", "[Till]\r\nTillIsTrain=1\r\n[Database]\r\nDBName=OTHER\r\n",
                     {{"TillIsTrain", "1"}, {"DBName", "DATARETAILTRAIN"}}, true},
        SettingsCase{"BooleanThatIsNoNumberKeepsDefault", "[Till]\r\nTillIsTrain=yes\r\n", {}, true},
        SettingsCase{"AnyOtherIntegerIsTrue", "[Hardware]\r\nHWEnabled=2\r\nDrwUse=0\r\n",
                     {{"HWEnabled", "1"}, {"DrwUse", "0"}}, true},
        SettingsCase{"CardPortDefaultIsNotThePrinterPortRead", "[Hardware]\r\nPrtCOMPort=COM2:\r\n",
                     {{"PrtCOMPort", "COM2:"}}, true},
        SettingsCase{"EmptyTextValueGivesEmptyText", "[Hardware]\r\nPrtCOMPort=\r\n", {{"PrtCOMPort", ""}}, true},
        SettingsCase{"TenderLimitRead", "[Till]\r\nTenderLimit=5000\r\n", {{"TenderLimit", "5000.00"}}, true},
        SettingsCase{"TenderLimitThatIsNoAmountKeepsDefault", "[Till]\r\nTenderLimit=lots\r\n", {}, true},
        SettingsCase{"TenderLimitOfZeroKeepsDefault", "[Till]\r\nTenderLimit=0\r\n", {}, true},
        SettingsCase{"IntegerThatIsNoNumberKeepsDefault", "[Hardware]\r\nPrtBaudRate=fast\r\nPrtDelay=10\r\n",
                     {{"PrtDelay", "10"}}, true},
        SettingsCase{"SectionsAndKeysIgnoreCase", "[till]\r\ntillposid=4\r\n[PDQ]\r\npdqcomport=COM9:\r\n",
                     {{"TillPOSID", "4"}, {"PDQComPort", "COM9:"}}, true},
        SettingsCase{"DatabaseLogin", "[Database]\r\nDBHost=bo:5433\r\nDBUser=till\r\nDBPassword=secret\r\n",
                     {{"DBHost", "bo:5433"}, {"DBUser", "till"}, {"DBPassword", "secret"}}, true}),
    [](const ::testing::TestParamInfo<SettingsCase> &info) { return std::string(info.param.name); });

TEST_F(TPOSSetupClassTest, TrainingMovesTheWorkFolderButNotPicturesOrPolling)
{
    writeIni("[Till]\r\nTillIsTrain=1\r\n");
    TPOSSetupClass settings;
    ASSERT_TRUE(settings.InitPaths());
    ASSERT_TRUE(settings.ReadSetup());

    EXPECT_EQ(settings.GetDataPath(), root + "training/");
    EXPECT_TRUE(QFileInfo(root + "training").isDir());
    EXPECT_EQ(settings.GetDBDataPath(), root + "DATARETAILTRAIN/");
    EXPECT_EQ(settings.GetImagesPath(), root + "Images/");
    EXPECT_EQ(settings.GetPollPath(), root + "HARVESTER/");
}

TEST_F(TPOSSetupClassTest, MissingFileKeepsLiveDatabaseWhateverTheSwitch)
{
    QDir().mkpath(root);
    TPOSSetupClass settings;
    settings.TillIsTrain = true;  // as if set before the read: a missing file applies nothing
    ASSERT_TRUE(settings.InitPaths());
    EXPECT_FALSE(settings.ReadSetup());
    EXPECT_EQ(settings.DBName, "DATARETAIL");
    EXPECT_FALSE(QFileInfo(root + "training").exists());
}

TEST_F(TPOSSetupClassTest, MissingRootFolderIsNotCreated)
{
    TPOSSetupClass settings;
    EXPECT_FALSE(settings.InitPaths());
    EXPECT_EQ(settings.IniFileName, root + "SetupPOS.ini");
    EXPECT_FALSE(QFileInfo(root).exists());
    EXPECT_FALSE(settings.ReadSetup());
}

} // namespace
