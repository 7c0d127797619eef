#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DbSession;

struct SchemaColumn
{
    QString name;  // upper case, without quotes
    QString type;  // as declared: "VARCHAR(30)", "NUMERIC(19,4)", "DOUBLE PRECISION"
};

struct SchemaTable
{
    QString name;  // upper case
    QList<SchemaColumn> columns;

    QStringList columnNames() const;
};

// The schema file in its portable form: statements end with ";" at the end of a line, "--"
// starts a comment, an auto-increment key is "ID INTEGER PRIMARY KEY AUTOINCREMENT". SQLite runs
// the statements as written; for PostgreSQL the key becomes an identity column and BLOB BYTEA.
//
//     SchemaLoader schema(SchemaLoader::findSchemaFile());
//     schema.createTables(session);
class SchemaLoader
{
public:
    // Reads and parses the file; throws DbError when it cannot be read.
    explicit SchemaLoader(const QString &fileName);
    static SchemaLoader fromText(const QString &text);

    // The copy beside the programs ("schema/schema.sql" in the programs' folder) when there is
    // one, otherwise the file of the source tree the build was made from.
    static QString findSchemaFile();

    const QStringList &statements() const { return m_statements; }
    const QList<SchemaTable> &tables() const { return m_tables; }  // in file order
    QStringList tableNames() const;
    const SchemaTable *table(const QString &name) const;  // nullptr when missing

    // Runs every statement in one transaction: all tables are made, or none.
    void createTables(DbSession &session) const;

    // A statement of the file as PostgreSQL takes it.
    static QString forPostgres(const QString &statement);

private:
    SchemaLoader() = default;
    void parse(const QString &text);

    QStringList m_statements;
    QList<SchemaTable> m_tables;
};
