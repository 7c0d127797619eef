#include "platform/db/dbsession.h"

#include "platform/files/fileaccess.h"
#include "platform/files/paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <atomic>

namespace {

const QString sqliteDriver = QStringLiteral("QSQLITE");
const QString postgresDriver = QStringLiteral("QPSQL");

QString newConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("DbSession-%1").arg(++counter);
}

// Settings every embedded connection needs; journal_mode is stored in the file, the others
// belong to the connection.
const char *const sqlitePragmas[] = {
    "PRAGMA journal_mode = WAL",
    "PRAGMA foreign_keys = OFF",
    "PRAGMA case_sensitive_like = ON",
};

// More distinct statements than a program runs: past it the kept ones are dropped and
// prepared again as they come.
constexpr int maximumKeptStatements = 256;

// The engine's handle under Qt's embedded connection, on which statements run directly.
sqlite3 *sqliteHandleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

QString busyTimeoutOption()
{
    return QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(DbSession::lockTimeoutMs);
}

} // namespace

DbSession::DbSession() : m_connectionName(newConnectionName()) {}

DbSession::~DbSession()
{
    disconnect();
}

QString DbSession::embeddedDatabaseFile(const QString &folder)
{
    return Paths::join(folder, QStringLiteral("database.sqlite"));
}

void DbSession::createEmbeddedDatabase(const QString &folder)
{
    const QString path = Paths::fromSettings(folder);
    if (!Paths::ensureFolder(path))
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("Could not create the database folder %1").arg(path));
    // The staff's passwords and card numbers are in it: its owner's account only, from the
    // first byte (the engine gives its journal files the database's rights).
    const QString file = embeddedDatabaseFile(path);
    QString failure;
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if ((suffix.isEmpty() || QFileInfo::exists(file + suffix)) && !FileAccess::makeOwnerOnly(file + suffix, &failure))
            throw DbError(DbError::Kind::Other, QStringLiteral("Could not create the database in %1: %2").arg(path, failure));
    }
    const QString connectionName = newConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(sqliteDriver, connectionName);
        db.setDatabaseName(file);
        db.setConnectOptions(busyTimeoutOption());
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL")))
                failure = query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    if (!failure.isEmpty())
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("Could not create the database in %1: %2").arg(path, failure));
}

void DbSession::connect(const DbConnectionSettings &settings)
{
    disconnect();
    forgetPreparedStatements();
    m_memos.clear();
    m_settings = settings;
    m_postgres = !settings.isEmbedded();
    const QString failure = m_postgres ? openServer() : openEmbedded();
    if (!failure.isEmpty()) {
        disconnect();
        throw DbError(DbError::Kind::Connection, withoutPassword(failure));
    }
    // Kept at hand: looking the connection up by name takes a global lock on every statement.
    m_db = QSqlDatabase::database(m_connectionName, false);
    if (!m_postgres) {
        m_sqlite = sqliteHandleOf(m_db);
        if (!m_sqlite) {
            disconnect();
            throw DbError(DbError::Kind::Connection, QStringLiteral("The embedded connection gives no engine handle"));
        }
    }
}

// Each open function keeps its Qt handles in its own scope, so that a failed connection can be
// removed without handles still in use; it returns the reason of a failure.
QString DbSession::openEmbedded()
{
    const QString folder = Paths::resolveCaseInsensitive(m_settings.embeddedFolder);
    const QString file = embeddedDatabaseFile(folder);
    if (!QFileInfo(file).isFile())
        return QStringLiteral("The database does not exist: %1").arg(folder);

    QSqlDatabase db = QSqlDatabase::addDatabase(sqliteDriver, m_connectionName);
    db.setDatabaseName(file);
    db.setConnectOptions(busyTimeoutOption());
    if (!db.open())
        return QStringLiteral("Cannot open the database %1: %2").arg(folder, db.lastError().text());
    for (const char *pragma : sqlitePragmas) {
        QSqlQuery query(db);
        // A file that is no database fails here, not at open.
        if (!query.exec(QString::fromLatin1(pragma)))
            return QStringLiteral("Cannot open the database %1: %2")
                .arg(folder, query.lastError().databaseText());
    }
    return QString();
}

QString DbSession::openServer()
{
    if (m_settings.port == 0)
        return QStringLiteral("The database host has no valid port: %1").arg(m_settings.description());

    QSqlDatabase db = QSqlDatabase::addDatabase(postgresDriver, m_connectionName);
    db.setHostName(m_settings.host);
    db.setPort(m_settings.port);
    db.setDatabaseName(m_settings.databaseName);
    db.setUserName(m_settings.userName);
    db.setPassword(m_settings.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    if (!db.open())
        return QStringLiteral("Cannot connect to %1: %2")
            .arg(m_settings.description(), m_settings.withoutLogin(db.lastError().databaseText().trimmed()));
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SET lock_timeout = %1").arg(lockTimeoutMs)))
        return query.lastError().text();
    return QString();
}

void DbSession::disconnect()
{
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    if (m_inTransaction)
        rollback();
    // Kept statements hold the connection: they go before it.
    forgetPreparedStatements();
    m_memos.clear();
    m_db = QSqlDatabase();
    m_sqlite = nullptr;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_inTransaction = false;
    m_transactionFailed = false;
}

bool DbSession::isConnected() const
{
    return m_db.isOpen();
}

QSqlDatabase DbSession::database() const
{
    checkUsable();
    return m_db;
}

void DbSession::checkUsable() const
{
    if (!isConnected())
        throw DbError(DbError::Kind::Connection, QStringLiteral("The database is not connected"));
    if (m_transactionFailed)
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("The transaction failed and must be rolled back"));
}

