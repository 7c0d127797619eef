#pragma once

#include "platform/db/dbconnectionsettings.h"
#include "platform/db/dberror.h"

#include "platform/db/dbcatalog.h"
#include "platform/db/sqlitestatement.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class DbFields;
class QSqlError;

// One database session: its own connection to an embedded database or to the PostgreSQL server,
// as the old engine's session and database components together. Two programs may open a till's
// embedded database at once, each with a session of its own. Every failure throws DbError.
//
// Embedded databases are SQLite files in WAL mode; a session waits up to 10 s for a lock
// (busy timeout), LIKE is case-sensitive and foreign keys are off. On PostgreSQL a session
// waits up to 10 s for a row or table lock (lock_timeout).
class DbSession
{
public:
    static constexpr int lockTimeoutMs = 10000;

    DbSession();
    ~DbSession();
    DbSession(const DbSession &) = delete;
    DbSession &operator=(const DbSession &) = delete;

    // Disconnects first when connected. An embedded database must exist (see
    // createEmbeddedDatabase); connecting never creates one.
    void connect(const DbConnectionSettings &settings);
    // Rolls back an open transaction and closes the connection; never throws.
    void disconnect();
    bool isConnected() const;

    bool isSqlite() const { return isConnected() && !m_postgres; }
    bool isPostgres() const { return isConnected() && m_postgres; }
    const DbConnectionSettings &settings() const { return m_settings; }

    // One business action = one transaction. begin() takes the write lock at once on SQLite
    // (so two writers queue instead of failing half-way); beginReadOnly() gives a consistent
    // snapshot for readers. A transaction is not nested: begin() inside one throws.
    void begin();
    void beginReadOnly();
    void commit();    // on failure the transaction is rolled back and DbError thrown
    void rollback();  // never throws; the session is outside a transaction afterwards
    bool inTransaction() const { return m_inTransaction; }
    // Inside a read-write transaction: makes writers of one resource (a list, a document)
    // take turns until the transaction ends, so a check made inside the transaction still holds
    // at its write. SQLite's begin() already holds the database's write lock; on PostgreSQL it
    // is a transaction-scoped advisory lock on a key made from the name. Waits as long as any
    // other lock (lockTimeoutMs), then throws a Busy DbError.
    void lockWriters(const QString &resource);

    // Runs one statement that takes no values (CREATE, DROP, pragmas); values go through DbQuery.
    void execute(const QString &sql);

    // The Qt connection, for DbQuery and the catalogue; throws when not connected, and inside
    // a transaction that a failed statement has spoilt.
    QSqlDatabase database() const;
    // The DbError for a failed statement of this session. A statement that fails inside a
    // transaction ends it on both databases alike (PostgreSQL would refuse every further
    // statement): the work is rolled back at once, every further statement and commit() throw
    // until rollback() (or the DbTransaction guard) closes it.
    DbError statementError(const QSqlError &error);

    // The prepared statement of this SQL text, prepared at its first use and kept while the
    // session lasts, so a statement run again is not prepared again (on PostgreSQL that saves
    // a prepare and a deallocate per call). On SQLite it is the engine's own statement on this
    // connection (direct), on PostgreSQL a Qt query (query) with the placeholders its last run
    // bound. Null when preparing failed: the reason is in failedPrepare.
    // Shared, so a statement in use stays alive while the session forgets it.
    struct PreparedStatement
    {
        std::unique_ptr<SqliteStatement> direct;
        std::optional<QSqlQuery> query;
        QStringList boundNames;
        std::shared_ptr<DbFields> columns;  // the names of its result columns, once read
    };
    std::shared_ptr<PreparedStatement> preparedStatement(const QString &sql, QSqlError *failedPrepare);
    // A statement that failed is prepared afresh at its next use.
    void forgetStatement(const QString &sql);
    // Drops every kept statement and table layout: after a change of the schema through this
    // session (execute() and statements run without values do it themselves).
    void forgetPreparedStatements();

    // The layout of a table as the catalogue gave it last in this session; null when not read
    // yet. DbCatalog::tableInfo fills it.
    const DbTableInfo *knownLayout(const QString &table) const;
    void keepLayout(const DbTableInfo &info);

    // Small values a caller keeps for the life of the connection (e.g. a running count);
    // forgotten at connect and disconnect. Invalid when not set.
    QVariant memo(const QString &key) const { return m_memos.value(key); }
    void setMemo(const QString &key, const QVariant &value) { m_memos.insert(key, value); }
    void forgetMemo(const QString &key) { m_memos.remove(key); }

    // "<folder>/database.sqlite".
    static QString embeddedDatabaseFile(const QString &folder);
    // Makes the folder and an empty database file in it (WAL mode); an existing one is kept.
    static void createEmbeddedDatabase(const QString &folder);

private:
    void checkUsable() const;  // throws when not connected or the transaction is spoilt
    QString openEmbedded();
    QString openServer();
    void runControl(const QString &sql);
    void sendRollback();
    QString withoutPassword(const QString &text) const;

    QString m_connectionName;
    QSqlDatabase m_db;  // the open connection; invalid when not connected
    sqlite3 *m_sqlite = nullptr;  // the engine's handle of an embedded connection
    DbConnectionSettings m_settings;
    bool m_postgres = false;
    bool m_inTransaction = false;
    bool m_transactionFailed = false;
    QHash<QString, std::shared_ptr<PreparedStatement>> m_statements;
    QHash<QString, DbTableInfo> m_layouts;
    QHash<QString, QVariant> m_memos;
};
