#pragma once

// The bare engines the main-road benchmarks measure the system against: sqlite3's C API and
// libpq, statements prepared once, the connection pragmas of DbSession.

#include "platform/db/dbconnectionsettings.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace RawEngines {

// One SQLite database file, opened as DbSession opens it.
class RawSqlite
{
public:
    explicit RawSqlite(const QString &file);
    ~RawSqlite();
    RawSqlite(const RawSqlite &) = delete;
    RawSqlite &operator=(const RawSqlite &) = delete;

    void exec(const char *sql);
    // Prepared once, finalised with the object.
    sqlite3_stmt *prepare(const QString &sql);
    // Throws on a failed step; resets the statement and clears its bindings.
    void done(sqlite3_stmt *statement, int result);
    int changes() const { return sqlite3_changes(m_db); }

private:
    sqlite3 *m_db = nullptr;
    std::vector<sqlite3_stmt *> m_statements;
};

void bindText(sqlite3_stmt *statement, int index, const QByteArray &text);

// A till's sale lines as the raw path reads them: every column but ID as text (NULL as null).
struct TillLines
{
    std::vector<std::string> names;
    std::vector<std::vector<std::optional<std::string>>> rows;
};

TillLines readTillLines(const QString &file);
// The position of a column in the lines' rows; throws when there is none.
int column(const TillLines &lines, const char *name);

// The back office's insert of a line unless one with its number is there ($n or ?n placeholders).
std::string insertSql(const TillLines &lines, bool postgres);
// The stock upsert of SaleLineTransfer with %1..%4 for PLU, ROOT_PLU, branch and adjustment.
extern const char *const RawStockUpsert;

PGconn *connectRaw(const DbConnectionSettings &settings);
// Clears the result; throws with the server's message when it is a failure.
void pgRun(PGconn *connection, PGresult *result);

// The bare copy of till lines into a PostgreSQL back office, statement by statement, in the
// caller's transactions: a line inserted unless its number is there, and for a line added with
// a PLU its stock upsert. Prepares both statements on the connection.
class RawPgLineCopy
{
public:
    RawPgLineCopy(PGconn *connection, const TillLines &lines);

    // The stock change a line added makes: minus its quantity at its branch.
    struct StockChange
    {
        std::string plu;
        long long branch;
        long long adjustment;
    };
    // Inserts row unless the back office holds its number; the stock change it then makes, none
    // when it was there or has no PLU.
    std::optional<StockChange> insertLine(const std::vector<std::optional<std::string>> &row);
    void changeStock(const StockChange &change);

private:
    PGconn *m_connection;
    std::vector<const char *> m_values;
    int m_pluColumn;
    int m_branchColumn;
    int m_quantityColumn;
};

} // namespace RawEngines
