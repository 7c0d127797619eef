#include "office/framework/bosetupclass.h"

#include "platform/files/inifile.h"
#include "platform/files/paths.h"

#include <QFile>
#include <QFileInfo>

const QString TBOSetupClass::DefaultDBUser = QStringLiteral("postgres");
const QString TBOSetupClass::DefaultDBPassword = QStringLiteral("ZKOrvel");
const QString TBOSetupClass::LiveDatabaseName = QStringLiteral("DATARETAIL");
const QString TBOSetupClass::TrainingDatabaseName = QStringLiteral("DATARETAILTRAIN");

namespace {

const QString Database = QStringLiteral("Database");
const QString Local = QStringLiteral("Local");
const QString ModPF = QStringLiteral("ModPF");
const QString ModOrd = QStringLiteral("ModOrd");

} // namespace

TBOSetupClass::TBOSetupClass()
{
    SetDefaults();
}

void TBOSetupClass::SetDefaults()
{
    DBHost = QStringLiteral("localhost");
    DBSharePath.clear();
    DBUseInternet = false;
    DBName = LiveDatabaseName;
    DBUser = DefaultDBUser;
    DBPassword = DefaultDBPassword;
    LOBranchID = 0;
    LOUseImages = false;
    LOUseTrain = false;
    LOUseBSPrice = true;
    PFMakeTickets = true;
    PFPriceCalc = true;
    OrdBGMakeLabels = true;
}

bool TBOSetupClass::Prepare()
{
    TAppDataSetupClass::Prepare();
    DataPath = AppDataPath + QStringLiteral("Quorlan/BriskoBO/");
    IniFileName = DataPath + QStringLiteral("SetupMUBO.ini");
    return Paths::ensureFolder(DataPath);
}

bool TBOSetupClass::Load()
{
    if (IniFileName.isEmpty() || !QFileInfo::exists(IniFileName))
        return false;
    bool ok = true;
    {
        // IniFile reads quietly; a file that is there but cannot be read must not pass for an
        // empty one.
        QFile probe(IniFileName);
        ok = probe.open(QIODevice::ReadOnly);
    }
    if (ok) {
        const IniFile ini(IniFileName);
        DBHost = ini.readString(Database, QStringLiteral("DBHost"), DBHost);
        DBSharePath = ini.readString(Database, QStringLiteral("DBSharePath"), DBSharePath);
        DBUseInternet = ini.readBool(Database, QStringLiteral("DBUseInternet"), DBUseInternet);
        DBName = ini.readString(Database, QStringLiteral("DBName"), DBName);
        DBUser = ini.readString(Database, QStringLiteral("DBUser"), DBUser);
        DBPassword = ini.readString(Database, QStringLiteral("DBPassword"), DBPassword);
        LOBranchID = ini.readInteger(Local, QStringLiteral("LOBranchID"), LOBranchID);
        LOUseImages = ini.readBool(Local, QStringLiteral("LOUseImages"), LOUseImages);
        LOUseTrain = ini.readBool(Local, QStringLiteral("LOUseTrain"), LOUseTrain);
        LOUseBSPrice = ini.readBool(Local, QStringLiteral("LOUseBSPrice"), LOUseBSPrice);
        PFMakeTickets = ini.readBool(ModPF, QStringLiteral("PFMakeTickets"), PFMakeTickets);
        PFPriceCalc = ini.readBool(ModPF, QStringLiteral("PFPriceCalc"), PFPriceCalc);
        OrdBGMakeLabels = ini.readBool(ModOrd, QStringLiteral("OrdBGMakeLabels"), OrdBGMakeLabels);
    }
    SetDatabaseName();
    return ok;
}

void TBOSetupClass::SetDatabaseName()
{
    DBName = LOUseTrain ? TrainingDatabaseName : LiveDatabaseName;
}

bool TBOSetupClass::Save()
{
    SetDatabaseName();
    if (IniFileName.isEmpty())
        return false;
    IniFile ini(IniFileName);
    return ini.writeString(Database, QStringLiteral("DBHost"), DBHost)
        && ini.writeString(Database, QStringLiteral("DBSharePath"), DBSharePath)
        && ini.writeString(Database, QStringLiteral("DBName"), DBName)
        && ini.writeBool(Database, QStringLiteral("DBUseInternet"), DBUseInternet)
        && ini.writeInteger(Local, QStringLiteral("LOBranchID"), LOBranchID)
        && ini.writeBool(Local, QStringLiteral("LOUseImages"), LOUseImages)
        && ini.writeBool(Local, QStringLiteral("LOUseTrain"), LOUseTrain)
        && ini.writeBool(Local, QStringLiteral("LOUseBSPrice"), LOUseBSPrice)
        && ini.writeBool(ModPF, QStringLiteral("PFMakeTickets"), PFMakeTickets)
        && ini.writeBool(ModPF, QStringLiteral("PFPriceCalc"), PFPriceCalc)
        && ini.writeBool(ModOrd, QStringLiteral("OrdBGMakeLabels"), OrdBGMakeLabels);
}

QString TBOSetupClass::GetImagesPath() const
{
    return Paths::fromSettings(DBSharePath) + QStringLiteral("Images/");
}
