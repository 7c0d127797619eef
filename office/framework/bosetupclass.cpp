#include "office/framework/bosetupclass.h"

#include "platform/files/inifile.h"
#include "platform/files/paths.h"
#include "platform/files/settingstable.h"

#include <QFile>
#include <QFileInfo>

const QString TBOSetupClass::DefaultDBUser = QStringLiteral("postgres");
const QString TBOSetupClass::DefaultDBPassword = QStringLiteral("ZKOrvel");
const QString TBOSetupClass::LiveDatabaseName = QStringLiteral("DATARETAIL");
const QString TBOSetupClass::TrainingDatabaseName = QStringLiteral("DATARETAILTRAIN");

TBOSetupClass::TBOSetupClass()
{
    SetDefaults();
}

const SettingsTable<TBOSetupClass> &TBOSetupClass::Table()
{
    using S = TBOSetupClass;
    // In the order the launcher writes them; the login is read only.
    static const SettingsTable<S> table{
        {"Database", "DBHost", &S::DBHost, QStringLiteral("localhost")},
        {"Database", "DBSharePath", &S::DBSharePath, QString()},
        {"Database", "DBName", &S::DBName, LiveDatabaseName},
        {"Database", "DBUseInternet", &S::DBUseInternet, false},
        {"Database", "DBUser", &S::DBUser, DefaultDBUser, SettingsTable<S>::Secret},
        {"Database", "DBPassword", &S::DBPassword, DefaultDBPassword, SettingsTable<S>::Secret},
        {"Local", "LOBranchID", &S::LOBranchID, 0},
        {"Local", "LOUseImages", &S::LOUseImages, false},
        {"Local", "LOUseTrain", &S::LOUseTrain, false},
        {"Local", "LOUseBSPrice", &S::LOUseBSPrice, true},
        {"ModPF", "PFMakeTickets", &S::PFMakeTickets, true},
        {"ModPF", "PFPriceCalc", &S::PFPriceCalc, true},
        {"ModOrd", "OrdBGMakeLabels", &S::OrdBGMakeLabels, true}};
    return table;
}

void TBOSetupClass::SetDefaults()
{
    Table().setDefaults(*this);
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
    if (ok)
        Table().read(*this, IniFile(IniFileName));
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
    return Table().write(*this, ini);
}

QString TBOSetupClass::GetImagesPath() const
{
    return Paths::fromSettings(DBSharePath) + QStringLiteral("Images/");
}
