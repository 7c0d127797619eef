#include "till/foundation/possetupclass.h"

#include "platform/files/inifile.h"
#include "platform/files/paths.h"
#include "platform/files/settingstable.h"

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

const SettingsTable<TPOSSetupClass> &TPOSSetupClass::Table()
{
    using S = TPOSSetupClass;
    // In the order of the file's layout.
    static const SettingsTable<S> table{
        {"Till", "TillBranchID", &S::TillBranchID, 1},
        {"Till", "TillPOSID", &S::TillPOSID, 1},
        {"Till", "TillIsTrain", &S::TillIsTrain, false},
        {"Hardware", "PrtCOMPort", &S::PrtCOMPort, DefaultPrinterPort},
        {"Hardware", "PrtBaudRate", &S::PrtBaudRate, 38400},
        {"Hardware", "PrtDelay", &S::PrtDelay, 25},
        {"Hardware", "PrtParity", &S::PrtParity, 0},
        {"Hardware", "DisCOMPort", &S::DisCOMPort, QStringLiteral("COM3:")},
        {"Hardware", "DisBaudRate", &S::DisBaudRate, 9600},
        {"Hardware", "DisParity", &S::DisParity, 0},
        {"Hardware", "DrwUse", &S::DrwUse, true},
        {"Hardware", "DrwWaitClosed", &S::DrwWaitClosed, true},
        {"Hardware", "TSHasTouch", &S::TSHasTouch, true},
        {"Hardware", "HWEnabled", &S::HWEnabled, false},
        {"Hardware", "StdPrtExeName", &S::StdPrtExeName, QString()},
        {"Database", "DBHost", &S::DBHost, QString()},
        {"Database", "DBSharePath", &S::DBSharePath, QString()},
        {"Database", "DBName", &S::DBName, LiveDatabase},
        {"Database", "DBUseInternet", &S::DBUseInternet, false},
        {"Database", "DBUser", &S::DBUser, DefaultDBUser(), SettingsTable<S>::Secret},
        {"Database", "DBPassword", &S::DBPassword, DefaultDBPassword(), SettingsTable<S>::Secret},
        {"LiveStock", "LSDelay", &S::LSDelay, 5},
        {"Poll", "PollMaxUnpackMB", &S::PollMaxUnpackMB, 4096},
        {"GlobalFeature", "GFIsBSPrice", &S::GFIsBSPrice, true},
        {"GlobalFeature", "GFIsAllowTransfer", &S::GFIsAllowTransfer, false},
        {"GlobalFeature", "GFIsRemSuspend", &S::GFIsRemSuspend, false},
        {"GlobalFeature", "GFStockFindItem", &S::GFStockFindItem, false},
        {"Rct", "RctPrtEuro", &S::RctPrtEuro, false},
        {"Rct", "RctPrtStaffSname", &S::RctPrtStaffSname, true},
        {"PDQ", "PDQTypeID", &S::PDQTypeID, 0},
        {"PDQ", "PDQHasCashBack", &S::PDQHasCashBack, false},
        {"PDQ", "PDQComPort", &S::PDQComPort, DefaultPrinterPort},
        {"PDQ", "PDQeftposMerchID", &S::PDQeftposMerchID, 1}};
    return table;
}

void TPOSSetupClass::SetDefaults()
{
    Loaded = false;
    Table().setDefaults(*this);
    // An amount: outside the table of plain keys.
    TenderLimit = DefaultTenderLimit();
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
    ReadProblem.clear();
    StartUpWarnings.clear();
    UnknownCardTerminal.clear();
    IdentityProblem.clear();
    if (IniFileName.isEmpty())
        return false;

    // Read once, as a plain file of a bounded size: a FIFO or a link to a device in its place
    // never blocks the start. A file that cannot be used leaves every field as it was.
    const IniSnapshot ini(IniFileName);
    if (ini.missing()) {
        ReadProblem = QStringLiteral("Settings file ") + IniFileName + QStringLiteral(" is missing");
        return false;
    }
    if (!ini.problem().isEmpty()) {
        ReadProblem = QStringLiteral("Settings file ") + IniFileName + u' ' + ini.problem();
        IdentityProblem = ReadProblem;
        StartUpWarnings << ReadProblem + QStringLiteral(".\n\nPOS runs on its default settings as branch ")
                               + QString::number(TillBranchID) + QStringLiteral(", till ") + QString::number(TillPOSID)
                               + u'.';
    } else {
        // Each key falls back to the field's current value.
        Table().read(*this, ini);
        checkValues(ini);
        Loaded = true;
    }
    ApplyTrainingMode();
    return Loaded;
}

