#include "till/foundation/possetupclass.h"

#include "platform/files/inifile.h"
#include "platform/files/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString LiveDatabase = QStringLiteral("DATARETAIL");
const QString TrainingDatabase = QStringLiteral("DATARETAILTRAIN");
const QString TrainingFolder = QStringLiteral("training/");
// The printer's port default is also the card terminal's: not the printer port read from the file.
const QString DefaultPrinterPort = QStringLiteral("COM1:");

QString withTrailingSlash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

} // namespace

Money TPOSSetupClass::DefaultTenderLimit()
{
    return Money::fromText(QStringLiteral("999999.99"));
}

TPOSSetupClass::TPOSSetupClass()
{
    SetDefaults();
}

QString TPOSSetupClass::DefaultDBUser()
{
    // The database server's built-in superuser account.
    return QStringLiteral("postgres");
}

QString TPOSSetupClass::DefaultDBPassword()
{
    return QStringLiteral("ZKOrvel");
}

void TPOSSetupClass::SetDefaults()
{
    Loaded = false;
    TillBranchID = 1;
    TillPOSID = 1;
    TillIsTrain = false;
    PrtCOMPort = DefaultPrinterPort;
    PrtBaudRate = 38400;
    PrtDelay = 25;
    PrtParity = 0;
    DisCOMPort = QStringLiteral("COM3:");
    DisBaudRate = 9600;
    DisParity = 0;
    DrwUse = true;
    DrwWaitClosed = true;
    TSHasTouch = true;
    HWEnabled = false;
    StdPrtExeName.clear();
    DBHost.clear();
    DBSharePath.clear();
    DBName = LiveDatabase;
    DBUseInternet = false;
    DBUser = DefaultDBUser();
    DBPassword = DefaultDBPassword();
    LSDelay = 5;
    PollMaxUnpackMB = 4096;
    TenderLimit = DefaultTenderLimit();
    GFIsBSPrice = true;
    GFIsAllowTransfer = false;
    GFIsRemSuspend = false;
    GFStockFindItem = false;
    RctPrtEuro = false;
    RctPrtStaffSname = true;
    PDQTypeID = 0;
    PDQHasCashBack = false;
    PDQComPort = DefaultPrinterPort;
    PDQeftposMerchID = 1;
}

QString TPOSSetupClass::GetSpecialFolderPath()
{
    return withTrailingSlash(Paths::fromSettings(Paths::commonAppDataFolder()));
}

QString TPOSSetupClass::TillRootFolder()
{
    return GetSpecialFolderPath() + QStringLiteral("Quorlan/briskopos/");
}

bool TPOSSetupClass::InitPaths()
{
    RootPath = TillRootFolder();
    // Installed on Windows, the file may carry another case ("setuppos.ini").
    IniFileName = Paths::resolveCaseInsensitive(RootPath + QStringLiteral("SetupPOS.ini"));
    return QFileInfo(RootPath).isDir();
}

