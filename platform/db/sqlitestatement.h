#pragma once

#include "platform/db/dbparams.h"

#include <QByteArrayList>
#include <QHash>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// A statement on the embedded database run straight through the sqlite3 C interface, on the
// connection Qt SQL opened. Qt SQL's own work per run (a record of every column, its named
// bindings, its value conversions) costs as much as the statement itself on a hot look-up.
//
// What goes in and comes out is what Qt's SQLite driver does, so callers see no difference:
// values are bound as DbValue::forBinding and Qt bind them, rows read as qlonglong, double,
// QString, QByteArray, NULL as a null QString value; failures are the QSqlError Qt would make.
// SQLite prepares a statement again by itself when the schema changed under it.
class SqliteStatement
{
public:
    // Null when the text cannot be prepared; the reason is in failure.
    static std::unique_ptr<SqliteStatement> prepare(sqlite3 *db, const QString &sql, QSqlError *failure);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Binds the values by name (a placeholder not given is NULL, a name not in the text is
    // ignored) and takes the first step; false with the failure, the statement reset. The
    // values must stay unchanged until reset().
    bool start(const DbParams &values, QSqlError *failure);
    bool hasRow() const { return m_hasRow; }
    // Steps to the next row; false at the end or on a failure (then failure is valid and the
    // statement reset).
    bool next(QSqlError *failure);
    // Ends the run: no lock is held and no value stays bound.
    void reset();

    int columnCount() const;
    QVariant value(int column) const;  // of the current row
    // Whether the result's columns are the ones last named by columnNames().
    bool sameColumns() const;
    QStringList columnNames();

    int changes() const;              // rows the last INSERT, UPDATE or DELETE changed
    QVariant lastInsertId() const;    // invalid when there is none, as Qt gives it

private:
    SqliteStatement(sqlite3 *db, sqlite3_stmt *statement) : m_db(db), m_statement(statement) {}
    int parameterIndex(const QString &name);
    int bind(int index, const QVariant &value);
    QSqlError failed(const QString &step, int code, QSqlError::ErrorType type);

    sqlite3 *m_db;
    sqlite3_stmt *m_statement;
    bool m_hasRow = false;
    QHash<QString, int> m_parameters;  // placeholder name -> index, 0 when not in the text
    QByteArrayList m_columns;          // the column names as the engine gave them last
};
