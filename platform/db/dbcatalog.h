#pragma once

#include "platform/db/dbcolumn.h"

#include <QList>
#include <QString>
#include <QStringList>

class DbSession;

// A table as the database's catalogue describes it; columns in schema order, names upper case.
struct DbTableInfo
{
    QString name;
    QList<DbColumn> columns;
    QStringList primaryKey;

    QStringList columnNames() const;
    int indexOf(const QString &column) const;  // ignoring case; -1 when missing
    QString autoIncrementColumn() const;       // empty when none
};

// What the layer reads from either database's catalogue, and the identifier rules of the SQL it
// writes itself.
class DbCatalog
{
public:
    // A plain identifier: a letter or "_", then letters, digits or "_".
    static bool isIdentifier(const QString &name);
    // The identifier as the layer writes it in SQL text: quoted in lower case, which both
    // databases accept for the system's upper-case names and for reserved words such as
    // TRANSACTION. Throws DbError for anything but a plain identifier.
    static QString quoted(const QString &identifier);
    static DbColumnType typeOf(const QString &declaredType);

    static QStringList tableNames(DbSession &session);  // upper case, sorted
    static bool tableExists(DbSession &session, const QString &table);
    // Throws DbError when the table does not exist.
    static DbTableInfo tableInfo(DbSession &session, const QString &table);

    // After rows with explicit IDs have been written into a table with an auto-increment key:
    // on PostgreSQL the identity continues after the highest ID (never going back); SQLite's
    // AUTOINCREMENT does so by itself.
    static void resetAutoIncrement(DbSession &session, const QString &table);
};
