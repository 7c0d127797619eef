#pragma once

#include "platform/db/dbcatalog.h"

#include <QSqlDatabase>
#include <QString>

class DbSession;

// The set-based ways of moving a table between a database and its table file, used by
// TableFiles wherever they give exactly the rows the value-by-value way gives. Each value still
// travels as a bound value or inside the engine; no SQL is built from data.
namespace TableFileCopy {

// Statements over the table's columns in schema order: with quoteLower the layer's identifiers,
// else the table file's upper-case ones. SELECT orders by the primary key.
QString quotedUpper(const QString &identifier);
QString selectStatement(const DbTableInfo &info, bool quoteLower);
QString insertStatement(const DbTableInfo &info, bool quoteLower);

// Streams the table's rows from session (inside its open transaction) into the table's empty
// table in file, in key order. SQLite copies each value as it is stored; false (nothing
// written) when a value is not in the form the table file keeps, so the caller converts value
// by value instead. PostgreSQL streams the rows as text with COPY. Throws DbError.
bool writeRows(DbSession &session, const DbTableInfo &info, const QSqlDatabase &file);

// Whether every value of the table in the attached table file (schema alias) is already in the
// form the database keeps for its column, so INSERT ... SELECT gives the rows a value-by-value
// load gives. SQLite sessions only.
bool holdsStoredForms(DbSession &session, const DbTableInfo &target, const QString &alias);

// Replaces the rows of the table with those of the attached table file inside the session's
// open transaction: the table's indexes are dropped for the load and made again after it.
void loadAttached(DbSession &session, const DbTableInfo &target, const QString &alias);

} // namespace TableFileCopy
