#include "office/framework/bosetupclass.h"

#include "platform/files/fileaccess.h"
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
    LoadProblem.clear();
    SecretWarning.clear();
    if (IniFileName.isEmpty())
        return false;
    // Read once, as a plain file of a bounded size: a FIFO or a link to a device in its place
    // never blocks the program, and a file that is there but cannot be used does not pass for
    // an empty one.
    const IniSnapshot ini(IniFileName);
    if (ini.missing())
        return false;
    const bool ok = ini.problem().isEmpty();
    if (ok) {
        Table().read(*this, ini);
        if (ini.valueExists(QStringLiteral("Database"), QStringLiteral("DBPassword")))
            SecretWarning = FileAccess::readableSecret(IniFileName, QStringLiteral("database password"));
    } else
        LoadProblem = QStringLiteral("Settings file ") + IniFileName + u' ' + ini.problem();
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
