#pragma once

#include <QString>
#include <QStringList>

class DbSession;
class SchemaLoader;

// What setting up one database did: the tables it created, the tables it found and kept, and
// the kept tables whose columns differ from the schema file (each as "TABLE: how").
struct SchemaSetupReport
{
    QStringList createdTables;
    QStringList keptTables;
    QStringList differingTables;

    bool isComplete() const { return differingTables.isEmpty(); }
};

// Brings a database up to the schema file without ever dropping or emptying anything: the
// tables it lacks are created (with their indexes), the tables it has are left as they are and
// compared with the file (column names, order and kinds). All in one transaction, so a failing
// statement leaves the database as it was.
//
// Statements that belong to no table of the file (neither CREATE TABLE nor CREATE INDEX ... ON
// a table) run only on a database that holds none of the file's tables yet.
class SchemaSetup
{
public:
    // Throws DbError when a statement fails (nothing is kept then).
    static SchemaSetupReport apply(DbSession &session, const SchemaLoader &schema);

    // The table a statement creates or indexes; empty for any other statement.
    static QString tableOfStatement(const QString &statement);
};
