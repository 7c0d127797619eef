#pragma once

#include "setup/common/setupoutcome.h"

#include <QString>

namespace Setup {
class TDMDB;
}

// The login and names of one Hostforge setup. The program always asks for "DATARETAIL" and
// "DATARETAILTRAIN" (the names the programs' DBName spells); tests give names of their own.
struct ServerSetupRequest
{
    static inline const QString defaultServer = QStringLiteral("127.0.0.1");
    static inline const QString defaultUser = QStringLiteral("postgres");
    static inline const QString defaultPassword = QStringLiteral("ZKOrvel");

    QString server = defaultServer;  // "host" or "host:port" (port 5432 when not given)
    QString user = defaultUser;
    QString password = defaultPassword;
    QString sqlFile;
    QString maintenanceDatabase = QStringLiteral("postgres");
    QString liveDatabase = QStringLiteral("DATARETAIL");
    QString trainingDatabase = QStringLiteral("DATARETAILTRAIN");
};

// Hostforge's setup on a PostgreSQL server: logs in to the server's maintenance database,
// makes each database that is missing (UTF8, C collation, from template0) and checks those
// that exist, then brings the live and then the training database up to the SQL file. A
// database of another encoding or collation, or one whose name differs only in letter case, is
// reported and not used. The password never appears in a message.
class ServerSetup
{
public:
    explicit ServerSetup(Setup::TDMDB &dm) : m_dm(dm) {}

    SetupOutcome run(const ServerSetupRequest &request);

private:
    QString prepareDatabase(const QString &name);

    Setup::TDMDB &m_dm;
};
