#pragma once

#include "office/framework/bosetupclass.h"
#include "platform/db/dbconnectionsettings.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtable.h"
#include "platform/log/logwriter.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>
#include <exception>
#include <memory>

class QLabel;
class QSqlRecord;

namespace Office {

// The data module of every back-office program (one per program, created before any form and
// reachable as DMDB). It owns the settings, the one session to the back-office database with
// its three queries and two table cursors, and the daily log
// <data folder>/bologs/<program>/yyyy-mm-dd <program>.log; it checks the user and the rights,
// starts other programs and shows the program's messages.
// Database failures are caught here, logged and reported as a false result.
class TDMDB : public QObject
{
    Q_OBJECT

public:
    // The message-box captions a program is built with.
    static const QString BriskoBackOffice;   // "Brisko Back Office"
    static const QString GlimraMultiClient;  // "Glimra Multi Client"

    enum class MsgBoxIcon { None, Error };
    static constexpr int IdOk = 1;  // what MsgBox returns

    explicit TDMDB(const QString &messageBoxCaption = GlimraMultiClient, QObject *parent = nullptr);
    ~TDMDB() override;

    // Settings, folders and log. False (after the message "Error: There are no settings
    // available.") when the data folder or SetupMUBO.ini is missing; the defaults then stay in
    // force and nothing is logged.
    bool StartUp();
    void SetProgramName();
    // The program file the log and the program name are taken from; the running program's
    // own file unless set (tests set it).
    void SetProgramFile(const QString &filePath) { m_programFile = filePath; }
    void CreateDataFolders();
    bool CreateFolder(const QString &path);

    // True at once when connected. Otherwise connects to the server (or embedded database)
    // named by DBHost and DBName with a busy window; a failure is logged and shown.
    bool ConnectRemoteDB();
    bool DisconnectRemoteDB();
    // Where ConnectRemoteDB connects: DBHost and DBName with DBUser and DBPassword (an absolute
    // folder as DBHost is an embedded back office in <DBHost>/<DBName>/).
    virtual DbConnectionSettings RemoteConnectionSettings() const;

    // Replaces the query's statement, binds the values and runs it; a SELECT leaves its rows
    // on the query. False on failure (logged, nothing shown).
    bool RunQuery(const QString &sql, const DbParams &params, DbQuery &query);
    bool OpenTable(const QString &tableName, DbTable &table);
    void CloseTable(DbTable &table);

    // Starts a program by a command line whose first word is its bare name, found only in the
    // programs' folder; workingFolder "0" = inherit ours. False when it did not start; nothing
    // is shown.
    bool RunProgram(const QString &commandLine, const QString &workingFolder, bool wait);

    // Shows the picture in the image when pictures are on and the file is there; whether the
    // image is visible now.
    bool LoadPicture(QLabel *image, const QString &fileName);

    void WriteLog(const QString &text, bool withTimeStamp);
    void AppendLogLine(const QString &text);
    void LogException(const QString &message, const QString &context = QString());
    void LogException(const std::exception &error, const QString &context = QString());
    void LogAfterPost(const QSqlRecord &record, const QString &tableName);
    // Logs the error and shows its message (a database error's own text).
    void ShowException(const std::exception &error);

    // The program's own message boxes (logged); MsgBox is the plain system box with the
    // program's caption (not logged).
    void ShowMsg(const QString &text);
    bool ConfirmMsg(const QString &text);
    int MsgBox(const QString &text, MsgBoxIcon icon);

    // Black or white, whichever reads better on the background colour (an old-platform
    // colour number: red in the low byte).
    static int ContrastTextColour(int backgroundColour);
    // "major.minor.release.build" of the program file ("v" in front with prefix); empty for a
    // file that carries no version.
    QString GetFileVersion(const QString &fileName, bool withPrefix) const;

    // Users and rights.
    // Recognises the user named in user.txt: the staff ID must name a STAFF row whose user name
    // is the file's user name. Sets UserName, UserID and SecurityLevel.
    bool CheckUser(DbQuery &query, bool showMessage);
    // Whether SecurityLevel may use the function; an empty level matches only rights of an
    // empty level.
    bool CheckSecurity(const QString &functionName, bool showMessage);
    bool WriteUserFile(const QString &userName, const QString &staffId);
    void DeleteUserFile();

    const QString &MessageBoxCaption() const { return m_messageBoxCaption; }
    bool LogEnabled() const { return m_log.logEnabled(); }
    QString LogFileName() const { return m_log.logFileName(); }
    QString LastError() const { return m_log.lastError(); }
    QString ProgramFile() const;

    std::unique_ptr<TBOSetupClass> Settings;
    QString ProgramName;
    QString ExePath;
    QString SecurityLevel;
    QString UserName;
    QString UserID;

    DbSession DBSessionRemote;
    DbQuery DBQueryRemote1;
    DbQuery DBQueryRemote2;
    DbQuery DBQueryRemote3;
    DbTable DBTableRemote1;
    DbTable DBTableRemote2;

private:
    LogWriter m_log;
    QString m_messageBoxCaption;
    QString m_programFile;
};

// The program's data module while it exists.
extern TDMDB *DMDB;

} // namespace Office