namespace {

// A value the till's identity or money depends on, with the values it may take.
struct CheckedInteger
{
    const char *section;
    const char *key;
    int TPOSSetupClass::*field;
    int lowest;
    int highest;
    const char *meaning;
};

} // namespace

void TPOSSetupClass::checkValues(const IniSnapshot &ini)
{
    const QString file = QFileInfo(IniFileName).fileName();
    auto warn = [&](const QString &section, const QString &key, const QString &value, const QString &why,
                    const QString &used) {
        StartUpWarnings << QStringLiteral("%1: [%2] %3=%4 %5; POS uses %6.").arg(file, section, key, value, why, used);
    };
    // Branch and till are the first four digits of every transaction number and serial.
    static const CheckedInteger integers[] = {
        {"Till", "TillBranchID", &TPOSSetupClass::TillBranchID, 1, 99, "is not a branch number from 1 to 99"},
        {"Till", "TillPOSID", &TPOSSetupClass::TillPOSID, 1, 99, "is not a till number from 1 to 99"},
        {"PDQ", "PDQTypeID", &TPOSSetupClass::PDQTypeID, 0, 3, "is no card terminal type (0 to 3)"}};
    TPOSSetupClass defaults;
    for (const CheckedInteger &check : integers) {
        const QString section = QString::fromLatin1(check.section);
        const QString key = QString::fromLatin1(check.key);
        if (!ini.valueExists(section, key))
            continue;
        const QString text = ini.readString(section, key, QString());
        const int value = this->*check.field;
        // A value that is no whole number kept the default; one out of range takes it now.
        const bool number = ini.readInteger(section, key, 0) == ini.readInteger(section, key, 1);
        if (number && value >= check.lowest && value <= check.highest)
            continue;
        this->*check.field = defaults.*check.field;
        if (check.field == &TPOSSetupClass::PDQTypeID) {
            UnknownCardTerminal = text;
            warn(section, key, text, QString::fromLatin1(check.meaning),
                 QStringLiteral("no card terminal and takes no card payments"));
        } else {
            warn(section, key, text, QString::fromLatin1(check.meaning), QString::number(this->*check.field));
            if (IdentityProblem.isEmpty())
                IdentityProblem = StartUpWarnings.constLast();
        }
    }
    // An amount, outside the table of plain keys: one that is no amount above zero keeps the
    // default.
    if (ini.valueExists(QStringLiteral("Till"), QStringLiteral("TenderLimit"))) {
        const QString text = ini.readString(QStringLiteral("Till"), QStringLiteral("TenderLimit"), QString());
        const std::optional<Money> limit = Money::parse(text);
        if (limit && *limit > Money())
            TenderLimit = *limit;
        else
            warn(QStringLiteral("Till"), QStringLiteral("TenderLimit"), text,
                 QStringLiteral("is no amount above 0.00"), TenderLimit.toText());
    }
}

QString TPOSSetupClass::CardPaymentRefusal() const
{
    if (UnknownCardTerminal.isEmpty())
        return QString();
    return QStringLiteral("Card payments cannot be taken: SetupPOS.ini names an unknown card terminal (PDQTypeID=")
           + UnknownCardTerminal + QStringLiteral(").\n\nPlease tell your support person.");
}

QString TPOSSetupClass::PaperMoneyRefusal() const
{
    if (IdentityProblem.isEmpty())
        return QString();
    return QStringLiteral("Credit notes and gift vouchers cannot be issued or redeemed at this till: it runs as branch %1, "
                          "till %2 because its settings are damaged, and would number them as another till's.\n\n")
               .arg(TillBranchID)
               .arg(TillPOSID)
        + IdentityProblem + QStringLiteral("\n\nPlease tell your support person.");
}

QString TPOSSetupClass::DefaultsNote() const
{
    return QStringLiteral(": POS runs on the defaults ") + Table().describe(*this).join(QStringLiteral(", "))
        + QStringLiteral(", TenderLimit=") + TenderLimit.toText();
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
