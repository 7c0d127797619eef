#pragma once

#include "platform/db/dbconnectionsettings.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <vector>

class DbSession;

enum class DbBackend { SQLite, PostgreSQL };

// Names the backend in GoogleTest's output ("GetParam() = SQLite").
void PrintTo(DbBackend backend, std::ostream *out);

// A fresh, empty database for one test, removed again by the destructor: an embedded database
// in a temporary folder, or a new database on the PostgreSQL test server (created from template0
// with C collation, dropped afterwards). The server is named by BRISKO_TEST_PGHOST,
// BRISKO_TEST_PGPORT, BRISKO_TEST_PGUSER, BRISKO_TEST_PGPASSWORD and BRISKO_TEST_PGDATABASE.
class TestDatabase
{
public:
    // Throws DbError when the database cannot be made, among others when PostgreSQL is asked
    // for but not configured.
    explicit TestDatabase(DbBackend backend);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    DbBackend backend() const { return m_backend; }
    const DbConnectionSettings &settings() const { return m_settings; }

    // The backends a benchmark measures: SQLite always; PostgreSQL when configured, or when
    // BRISKO_TEST_REQUIRE_PG=1 (the PostgreSQL run then fails instead of being left out).
    static std::vector<DbBackend> backends();
    // The backends every database test is listed for, whatever the environment: the list CTest
    // keeps must not depend on the settings of the run that first listed it.
    static std::vector<DbBackend> listedBackends();
    // Why a test cannot run on the backend here (empty when it can): PostgreSQL without its
    // test server settings. The test is then skipped with this reason, or fails when
    // BRISKO_TEST_REQUIRE_PG=1.
    static QString unavailableReason(DbBackend backend);
    static bool postgresConfigured();
    static bool postgresRequired();
    static QString backendName(DbBackend backend);  // "SQLite", "PostgreSQL"

private:
    static DbConnectionSettings serverSettings(const QString &databaseName);

    DbBackend m_backend;
    DbConnectionSettings m_settings;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<DbSession> m_admin;  // on the server's test database, to create and drop
    QString m_serverDatabase;
};

// Runs statements straight on an SQLite file (a table file, say), as someone who makes one by
// hand would. Returns the first failure, empty when all of them ran.
QString runOnSqliteFile(const QString &path, const QStringList &statements);
