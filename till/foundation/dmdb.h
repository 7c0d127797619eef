#pragma once

#include "core/money.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtable.h"

#include <QList>
#include <QPair>
#include <QSqlRecord>
#include <QString>
#include <exception>

class TDMHWS;
class TPOSSetupClass;

namespace Till {

// The till's database data module: the local session on the till's own database (every sale,
// tender and drawer event is written there) and the remote session to the back office (credit
// notes, gift vouchers and the Z read's transfer only). It runs SQL for the rest of POS, checks
// rights against the till's copy of SECURITY, keeps the signed-on user, records drawer openings
// without a sale, and writes every row posted through its tables into the till log.
//
// Every operation catches the database's errors, logs them and answers false (or empty).
class TDMDB
{
public:
    explicit TDMDB(TDMHWS &hws);
    ~TDMDB();
    TDMDB(const TDMDB &) = delete;
    TDMDB &operator=(const TDMDB &) = delete;

    // The settings of TDMHWS; before anything else of this module.
    void SetSetup(TPOSSetupClass *settings);

    // Opens the till's embedded database (the database path of the settings). A failure is
    // shown and ends the program when control returns to the event loop.
    bool ConnectLocalDB();
    bool DisconnectLocalDB();
    // Connects to the back office (DBHost: PostgreSQL "host[:port]", or a folder holding the
    // embedded back office), reusing an open connection. An unreachable back office is logged
    // and answers false; it never ends the till.
    bool ConnectRemoteDB(bool showError);
    bool DisconnectRemoteDB();

    // Runs sql with its values bound by name on query; a SELECT leaves its rows on query.
    // A failure is logged and shown, and leaves the query closed.
    bool RunQuery(const QString &sql, const DbParams &values, DbQuery &query);
    // Opens table on the named table; a failure is only logged.
    bool OpenTable(DbTable &table, const QString &tableName);

    // Whether the signed-on user's level holds the right; a user without a level holds none.
    bool CheckSecurity(const QString &functionName, bool showMessage);
    void ClearUser();

    // Record a drawer opening in OPENTILL and OPENTILLZREAD, both rows or neither, with one
    // time stamp. The result is the new OPENTILL ID as text, empty on failure.
    QString SaveNoSale(int reasonId, const QString &reason);
    QString SavePayoutPayIn(const QString &type, int reasonId, const Money &amount, const QString &reason);

    void LogException(const std::exception &exception, const QString &context = QString());
    void LogAfterPost(const QSqlRecord &record, const QString &tableName);
    void MsgBox(const QString &text);

    TDMHWS &HWS() const { return m_hws; }
    TPOSSetupClass *Settings() const { return m_settings; }
    // Set when a failed local database asked the program to end.
    bool TerminateRequested() const { return m_terminateRequested; }

    // The signed-on user; empty when nobody is signed on.
    QString SecurityLevel;
    QString UserID;
    QString UserName;
    QString FirstName;

    DbSession SessionLocal;
    DbQuery DBQueryLocal1;
    DbQuery DBQueryLocal2;
    DbTable DBTableLocal1;
    DbTable DBTableLocal2;
    DbSession SessionRemote;
    DbQuery DBQueryRemote1;
    DbQuery DBQueryRemote2;
    DbQuery DBQueryRemote3;
    DbTable DBTableRemote1;
    DbTable DBTableRemote2;
    DbTable DBTableRemote3;

private:
    QString saveDrawerEvent(const QString &operation, const QString &type, int reasonId, const Money &amount,
                            const QString &reason);
    void requestTermination();
    QString withoutLogin(const QString &message) const;

    TDMHWS &m_hws;
    TPOSSetupClass *m_settings = nullptr;
    bool m_terminateRequested = false;
    // While a drawer event is being written, its after-post records wait for the commit, so
    // the log never shows a row that was rolled back.
};

// The one till data module of the running program (set by its constructor).
extern TDMDB *DMDB;

} // namespace Till
