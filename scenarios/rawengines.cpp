#include "scenarios/rawengines.h"

#include "platform/db/dbsession.h"

#include <stdexcept>

namespace RawEngines {

RawSqlite::RawSqlite(const QString &file)
{
    if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open " + file.toStdString());
    // The pragmas of DbSession's connections.
    exec("PRAGMA journal_mode = WAL");
    exec("PRAGMA foreign_keys = OFF");
    exec("PRAGMA case_sensitive_like = ON");
    sqlite3_busy_timeout(m_db, DbSession::lockTimeoutMs);
}

RawSqlite::~RawSqlite()
{
    for (sqlite3_stmt *statement : m_statements)
        sqlite3_finalize(statement);
    sqlite3_close(m_db);
}

void RawSqlite::exec(const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "?";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

sqlite3_stmt *RawSqlite::prepare(const QString &sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(m_db));
    m_statements.push_back(statement);
    return statement;
}

void RawSqlite::done(sqlite3_stmt *statement, int result)
{
    if (result != SQLITE_DONE && result != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(m_db));
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

void bindText(sqlite3_stmt *statement, int index, const QByteArray &text)
{
    sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

TillLines readTillLines(const QString &file)
{
    RawSqlite till(file);
    sqlite3_stmt *select = till.prepare(QStringLiteral("SELECT * FROM TRANSACTIONSZREAD ORDER BY ID"));
    TillLines lines;
    for (int c = 1; c < sqlite3_column_count(select); ++c)
        lines.names.push_back(sqlite3_column_name(select, c));
    int result;
    while ((result = sqlite3_step(select)) == SQLITE_ROW) {
        std::vector<std::optional<std::string>> row;
        for (int c = 1; c < sqlite3_column_count(select); ++c) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(select, c));
            row.push_back(text ? std::optional<std::string>(text) : std::nullopt);
        }
        lines.rows.push_back(std::move(row));
    }
    till.done(select, result);
    return lines;
}

int column(const TillLines &lines, const char *name)
{
    for (size_t c = 0; c < lines.names.size(); ++c)
        if (QString::fromStdString(lines.names[c]).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return int(c);
    throw std::runtime_error(std::string("no column ") + name);
}

std::string insertSql(const TillLines &lines, bool postgres)
{
    std::string columns;
    std::string values;
    for (size_t c = 0; c < lines.names.size(); ++c) {
        columns += (c ? ", \"" : "\"") + QString::fromStdString(lines.names[c]).toLower().toStdString() + "\"";
        values += (c ? ", " : "") + std::string(postgres ? "$" : "?") + std::to_string(c + 1);
    }
    return "INSERT INTO TRANSACTIONS (" + columns + ") VALUES (" + values
        + ") ON CONFLICT (TRANSACTION_NO, ITEM_NO) DO NOTHING";
}

const char *const RawStockUpsert =
    "INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, BRANCH_NAME, STOCK_QUANTITY)"
    " VALUES (%1, %2, %3, (SELECT NAME FROM BRANCHES WHERE ID = %3), %4)"
    " ON CONFLICT (PLU, BRANCH_ID) DO UPDATE"
    " SET STOCK_QUANTITY = COALESCE(BRANCHSTOCK.STOCK_QUANTITY, 0) + excluded.STOCK_QUANTITY"
    " RETURNING STOCK_QUANTITY";

RawPgLineCopy::RawPgLineCopy(PGconn *connection, const TillLines &lines)
    : m_connection(connection),
      m_values(lines.names.size()),
      m_pluColumn(column(lines, "PLU")),
      m_branchColumn(column(lines, "BRANCH_ID")),
      m_quantityColumn(column(lines, "QUANTITY"))
{
    const QString upsertSql = QString::fromLatin1(RawStockUpsert).arg("$1", "$2", "$3", "$4");
    pgRun(connection, PQprepare(connection, "line", insertSql(lines, true).c_str(), 0, nullptr));
    pgRun(connection, PQprepare(connection, "stock", upsertSql.toUtf8().constData(), 0, nullptr));
}

std::optional<RawPgLineCopy::StockChange> RawPgLineCopy::insertLine(const std::vector<std::optional<std::string>> &row)
{
    for (size_t c = 0; c < row.size(); ++c)
        m_values[c] = row[c] ? row[c]->c_str() : nullptr;
    PGresult *inserted = PQexecPrepared(m_connection, "line", int(m_values.size()), m_values.data(), nullptr, nullptr, 0);
    const bool added = PQresultStatus(inserted) == PGRES_COMMAND_OK && std::string(PQcmdTuples(inserted)) == "1";
    pgRun(m_connection, inserted);
    if (!added || !row[m_pluColumn])
        return std::nullopt;
    return StockChange{*row[m_pluColumn], std::stoll(*row[m_branchColumn]), -std::stoll(*row[m_quantityColumn])};
}

void RawPgLineCopy::changeStock(const StockChange &change)
{
    const std::string root = change.plu.substr(0, 8);
    const std::string branch = std::to_string(change.branch);
    const std::string adjustment = std::to_string(change.adjustment);
    const char *values[] = {change.plu.c_str(), root.c_str(), branch.c_str(), adjustment.c_str()};
    pgRun(m_connection, PQexecPrepared(m_connection, "stock", 4, values, nullptr, nullptr, 0));
}

PGconn *connectRaw(const DbConnectionSettings &settings)
{
    const std::string info = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password=%5")
                                 .arg(settings.host)
                                 .arg(settings.port)
                                 .arg(settings.databaseName, settings.userName, settings.password)
                                 .toStdString();
    PGconn *connection = PQconnectdb(info.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error(message);
    }
    return connection;
}

void pgRun(PGconn *connection, PGresult *result)
{
    const ExecStatusType status = PQresultStatus(result);
    const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    const std::string message = ok ? std::string() : PQerrorMessage(connection);
    PQclear(result);
    if (!ok)
        throw std::runtime_error(message);
}

} // namespace RawEngines
