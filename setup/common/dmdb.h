#pragma once

#include "platform/db/dbconnectionsettings.h"
#include "platform/db/dbsession.h"
#include "setup/common/schemasetup.h"

#include <QString>
#include <exception>

class SchemaLoader;

namespace Setup {

// The data module of the database setup programs: a session on the database being set up, and
// for the server a second one on the server's maintenance database, through which the
// databases themselves are made. Every operation catches the database's errors, keeps them in
// LastError as "TDMDB::<operation>: <message>" and answers false; nothing is shown or logged here.
class TDMDB
{
public:
    TDMDB();
    ~TDMDB();
    TDMDB(const TDMDB &) = delete;
    TDMDB &operator=(const TDMDB &) = delete;

    // Embedded databases: the temporary folder is made when missing and must take a file.
    bool SrcConnect(const QString &temporaryFolder);
    // The server: the session on its maintenance database with the setup's login.
    bool SrcConnect(const DbConnectionSettings &maintenanceDatabase);
    void SrcDisconnect();

    // An embedded database: its folder must exist (the setup never makes database folders);
    // the database file in it is made when missing. A server database must exist.
    bool GetDatabase(const DbConnectionSettings &database);
    void FreeDatabase();

    // Brings the database of GetDatabase up to the schema (see SchemaSetup).
    bool RunSQL(const SchemaLoader &schema, SchemaSetupReport &report);

    // "<system temporary folder>/dbsetup/", made when missing (a failure shows at SrcConnect).
    static QString GetTempFolder();
    // The folder of the running program, with a trailing "/".
    const QString &ProgramFolder() const { return m_programFolder; }
    void SetProgramFolder(const QString &folder);  // tests: where the answer file lies

    DbSession DBSessionSRC;   // the server's maintenance database
    DbSession DBDatabaseSRC;  // the database being set up
    QString LastError;

private:
    void SetLastError(const std::exception &exception, const QString &label);

    QString m_programFolder;
};

} // namespace Setup
