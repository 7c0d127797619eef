#pragma once

#include "platform/db/dbcatalog.h"

#include <QSqlDatabase>
#include <QString>

#include <vector>

class DbSession;

// The set-based ways of moving a table between a database and its table file, used by
// TableFiles wherever they give exactly the rows the value-by-value way gives. Each value still
// travels as a bound value or inside the engine; no SQL is built from data.
namespace TableFileCopy {

// Statements over the table's columns in schema order: with quoteLower the layer's identifiers,
// else the table file's upper-case ones, inside schema (an attached database) when given.
// SELECT orders by the primary key. CREATE makes the table file's table.
QString quotedUpper(const QString &identifier);
QString createStatement(const DbTableInfo &info, const QString &schema = {});
QString selectStatement(const DbTableInfo &info, bool quoteLower);
QString insertStatement(const DbTableInfo &info, bool quoteLower, const QString &schema = {});

// Streams the table's rows from session (inside its open transaction) into the table's empty
// table in file, in key order: file is the table file's own connection, or the session's own
// with the table file attached as schema. SQLite copies each value as it is stored; false
// (nothing written) when a value is not in the form the table file keeps, so the caller
// converts value by value instead. PostgreSQL streams the rows as text with COPY. Throws DbError.
bool writeRows(DbSession &session, const DbTableInfo &info, const QSqlDatabase &file, const QString &schema = {});

// SQLite sessions: copies the table's rows as they are stored, whole records at a time inside
// the engine, into the empty table of the table file attached to the session as schema, in key
// order; false, nothing written, when the table's columns are not info's. The file then holds
// the stored values as they are: keepFileForms puts it right. Throws DbError.
bool copyWholeRecords(DbSession &session, const DbTableInfo &info, const QString &schema);

// In a table file written by copyWholeRecords (open as file, in a transaction of its own),
// rewrites each row that holds a value in another form than the table file keeps (an empty
// text, money off its four places, ...) as writeRows would have written it. Returns the row
// numbers of the rows writeRows leaves to the value-by-value conversion. Throws DbError.
std::vector<qint64> keepFileForms(const QSqlDatabase &file, const DbTableInfo &info);

// Whether every value of the table in the attached table file (schema alias) is already in the
// form the database keeps for its column, so INSERT ... SELECT gives the rows a value-by-value
// load gives. SQLite sessions only.
bool holdsStoredForms(DbSession &session, const DbTableInfo &target, const QString &alias);

// Replaces the rows of the table with those of the attached table file inside the session's
// open transaction: the table's indexes are dropped for the load and made again after it.
void loadAttached(DbSession &session, const DbTableInfo &target, const QString &alias);

} // namespace TableFileCopy
