#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class DbSession;

// Table files carry whole tables between databases (the master data from the back office to the
// tills). A table file is a self-contained SQLite file "<TABLE>.tbl" holding that one table with
// the columns of the schema in schema order; money keeps its decimal value, dates and times are
// written in their canonical texts, so every value arrives as it left.
class TableFiles
{
public:
    // How the rows travel. StoredValues goes through the engines themselves (SQLite binds each
    // stored value, PostgreSQL streams COPY text, a SQLite target loads by INSERT ... SELECT with
    // its indexes made after the load) wherever that gives the same rows as ValueByValue, which
    // converts every value through its portable type and takes over for values kept in other
    // forms. Direct is StoredValues, except where the table file can be attached to a SQLite
    // session (see TableFileExport): there the engine copies the table whole records at a time,
    // and the rows holding a value in another form than the file keeps are then written again
    // the StoredValues or ValueByValue way. All give the same files and tables.
    enum class Copy { Direct, StoredValues, ValueByValue };

    // "<folder>/<TABLE>.tbl", the table name in upper case.
    static QString fileName(const QString &folder, const QString &tableName);

    // Writes the table's rows, read from session inside one read transaction (or inside the
    // session's open transaction), into its table file in folder. The file is written under a
    // temporary name and renamed into place, so a reader never sees half a file. Throws DbError.
    // Several tables from one snapshot: TableFileExport.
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

// The table files of several tables written from one snapshot of a session, each under a
// temporary name, renamed into place only after the snapshot has ended.
//
//     TableFileExport files(session, tables, folder);   // before the snapshot
//     files.write(table);                               // each table; throws DbError
//     for (const auto &failure : files.finish()) ...    // ends the snapshot, files into place
//
// On SQLite, with the session outside a transaction, each file is attached to the session
// before the snapshot's read transaction begins (a database written inside a transaction cannot
// be detached before it ends), so the engine can copy a table whole records at a time; the
// transaction is committed to keep what the files received. Otherwise, and on PostgreSQL, each
// file is written through its own connection as writeTableFile does. The first write begins
// the read transaction when the session is outside one; a transaction the caller holds is left
// to the caller. A file that fails is removed; the file already in place stays as it was.
class TableFileExport
{
public:
    // How a table's rows went into its file.
    enum class Way { WholeRecords, StoredValues, ValueByValue };
    struct Failure
    {
        QString table;
        QString message;
    };

    TableFileExport(DbSession &session, const QStringList &tables, const QString &folder,
                    TableFiles::Copy copy = TableFiles::Copy::Direct);
    ~TableFileExport();  // an open snapshot of its own is rolled back, unfinished files removed
    TableFileExport(const TableFileExport &) = delete;
    TableFileExport &operator=(const TableFileExport &) = delete;

    // Writes one table's file under its temporary name; a failed table is left out.
    Way write(const QString &table);
    // Ends the snapshot when it is this export's own, then renames each written file into
    // place; the tables whose files could not be kept or put in place, with the reason.
    std::vector<Failure> finish();

private:
    struct File;
    File *fileOf(const QString &table);
    QString detach(File &file);  // the reason when it stays attached
    void beginSnapshot();
    void removeUnfinished();

    DbSession &m_session;
    QString m_folder;
    TableFiles::Copy m_copy;
    std::vector<std::unique_ptr<File>> m_files;
    bool m_ownsSnapshot = false;
    bool m_finished = false;
};