DbError DbSession::statementError(const QSqlError &error)
{
    if (m_inTransaction && !m_transactionFailed) {
        // Rolled back at once: the locks go now, not when the caller gets round to rollback().
        m_transactionFailed = true;
        sendRollback();
    }
    const DbError result = DbError::fromSqlError(error, m_postgres);
    if (!m_settings.password.isEmpty() && result.message().contains(m_settings.password))
        return DbError(result.kind(), withoutPassword(result.message()), result.nativeCode());
    return result;
}

QString DbSession::withoutPassword(const QString &text) const
{
    QString cleaned = text;
    if (!m_settings.password.isEmpty())
        cleaned.replace(m_settings.password, QStringLiteral("********"));
    return cleaned;
}

void DbSession::runControl(const QString &sql)
{
    QSqlQuery query(database());
    if (!query.exec(sql))
        throw statementError(query.lastError());
}

void DbSession::begin()
{
    if (m_inTransaction)
        throw DbError(DbError::Kind::Other, QStringLiteral("A transaction is already active"));
    runControl(m_postgres ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    m_inTransaction = true;
}

void DbSession::lockWriters(const QString &resource)
{
    if (!m_inTransaction)
        throw DbError(DbError::Kind::Other, QStringLiteral("Writers can only be locked inside a transaction"));
    if (!m_postgres)
        return;
    // A stable 64-bit key for the name: the first eight bytes of its SHA-1.
    const QByteArray digest = QCryptographicHash::hash(resource.toUtf8(), QCryptographicHash::Sha1);
    qint64 key = 0;
    for (int i = 0; i < 8; ++i)
        key = (key << 8) | quint8(digest.at(i));
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT pg_advisory_xact_lock(:KEY)"));
    query.bindValue(QStringLiteral(":KEY"), key);
    if (!query.exec())
        throw statementError(query.lastError());
}

void DbSession::beginReadOnly()
{
    if (m_inTransaction)
        throw DbError(DbError::Kind::Other, QStringLiteral("A transaction is already active"));
    runControl(m_postgres ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")
                          : QStringLiteral("BEGIN DEFERRED"));
    m_inTransaction = true;
}

void DbSession::commit()
{
    if (!m_inTransaction)
        throw DbError(DbError::Kind::Other, QStringLiteral("No transaction is active"));
    try {
        runControl(QStringLiteral("COMMIT"));
    } catch (const DbError &) {
        rollback();
        throw;
    }
    m_inTransaction = false;
}

void DbSession::rollback()
{
    if (!m_inTransaction)
        return;
    const bool rolledBack = m_transactionFailed;
    m_inTransaction = false;
    m_transactionFailed = false;
    if (!rolledBack)
        sendRollback();
}

void DbSession::sendRollback()
{
    if (!isConnected())
        return;  // a lost connection has rolled back already
    QSqlQuery query(m_db);
    query.exec(QStringLiteral("ROLLBACK"));
}

void DbSession::execute(const QString &sql)
{
    forgetPreparedStatements();
    runControl(sql);
}

std::shared_ptr<DbSession::PreparedStatement> DbSession::preparedStatement(const QString &sql,
                                                                          QSqlError *failedPrepare)
{
    // Checked on every use: a spoilt transaction refuses kept statements too.
    checkUsable();
    const auto found = m_statements.constFind(sql);
    if (found != m_statements.constEnd())
        return found.value();
    if (m_statements.size() >= maximumKeptStatements)
        m_statements.clear();
    auto statement = std::make_shared<PreparedStatement>();
    if (!m_postgres) {
        statement->direct = SqliteStatement::prepare(m_sqlite, sql, failedPrepare);
        if (!statement->direct)
            return nullptr;
        m_statements.insert(sql, statement);
        return statement;
    }
    QSqlQuery &query = statement->query.emplace(m_db);
    query.setForwardOnly(true);
    // NUMERIC columns arrive as exact decimal text instead of double.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!query.prepare(sql)) {
        *failedPrepare = query.lastError();
        return nullptr;
    }
    m_statements.insert(sql, statement);
    return statement;
}

void DbSession::forgetStatement(const QString &sql)
{
    m_statements.remove(sql);
}

void DbSession::forgetPreparedStatements()
{
    m_statements.clear();
    m_layouts.clear();
}

const DbTableInfo *DbSession::knownLayout(const QString &table) const
{
    const auto found = m_layouts.constFind(table.toUpper());
    return found == m_layouts.constEnd() ? nullptr : &found.value();
}

void DbSession::keepLayout(const DbTableInfo &info)
{
    m_layouts.insert(info.name.toUpper(), info);
}
