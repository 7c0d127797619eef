#include "office/framework/dmdb.h"

#include "core/formats.h"
#include "common/dialogs/waitclass.h"
#include "office/framework/programlauncher.h"
#include "office/framework/userfile.h"
#include "platform/db/dbconnectionsettings.h"
#include "platform/db/dberror.h"
#include "platform/files/paths.h"
#include "platform/files/picturefile.h"
#include "platform/messages/messages.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QSqlRecord>

namespace Office {

TDMDB *DMDB = nullptr;

namespace {

QString errorText(const std::exception &error)
{
    if (const auto *dbError = dynamic_cast<const DbError *>(&error))
        return dbError->message();
    return QString::fromUtf8(error.what());
}

} // namespace

const QString TDMDB::BriskoBackOffice = QStringLiteral("Brisko Back Office");
const QString TDMDB::GlimraMultiClient = QStringLiteral("Glimra Multi Client");

TDMDB::TDMDB(const QString &messageBoxCaption, QObject *parent)
    : QObject(parent)
    , Settings(std::make_unique<TBOSetupClass>())
    , DBQueryRemote1(DBSessionRemote)
    , DBQueryRemote2(DBSessionRemote)
    , DBQueryRemote3(DBSessionRemote)
    , DBTableRemote1(DBSessionRemote)
    , DBTableRemote2(DBSessionRemote)
    , m_messageBoxCaption(messageBoxCaption)
{
    setObjectName(QStringLiteral("DMDB"));
    ExePath = Paths::programsFolder() + u'/';
    const auto logPosted = [this](const QString &tableName, const QSqlRecord &record) {
        LogAfterPost(record, tableName);
    };
    DBTableRemote1.setAfterPost(logPosted);
    DBTableRemote2.setAfterPost(logPosted);
    DMDB = this;
}

TDMDB::~TDMDB()
{
    DisconnectRemoteDB();
    WriteLog(QStringLiteral("[=]program stopped[=]"), false);
    WriteLog(QFileInfo(ProgramFile()).fileName(), true);
    AppendLogLine(QString());
    if (DMDB == this)
        DMDB = nullptr;
}

QString TDMDB::ProgramFile() const
{
    return m_programFile.isEmpty() ? QCoreApplication::applicationFilePath() : m_programFile;
}

void TDMDB::SetProgramName()
{
    const QString fileName = QFileInfo(ProgramFile()).fileName();
    ProgramName = fileName.section(u'.', 0, 0);
}

bool TDMDB::StartUp()
{
    SetProgramName();
    if (!(Settings->Prepare() && Settings->Load())) {
        // A file that is there but damaged is named, with what is wrong with it.
        const QString problem = Settings->LoadProblem;
        MsgBox(QStringLiteral("Error: There are no settings available.")
                   + (problem.isEmpty() ? QString() : QStringLiteral("\n\n") + problem),
               MsgBoxIcon::Error);
        return false;
    }
    const QString logFolder = Settings->DataPath + QStringLiteral("bologs/") + ProgramName + u'/';
    CreateDataFolders();
    // Fixed now: a program running past midnight goes on writing into the file of its start.
    m_log.setLogFileName(logFolder + Formats::dateText(QDate::currentDate()) + u' ' + ProgramName
                         + QStringLiteral(".log"));
    m_log.setLogEnabled(true);
    WriteLog(QStringLiteral("[=]program started[=]"), false);
    WriteLog(QFileInfo(ProgramFile()).fileName(), true);
    if (!Settings->SecretWarning.isEmpty()) {
        WriteLog(Settings->SecretWarning, true);
        Messages::show(Settings->SecretWarning + u'.', m_messageBoxCaption, MessageKind::Warning);
    }
    return true;
}

void TDMDB::CreateDataFolders()
{
    const QString dataPath = Settings->DataPath;
    const QStringList folders = {dataPath + QStringLiteral("bologs/"),
                                 dataPath + QStringLiteral("bologs/") + ProgramName + u'/',
                                 dataPath + QStringLiteral("harvester/"), dataPath + QStringLiteral("labels/")};
    for (const QString &folder : folders) {
        if (!CreateFolder(folder))
            return;
    }
}

bool TDMDB::CreateFolder(const QString &path)
{
    if (QFileInfo(path).isDir() || QDir().mkdir(path))
        return true;
    MsgBox(QStringLiteral("Could not create directory: \n") + path, MsgBoxIcon::Error);
    return false;
}

bool TDMDB::ConnectRemoteDB()
{
    if (DBSessionRemote.isConnected())
        return true;
    TWaitClass wait;
    try {
        wait.Show(QStringLiteral("Please wait... Connecting to Back Office: ") + Settings->DBHost, false);
        QCoreApplication::processEvents();
        DBSessionRemote.disconnect();
        // DBUseInternet chose the old engine's wire protocol; both kinds of connection are the
        // same to the databases used now.
        const DbConnectionSettings connection = RemoteConnectionSettings();
        QCoreApplication::processEvents();
        DBSessionRemote.connect(connection);
        wait.Close();
        return true;
    } catch (const std::exception &error) {
        wait.Close();
        LogException(error);
        MsgBox(QStringLiteral("TDMDB::ConnectRemoteDB ") + errorText(error), MsgBoxIcon::Error);
        return false;
    }
}

DbConnectionSettings TDMDB::RemoteConnectionSettings() const
{
    return DbConnectionSettings::fromSettings(Settings->DBHost, Settings->DBName, Settings->DBUser, Settings->DBPassword);
}

bool TDMDB::DisconnectRemoteDB()
{
    try {
        DBQueryRemote1.close();
        DBQueryRemote2.close();
        DBQueryRemote3.close();
        DBTableRemote1.close();
        DBTableRemote2.close();
        DBSessionRemote.disconnect();
        return true;
    } catch (const std::exception &error) {
        LogException(error);
        return false;
    }
}

bool TDMDB::RunQuery(const QString &sql, const DbParams &params, DbQuery &query)
{
    try {
        query.run(sql, params);
        return true;
    } catch (const std::exception &error) {
        query.close();
        LogException(error);
        return false;
    }
}

bool TDMDB::OpenTable(const QString &tableName, DbTable &table)
{
    try {
        table.close();
        table.open(tableName);
        return true;
    } catch (const std::exception &error) {
        LogException(error);
        return false;
    }
}

void TDMDB::CloseTable(DbTable &table)
{
    try {
        table.close();
    } catch (const std::exception &error) {
        LogException(error);
    }
}

bool TDMDB::RunProgram(const QString &commandLine, const QString &workingFolder, bool wait)
{
    return ProgramLauncher::current().runProgram(commandLine, workingFolder, wait);
}

bool TDMDB::LoadPicture(QLabel *image, const QString &fileName)
{
    if (!image)
        return false;
    const QString path = Paths::resolveCaseInsensitive(fileName);
    if (Settings->LOUseImages && QFileInfo::exists(path)) {
        QString error;
        const QImage picture = PictureFile::read(path, &error);
        if (!picture.isNull()) {
            image->setPixmap(QPixmap::fromImage(picture));
            image->setVisible(true);
        } else {
            LogException(QStringLiteral("Cannot load the picture %1").arg(error));
            image->setVisible(false);
        }
        return !image->isHidden();
    }
    image->setVisible(false);
    return false;
}

void TDMDB::WriteLog(const QString &text, bool withTimeStamp)
{
    m_log.writeLog(text, withTimeStamp);
}

void TDMDB::AppendLogLine(const QString &text)
{
    m_log.appendLogLine(text);
}

void TDMDB::LogException(const QString &message, const QString &context)
{
    m_log.logException(message, context);
}

void TDMDB::LogException(const std::exception &error, const QString &context)
{
    LogException(errorText(error), context);
}

void TDMDB::LogAfterPost(const QSqlRecord &record, const QString &tableName)
{
    m_log.logAfterPost(tableName, record);
}

void TDMDB::ShowMsg(const QString &text)
{
    WriteLog(text, true);
    Messages::show(text);
}

bool TDMDB::ConfirmMsg(const QString &text)
{
    WriteLog(text, true);
    return Messages::confirm(text);
}

int TDMDB::MsgBox(const QString &text, MsgBoxIcon icon)
{
    Messages::show(text, m_messageBoxCaption, icon == MsgBoxIcon::Error ? MessageKind::Error : MessageKind::Information);
    return IdOk;
}

int TDMDB::ContrastTextColour(int backgroundColour)
{
    const int red = backgroundColour & 0xFF;
    const int green = (backgroundColour >> 8) & 0xFF;
    const int blue = (backgroundColour >> 16) & 0xFF;
    return 2 * red + 5 * green + blue >= 1024 ? 0 : 0xFFFFFF;
}

QString TDMDB::GetFileVersion(const QString &fileName, bool withPrefix) const
{
    // Programs carry their version in the application object, not in the file: only the
    // running program's own file has one.
    QString version;
    if (QFileInfo(fileName).canonicalFilePath() == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath()) {
        QStringList parts = QCoreApplication::applicationVersion().split(u'.', Qt::SkipEmptyParts);
        if (!parts.isEmpty()) {
            while (parts.size() < 4)
                parts.append(QStringLiteral("0"));
            version = parts.mid(0, 4).join(u'.');
        }
    }
    return withPrefix ? QStringLiteral("v") + version : version;
}

bool TDMDB::CheckUser(DbQuery &query, bool showMessage)
{
    UserFile::Contents contents;
    QString error;
    const bool complete = UserFile(Settings->DataPath).read(&contents, &error);
    if (contents.lines >= 1)
        UserName = contents.userName;
    if (contents.lines >= 2)
        UserID = contents.staffId;
    if (!complete)
        LogException(error);

    bool recognised = false;
    bool idIsNumber = false;
    const qint64 staffId = UserID.toLongLong(&idIsNumber);
    if (!UserID.isEmpty() && idIsNumber
        && RunQuery(QStringLiteral("SELECT USERNAME, SECURITY_LEVEL FROM STAFF WHERE ID = :ID"), {{QStringLiteral("ID"), staffId}},
                    query)
        && !query.isEmpty()) {
        // user.txt is only trusted when its two lines belong together.
        if (query.text(QStringLiteral("USERNAME")) == UserName) {
            SecurityLevel = query.text(QStringLiteral("SECURITY_LEVEL"));
            recognised = true;
        } else {
            WriteLog(QStringLiteral("user.txt: staff ID %1 does not belong to user %2").arg(UserID, UserName), true);
        }
    }
    if (!recognised && showMessage) {
        // A file that is there but not trusted says why, so that it can be put right.
        const QString unknown = QStringLiteral("Unknown or invalid user credentials.");
        MsgBox(contents.refused ? unknown + QStringLiteral("\n\n") + error : unknown, MsgBoxIcon::Error);
    }
    return recognised;
}

bool TDMDB::CheckSecurity(const QString &functionName, bool showMessage)
{
    if (!ConnectRemoteDB())
        return false;
    // An empty text is stored as NULL, so an empty level can only match rights whose level
    // is empty too.
    const bool emptyLevel = SecurityLevel.isEmpty();
    const QString sql = emptyLevel
        ? QStringLiteral("SELECT SECURITY_LEVEL FROM SECURITY WHERE (SECURITY_LEVEL IS NULL OR SECURITY_LEVEL = '') "
                         "AND SECURITY_FUNCTION = :FUNCTION")
        : QStringLiteral("SELECT SECURITY_LEVEL FROM SECURITY WHERE SECURITY_LEVEL = :LEVEL "
                         "AND SECURITY_FUNCTION = :FUNCTION");
    DbParams params = {{QStringLiteral("FUNCTION"), functionName}};
    if (!emptyLevel)
        params.append({QStringLiteral("LEVEL"), SecurityLevel});
    if (RunQuery(sql, params, DBQueryRemote1) && !DBQueryRemote1.isEmpty())
        return true;
    if (showMessage)
        ShowMsg(QStringLiteral("Sorry, you do not have the required security level for function: ") + functionName);
    return false;
}

void TDMDB::ShowException(const std::exception &error)
{
    LogException(error);
    ShowMsg(errorText(error));
}

bool TDMDB::WriteUserFile(const QString &userName, const QString &staffId)
{
    QString error;
    if (UserFile(Settings->DataPath).write(userName, staffId, &error))
        return true;
    LogException(error);
    ShowMsg(error);
    return false;
}

void TDMDB::DeleteUserFile()
{
    UserFile(Settings->DataPath).remove();
}

} // namespace Office
