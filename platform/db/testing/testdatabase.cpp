/*
 * Makes a throw-away database and removes it with the object: a temporary folder for SQLite, a
 * newly created server database for PostgreSQL. The PostgreSQL path finds its server through
 * environment variables and uses one admin session for both creating and dropping. Static
 * functions tell which backends to list and why one cannot be used. runOnSqliteFile stands apart
 * and runs statements on a SQLite file directly through Qt.
 */
#include "platform/db/testing/testdatabase.h"

#include "platform/db/dberror.h"
#include "platform/db/dbsession.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

TestDatabase::TestDatabase(DbBackend backend) : m_backend(backend)
{
    if (backend == DbBackend::SQLite) {
        m_folder = std::make_unique<QTemporaryDir>();
        if (!m_folder->isValid())
            throw DbError(DbError::Kind::Other, QStringLiteral("Cannot create a temporary folder"));
        const QString folder = m_folder->filePath(QStringLiteral("DATA"));
        DbSession::createEmbeddedDatabase(folder);
        m_settings = DbConnectionSettings::embedded(folder);
        // m_admin stays null here, which tells the destructor there is no server database to drop;
        // QTemporaryDir deletes the folder itself.
        return;
    }

    if (const QString reason = unavailableReason(backend); !reason.isEmpty())
        throw DbError(DbError::Kind::Connection, reason);
    // Process id and counter keep names apart between test programs running side by side and
    // within one: process 4711 makes brisko_test_4711_1, then brisko_test_4711_2.
    static std::atomic<int> counter{0};
    // Made by the test itself from digits only, so it is safe in the statement text.
    m_serverDatabase = QStringLiteral("brisko_test_%1_%2")
                           .arg(QCoreApplication::applicationPid())
                           .arg(++counter);
    // PostgreSQL creates and drops a database only from a session connected to another one, hence
    // this second session.
    m_admin = std::make_unique<DbSession>();
    m_admin->connect(serverSettings(qEnvironmentVariable("BRISKO_TEST_PGDATABASE")));
    // FILE_COPY makes a database from the small template0 about twice as fast as WAL_LOG.
    m_admin->execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'"
                                    " LC_COLLATE 'C' LC_CTYPE 'C' STRATEGY FILE_COPY")
                         .arg(m_serverDatabase));
    m_settings = serverSettings(m_serverDatabase);
}

TestDatabase::~TestDatabase()
{
    if (!m_admin)
        return;
    // An exception must not leave a destructor. FORCE ends sessions still open on the database,
    // which would otherwise make the drop fail.
    try {
        if (!m_admin->isConnected())
            m_admin->connect(serverSettings(qEnvironmentVariable("BRISKO_TEST_PGDATABASE")));
        m_admin->execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDatabase));
    } catch (const DbError &) {
        // A database left behind on the throw-away test server does no harm.
    }
}

DbConnectionSettings TestDatabase::serverSettings(const QString &databaseName)
{
    bool ok = false;
    int port = qEnvironmentVariableIntValue("BRISKO_TEST_PGPORT", &ok);
    // ok is false when the variable is unset or not a number.
    if (!ok)
        port = DbConnectionSettings::defaultPort;
    return DbConnectionSettings::server(qEnvironmentVariable("BRISKO_TEST_PGHOST"), port, databaseName,
                                        qEnvironmentVariable("BRISKO_TEST_PGUSER"),
                                        qEnvironmentVariable("BRISKO_TEST_PGPASSWORD"));
}

bool TestDatabase::postgresConfigured()
{
    return !qEnvironmentVariableIsEmpty("BRISKO_TEST_PGHOST");
}

bool TestDatabase::postgresRequired()
{
    return qEnvironmentVariable("BRISKO_TEST_REQUIRE_PG") == QLatin1String("1");
}

std::vector<DbBackend> TestDatabase::listedBackends()
{
    return {DbBackend::SQLite, DbBackend::PostgreSQL};
}

QString TestDatabase::unavailableReason(DbBackend backend)
{
    // An empty result means the backend can be used.
    if (backend == DbBackend::SQLite || postgresConfigured())
        return QString();
    return QStringLiteral("no PostgreSQL test server: BRISKO_TEST_PGHOST is not set "
                          "(scripts/with-postgres.sh <command> starts one)");
}

std::vector<DbBackend> TestDatabase::backends()
{
    std::vector<DbBackend> result{DbBackend::SQLite};
    // When PostgreSQL is required it is listed even without a server, so constructing its
    // TestDatabase throws instead of the backend being silently left out.
    if (postgresConfigured() || postgresRequired())
        result.push_back(DbBackend::PostgreSQL);
    return result;
}

QString TestDatabase::backendName(DbBackend backend)
{
    return backend == DbBackend::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

// GoogleTest finds this function by its name and argument type when it prints a test parameter.
void PrintTo(DbBackend backend, std::ostream *out)
{
    *out << TestDatabase::backendName(backend).toStdString();
}

QString runOnSqliteFile(const QString &path, const QStringList &statements)
{
    const QString name = QStringLiteral("hand-made-file");
    // Stays empty on success; otherwise holds the first error, after which no further statement
    // runs.
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            failure = db.lastError().text();
        for (const QString &statement : statements) {
            if (!failure.isEmpty())
                break;
            QSqlQuery query(db);
            if (!query.exec(statement))
                failure = statement + QStringLiteral(": ") + query.lastError().text();
        }
        db.close();
    }
    // Must come after the block above: Qt wants every QSqlDatabase and QSqlQuery on a connection
    // destroyed before the connection is removed.
    QSqlDatabase::removeDatabase(name);
    return failure;
}