bool TPOSSetupClass::ReadSetup()
{
    Loaded = false;
    if (IniFileName.isEmpty() || !QFileInfo::exists(IniFileName))
        return false;

    // An unreadable file counts as a failed read; the fields keep their values.
    QFile probe(IniFileName);
    if (probe.open(QIODevice::ReadOnly)) {
        probe.close();
        const IniFile ini(IniFileName);
        // Each key falls back to the field's current value, in the order of the file's layout.
        TillBranchID = ini.readInteger("Till", "TillBranchID", TillBranchID);
        TillPOSID = ini.readInteger("Till", "TillPOSID", TillPOSID);
        TillIsTrain = ini.readBool("Till", "TillIsTrain", TillIsTrain);
        PrtCOMPort = ini.readString("Hardware", "PrtCOMPort", PrtCOMPort);
        PrtBaudRate = ini.readInteger("Hardware", "PrtBaudRate", PrtBaudRate);
        PrtDelay = ini.readInteger("Hardware", "PrtDelay", PrtDelay);
        PrtParity = ini.readInteger("Hardware", "PrtParity", PrtParity);
        DisCOMPort = ini.readString("Hardware", "DisCOMPort", DisCOMPort);
        DisBaudRate = ini.readInteger("Hardware", "DisBaudRate", DisBaudRate);
        DisParity = ini.readInteger("Hardware", "DisParity", DisParity);
        DrwUse = ini.readBool("Hardware", "DrwUse", DrwUse);
        DrwWaitClosed = ini.readBool("Hardware", "DrwWaitClosed", DrwWaitClosed);
        TSHasTouch = ini.readBool("Hardware", "TSHasTouch", TSHasTouch);
        HWEnabled = ini.readBool("Hardware", "HWEnabled", HWEnabled);
        StdPrtExeName = ini.readString("Hardware", "StdPrtExeName", StdPrtExeName);
        DBHost = ini.readString("Database", "DBHost", DBHost);
        DBSharePath = ini.readString("Database", "DBSharePath", DBSharePath);
        DBName = ini.readString("Database", "DBName", DBName);
        DBUseInternet = ini.readBool("Database", "DBUseInternet", DBUseInternet);
        DBUser = ini.readString("Database", "DBUser", DBUser);
        DBPassword = ini.readString("Database", "DBPassword", DBPassword);
        LSDelay = ini.readInteger("LiveStock", "LSDelay", LSDelay);
        PollMaxUnpackMB = ini.readInteger("Poll", "PollMaxUnpackMB", PollMaxUnpackMB);
        // A limit that is no amount above zero keeps the default.
        const std::optional<Money> limit = Money::parse(ini.readString("Till", "TenderLimit", QString()));
        if (limit && *limit > Money())
            TenderLimit = *limit;
        GFIsBSPrice = ini.readBool("GlobalFeature", "GFIsBSPrice", GFIsBSPrice);
        GFIsAllowTransfer = ini.readBool("GlobalFeature", "GFIsAllowTransfer", GFIsAllowTransfer);
        GFIsRemSuspend = ini.readBool("GlobalFeature", "GFIsRemSuspend", GFIsRemSuspend);
        GFStockFindItem = ini.readBool("GlobalFeature", "GFStockFindItem", GFStockFindItem);
        RctPrtEuro = ini.readBool("Rct", "RctPrtEuro", RctPrtEuro);
        RctPrtStaffSname = ini.readBool("Rct", "RctPrtStaffSname", RctPrtStaffSname);
        PDQTypeID = ini.readInteger("PDQ", "PDQTypeID", PDQTypeID);
        PDQHasCashBack = ini.readBool("PDQ", "PDQHasCashBack", PDQHasCashBack);
        PDQComPort = ini.readString("PDQ", "PDQComPort", PDQComPort);
        PDQeftposMerchID = ini.readInteger("PDQ", "PDQeftposMerchID", PDQeftposMerchID);
        Loaded = true;
    }

    ApplyTrainingMode();
    return Loaded;
}

void TPOSSetupClass::ApplyTrainingMode()
{
    // The database name is not the file's to choose: it follows the training switch.
    DBName = LiveDatabase;
    if (!TillIsTrain)
        return;
    DBName = TrainingDatabase;
    const QString training = RootPath + TrainingFolder;
    if (!QFileInfo(training).isDir())
        QDir().mkdir(training);  // a failure shows up when the folder tree is built
}

QString TPOSSetupClass::GetDataPath() const
{
    return TillIsTrain ? RootPath + TrainingFolder : RootPath;
}

QString TPOSSetupClass::GetDBDataPath() const
{
    return RootPath + DBName + QLatin1Char('/');
}

QString TPOSSetupClass::GetPollPath() const
{
    return RootPath + QStringLiteral("HARVESTER/");
}

QString TPOSSetupClass::GetImagesPath() const
{
    return RootPath + QStringLiteral("Images/");
}
