#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class DbSession;

// Table files carry whole tables between databases (the master data from the back office to the
// tills). A table file is a self-contained SQLite file "<TABLE>.tbl" holding that one table with
// the columns of the schema in schema order; money keeps its decimal value, dates and times are
// written in their canonical texts, so every value arrives as it left.
class TableFiles
{
public:
    // How the rows travel: Direct goes through the engines themselves (SQLite copies stored
    // values, PostgreSQL streams COPY text, a SQLite target loads by INSERT ... SELECT with its
    // indexes made after the load) wherever that gives the same rows as ValueByValue, which
    // converts every value through its portable type and takes over for values kept in other
    // forms. Both give the same files and the same tables.
    enum class Copy { Direct, ValueByValue };

    // "<folder>/<TABLE>.tbl", the table name in upper case.
    static QString fileName(const QString &folder, const QString &tableName);

    // Writes the table's rows, read from session inside one read transaction (or inside the
    // session's open transaction), into its table file in folder. The file is written under a
    // temporary name and renamed into place, so a reader never sees half a file. Throws DbError.
    static void writeTableFile(DbSession &session, const QString &tableName, const QString &folder,
                               Copy copy = Copy::Direct);

    // Replaces all rows of each table with the rows of its file in folder, in one transaction of
    // session: all tables or none. Every file is checked before anything is changed; a missing,
    // unreadable or damaged file, or one whose columns differ from the table's, leaves the
    // database as it was. The session must not be inside a transaction. beforeCommit, when
    // given, runs inside the same transaction after the rows are loaded (follow-up changes that
    // must stand or fall with the new rows); whatever it throws rolls everything back.
    // Throws DbError.
    static void replaceTables(DbSession &session, const QStringList &tables, const QString &folder,
                              const std::function<void(DbSession &)> &beforeCommit = {},
                              Copy copy = Copy::Direct);
};
