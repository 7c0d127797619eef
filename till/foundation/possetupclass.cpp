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
    if (IniFileName.isEmpty())
        return false;

    // A file that cannot be used leaves every field as it was, and says why.
    const QFileInfo info(IniFileName);
    QFile file(IniFileName);
    if (!info.exists())
        ReadProblem = QStringLiteral("is missing");
    else if (info.isDir())
        ReadProblem = QStringLiteral("is a folder, not a file");
    else if (!file.open(QIODevice::ReadOnly))
        ReadProblem = QStringLiteral("cannot be read (") + file.errorString() + u')';
    else if (const QString encoding = UnreadableEncoding(file.read(4096)); !encoding.isEmpty())
        ReadProblem = QStringLiteral("is not in a text encoding POS reads (") + encoding + u')';
    file.close();
    if (ReadProblem.isEmpty()) {
        // Each key falls back to the field's current value.
        Table().read(*this, IniFile(IniFileName));
        // An amount, outside the table of plain keys: one that is no amount above zero keeps
        // the default.
        const std::optional<Money> limit = Money::parse(IniFile(IniFileName).readString("Till", "TenderLimit", QString()));
        if (limit && *limit > Money())
            TenderLimit = *limit;
        Loaded = true;
    } else {
        ReadProblem = QStringLiteral("Settings file ") + IniFileName + u' ' + ReadProblem;
    }

    if (info.exists())
        ApplyTrainingMode();
    return Loaded;
}

QString TPOSSetupClass::UnreadableEncoding(const QByteArray &start)
{
    // Settings files are single-byte or UTF-8 text, which never holds a NUL byte; Windows
    // editors save "Unicode" as UTF-16 (or UTF-32), with or without a byte-order mark.
    if (start.startsWith(QByteArray("\xFF\xFE\x00\x00", 4)) || start.startsWith(QByteArray("\x00\x00\xFE\xFF", 4)))
        return QStringLiteral("UTF-32");
    if (start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF") || start.contains('\0'))
        return QStringLiteral("UTF-16");
    return QString();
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
