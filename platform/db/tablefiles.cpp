#include "platform/db/tablefiles.h"

#include "platform/db/dbcatalog.h"
#include "platform/db/dberror.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/dbvalue.h"
#include "platform/db/tablefilecopy.h"
#include "platform/files/paths.h"
#include "platform/files/regularfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

// One table file opened through its own Qt connection, removed again when done.
class TableFileConnection
{
public:
    TableFileConnection(const QString &path, bool readOnly)
    {
        static std::atomic<int> counter{0};
        m_name = QStringLiteral("TableFile-%1").arg(++counter);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open()) {
            const QString reason = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw DbError(DbError::Kind::Other,
                          QStringLiteral("Cannot open the table file %1: %2").arg(path, reason));
        }
    }
    ~TableFileConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    TableFileConnection(const TableFileConnection &) = delete;
    TableFileConnection &operator=(const TableFileConnection &) = delete;

    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

    void execute(const QString &sql, const QString &what) const
    {
        QSqlQuery query(database());
        if (!query.exec(sql))
            throw DbError(DbError::Kind::Other,
                          QStringLiteral("%1: %2").arg(what, query.lastError().text()));
    }

private:
    QString m_name;
};

// A value in the form the table file keeps: decimal text for NUMERIC (SQLite stores it as REAL
// only when that is exact), canonical texts for dates and times.
QVariant forTableFile(const QVariant &value, DbColumnType type)
{
    const QVariant typed = DbValue::ofType(value, type);
    if (type == DbColumnType::Numeric)
        return typed;
    return DbValue::forBinding(typed, false);
}

void copyRows(DbSession &session, const DbTableInfo &info, const QSqlDatabase &file, const QString &schema = {})
{
    QSqlQuery source(session.database());
    source.setForwardOnly(true);
    source.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!source.exec(TableFileCopy::selectStatement(info, true)))
        throw session.statementError(source.lastError());

    QSqlQuery insert(file);
    if (!insert.prepare(TableFileCopy::insertStatement(info, false, schema)))
        throw DbError(DbError::Kind::Other, insert.lastError().text());
    while (source.next()) {
        for (int i = 0; i < info.columns.size(); ++i)
            insert.bindValue(i, forTableFile(source.value(i), info.columns.at(i).type));
        if (!insert.exec())
            throw DbError(DbError::Kind::Other, QStringLiteral("Cannot write the table file: %1")
                                                    .arg(insert.lastError().text()));
    }
    if (source.lastError().isValid())
        throw session.statementError(source.lastError());
}

// A table file is read, never run: anything but the one plain table (and its indexes) could
// do work of its own when the table is read, so a view, trigger or virtual table refuses it.
void checkHoldsOnlyThePlainTable(const TableFileConnection &file, const QString &path,
                                 const QString &tableName)
{
    QSqlQuery objects(file.database());
    if (!objects.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master")))
        throw DbError(DbError::Kind::Other, QStringLiteral("The table file %1 is damaged").arg(path));
    bool tableFound = false;
    while (objects.next()) {
        const QString type = objects.value(0).toString();
        const QString name = objects.value(1).toString();
        const QString sql = objects.value(2).toString().simplified();
        const bool plainTable = type == QLatin1String("table")
                                && name.compare(tableName, Qt::CaseInsensitive) == 0
                                && sql.startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive);
        if (plainTable) {
            tableFound = true;
            continue;
        }
        if (type == QLatin1String("index"))
            continue;
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("The table file %1 holds %2 %3 besides the table %4")
                          .arg(path, type, name, tableName));
    }
    if (!tableFound)
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("The table file %1 holds no table %2").arg(path, tableName));
}

// An opened, checked table file, ready to be loaded.
struct CheckedFile
{
    DbTableInfo target;
    std::unique_ptr<TableFileConnection> connection;
};

CheckedFile checkTableFile(DbSession &session, const QString &table, const QString &folder)
{
    const QString expected = TableFiles::fileName(folder, table);
    const QString path = Paths::findCaseInsensitive(folder, QFileInfo(expected).fileName());
    // A delivery arrives in a folder others write: only a plain file is a table file (a FIFO
    // or a link in its place would hang the engine or lead elsewhere).
    if (path.isEmpty() || !RegularFile::isRegular(path))
        throw DbError(DbError::Kind::Other, QStringLiteral("The table file %1 is missing").arg(expected));

    CheckedFile checked;
    checked.target = DbCatalog::tableInfo(session, table);
    checked.connection = std::make_unique<TableFileConnection>(path, true);
    const QString damaged = QStringLiteral("The table file %1 is damaged").arg(path);
    {
        QSqlQuery check(checked.connection->database());
        if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next()
            || check.value(0).toString() != QLatin1String("ok"))
            throw DbError(DbError::Kind::Other, damaged);
    }
    checkHoldsOnlyThePlainTable(*checked.connection, path, checked.target.name);
    QStringList columns;
    {
        QSqlQuery info(checked.connection->database());
        info.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
        info.addBindValue(checked.target.name);
        if (!info.exec())
            throw DbError(DbError::Kind::Other, damaged);
        while (info.next())
            columns.append(info.value(0).toString().toUpper());
    }
    if (columns.isEmpty())
        throw DbError(DbError::Kind::Other, QStringLiteral("The table file %1 holds no table %2")
                                                .arg(path, checked.target.name));
    if (columns != checked.target.columnNames())
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("The columns of the table file %1 do not match table %2")
                          .arg(path, checked.target.name));
    return checked;
}

// The checked table files attached to a SQLite session while it loads them (SQLite attaches
// at most ten databases, so a longer list is loaded value by value).
class AttachedFiles
{
public:
    AttachedFiles(DbSession &session, size_t count, const std::vector<CheckedFile> &files) : m_session(session)
    {
        if (!session.isSqlite() || count > 8)
            return;
        for (size_t i = 0; i < count; ++i) {
            const QString alias = QStringLiteral("tablefile%1").arg(i + 1);
            QSqlQuery attach(session.database());
            attach.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(alias));
            attach.addBindValue(files[i].connection->database().databaseName());
            if (!attach.exec())
                throw DbError(DbError::Kind::Other, QStringLiteral("Cannot read the table file %1: %2")
                                                        .arg(files[i].connection->database().databaseName(),
                                                             attach.lastError().text()));
            m_aliases.append(alias);
        }
    }
    ~AttachedFiles()
    {
        for (const QString &alias : std::as_const(m_aliases)) {
            QSqlQuery detach(m_session.database());
            detach.exec(QStringLiteral("DETACH DATABASE %1").arg(alias));
        }
    }
    AttachedFiles(const AttachedFiles &) = delete;
    AttachedFiles &operator=(const AttachedFiles &) = delete;

    QString alias(size_t index) const { return qsizetype(index) < m_aliases.size() ? m_aliases.at(qsizetype(index)) : QString(); }

private:
    DbSession &m_session;
    QStringList m_aliases;
};

void loadRows(DbSession &session, const CheckedFile &file)
{
    const DbTableInfo &info = file.target;
    const bool postgres = session.isPostgres();
    session.execute(QStringLiteral("DELETE FROM %1").arg(DbCatalog::quoted(info.name)));

    QSqlQuery source(file.connection->database());
    source.setForwardOnly(true);
    if (!source.exec(TableFileCopy::selectStatement(info, false)))
        throw DbError(DbError::Kind::Other, QStringLiteral("Cannot read the table file of %1: %2")
                                                .arg(info.name, source.lastError().text()));
    QSqlQuery insert(session.database());
    if (!insert.prepare(TableFileCopy::insertStatement(info, true)))
        throw session.statementError(insert.lastError());
    for (int row = 1; source.next(); ++row) {
        for (int i = 0; i < info.columns.size(); ++i) {
            const DbColumn &column = info.columns.at(i);
            const QVariant value = source.value(i);
            // Read as the column's type, such a value would arrive as 0 or nothing.
            if (!DbValue::fits(value, column.type))
                throw DbError(DbError::Kind::Other,
                              QStringLiteral("The table file of %1 holds \"%2\" in column %3 of row "
                                             "%4, which is no value of that column's type")
                                  .arg(info.name, value.toString().left(40), column.name)
                                  .arg(row));
            insert.bindValue(i, DbValue::forColumn(value, column.type, postgres));
        }
        if (!insert.exec())
            throw session.statementError(insert.lastError());
    }
    if (source.lastError().isValid())
        throw DbError(DbError::Kind::Other, QStringLiteral("The table file of %1 is damaged: %2")
                                                .arg(info.name, source.lastError().text()));
    DbCatalog::resetAutoIncrement(session, info.name);
}

} // namespace

QString TableFiles::fileName(const QString &folder, const QString &tableName)
{
    return Paths::join(folder, tableName.toUpper() + QStringLiteral(".tbl"));
}

void TableFiles::writeTableFile(DbSession &session, const QString &tableName, const QString &folder, Copy copy)
{
    TableFileExport files(session, {tableName}, folder, copy);
    files.write(tableName);
    const std::vector<TableFileExport::Failure> failures = files.finish();
    if (!failures.empty())
        throw DbError(DbError::Kind::Other, failures.front().message);
}

void TableFiles::replaceTables(DbSession &session, const QStringList &tables, const QString &folder,
                               const std::function<void(DbSession &)> &beforeCommit, Copy copy)
{
    if (session.inTransaction())
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("Table files are loaded in a transaction of their own"));
    std::vector<CheckedFile> files;
    for (const QString &table : tables)
        files.push_back(checkTableFile(session, table, folder));

    // On SQLite the files are attached before the transaction (a file read in a transaction
    // cannot be detached before it ends) and copied by INSERT ... SELECT wherever their values
    // are already in the forms the database keeps.
    AttachedFiles attached(session, copy != Copy::ValueByValue ? files.size() : 0, files);
    DbTransaction transaction(session);
    for (size_t i = 0; i < files.size(); ++i) {
        const QString alias = attached.alias(i);
        if (!alias.isEmpty() && TableFileCopy::holdsStoredForms(session, files[i].target, alias)) {
            TableFileCopy::loadAttached(session, files[i].target, alias);
            DbCatalog::resetAutoIncrement(session, files[i].target.name);
        } else {
            loadRows(session, files[i]);
        }
    }
    if (beforeCommit)
        beforeCommit(session);
    transaction.commit();
}

struct TableFileExport::File
{
    QString table;
    QString target;
    QString temporary;
    QString alias;              // attached to the session under this name; empty when not attached
    bool written = false;       // complete under its temporary name (or inside the snapshot)
    bool intoAttached = false;  // written through the session, kept only by its commit
    DbTableInfo wholeRecords;   // the table when its rows were copied as stored, for keepFileForms
    bool inPlace = false;
};

namespace {

QString temporaryNameOf(const QString &target)
{
    return QStringLiteral("%1.%2.tmp").arg(target).arg(QCoreApplication::applicationPid());
}

// Runs a statement of the export's own on the session's connection: a failure is the table
// file's, never the session's transaction's.
void runOnSession(DbSession &session, const QString &sql, const QString &what)
{
    QSqlQuery query(session.database());
    if (!query.exec(sql))
        throw DbError(DbError::Kind::Other, QStringLiteral("%1: %2").arg(what, query.lastError().text()));
}

// Puts a table file copied whole records at a time into the forms the file keeps: each row
// holding a value in another form is written again as the stored-values way writes it, or value
// by value where that way does. Its own connection: any thread.
void keepFileForms(const QString &path, const DbTableInfo &info)
{
    TableFileConnection file(path, false);
    file.execute(QStringLiteral("PRAGMA journal_mode = OFF"), path);
    file.execute(QStringLiteral("BEGIN"), path);
    const std::vector<qint64> valueByValue = TableFileCopy::keepFileForms(file.database(), info);
    if (!valueByValue.empty()) {
        QStringList columns;
        QStringList assignments;
        for (const DbColumn &column : info.columns) {
            columns.append(TableFileCopy::quotedUpper(column.name));
            assignments.append(TableFileCopy::quotedUpper(column.name) + QStringLiteral(" = ?"));
        }
        const QString table = TableFileCopy::quotedUpper(info.name);
        QSqlQuery read(file.database());
        read.setForwardOnly(true);
        read.setNumericalPrecisionPolicy(QSql::HighPrecision);
        QSqlQuery update(file.database());
        if (!read.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(columns.join(u','), table))
            || !update.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, assignments.join(u','))))
            throw DbError(DbError::Kind::Other, QStringLiteral("Cannot write the table file: %1").arg(file.database().lastError().text()));
        for (const qint64 rowId : valueByValue) {
            read.bindValue(0, rowId);
            if (!read.exec() || !read.next())
                throw DbError(DbError::Kind::Other, QStringLiteral("Cannot read the table file: %1").arg(read.lastError().text()));
            for (int i = 0; i < info.columns.size(); ++i)
                update.bindValue(i, forTableFile(read.value(i), info.columns.at(i).type));
            read.finish();
            update.bindValue(int(info.columns.size()), rowId);
            if (!update.exec())
                throw DbError(DbError::Kind::Other, QStringLiteral("Cannot write the table file: %1").arg(update.lastError().text()));
        }
    }
    file.execute(QStringLiteral("COMMIT"), path);
}

} // namespace

TableFileExport::TableFileExport(DbSession &session, const QStringList &tables, const QString &folder,
                                 TableFiles::Copy copy)
    : m_session(session)
    , m_folder(folder)
    , m_copy(copy)
{
    const bool attach = session.isSqlite() && !session.inTransaction() && Paths::ensureFolder(folder);
    for (const QString &table : tables) {
        File &file = *fileOf(table);
        if (!attach || !file.alias.isEmpty())
            continue;
        // Attached outside any transaction; a file that cannot be is written through its own
        // connection instead.
        static std::atomic<int> counter{0};
        const QString alias = QStringLiteral("tablefile_out%1").arg(++counter);
        QFile::remove(file.temporary);
        try {
            QSqlQuery attachFile(session.database());
            attachFile.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(alias));
            attachFile.addBindValue(file.temporary);
            if (!attachFile.exec())
                continue;
            file.alias = alias;
            // A temporary file needs no journal: it is renamed into place only when complete.
            runOnSession(session, QStringLiteral("PRAGMA %1.journal_mode = OFF").arg(alias), file.temporary);
        } catch (const DbError &) {
            detach(file);
            QFile::remove(file.temporary);
        }
    }
}

TableFileExport::~TableFileExport()
{
    if (m_ownsSnapshot)
        m_session.rollback();
    removeUnfinished();
}

TableFileExport::File *TableFileExport::fileOf(const QString &table)
{
    for (const std::unique_ptr<File> &file : m_files)
        if (file->table.compare(table, Qt::CaseInsensitive) == 0)
            return file.get();
    auto file = std::make_unique<File>();
    file->table = table;
    file->target = TableFiles::fileName(m_folder, table);
    file->temporary = temporaryNameOf(file->target);
    m_files.push_back(std::move(file));
    return m_files.back().get();
}

void TableFileExport::beginSnapshot()
{
    if (m_session.inTransaction())
        return;
    m_session.beginReadOnly();
    m_ownsSnapshot = true;
}

TableFileExport::Way TableFileExport::write(const QString &table)
{
    File &file = *fileOf(table);
    if (file.written || m_finished)
        throw DbError(DbError::Kind::Other, QStringLiteral("The table file %1 is already written").arg(file.target));
    beginSnapshot();
    const DbTableInfo info = DbCatalog::tableInfo(m_session, table);
    using Copy = TableFiles::Copy;

    if (!file.alias.isEmpty() && m_ownsSnapshot) {
        const QString what = QStringLiteral("Cannot write the table file %1").arg(file.target);
        file.intoAttached = true;
        runOnSession(m_session, TableFileCopy::createStatement(info, file.alias), what);
        Way way = Way::WholeRecords;
        if (m_copy == Copy::Direct && TableFileCopy::copyWholeRecords(m_session, info, file.alias)) {
            file.wholeRecords = info;  // put in the file's forms after the snapshot
        } else {
            way = Way::StoredValues;
            const QSqlDatabase db = m_session.database();
            if (m_copy == Copy::ValueByValue || !TableFileCopy::writeRows(m_session, info, db, file.alias)) {
                way = Way::ValueByValue;
                copyRows(m_session, info, db, file.alias);
            }
        }
        file.written = true;
        return way;
    }

    // Through the file's own connection, inside the session's transaction.
    if (!Paths::ensureFolder(m_folder))
        throw DbError(DbError::Kind::Other, QStringLiteral("Cannot create the folder %1").arg(m_folder));
    QFile::remove(file.temporary);
    Way way = Way::StoredValues;
    try {
        TableFileConnection output(file.temporary, false);
        output.execute(QStringLiteral("PRAGMA journal_mode = OFF"), file.temporary);
        output.execute(TableFileCopy::createStatement(info), file.temporary);
        output.execute(QStringLiteral("BEGIN"), file.temporary);
        // Values the table file keeps in another form than the source are converted one by one.
        if (m_copy == Copy::ValueByValue || !TableFileCopy::writeRows(m_session, info, output.database())) {
            way = Way::ValueByValue;
            copyRows(m_session, info, output.database());
        }
        output.execute(QStringLiteral("COMMIT"), file.temporary);
    } catch (...) {
        QFile::remove(file.temporary);
        throw;
    }
    file.written = true;
    return way;
}

std::vector<TableFileExport::Failure> TableFileExport::finish()
{
    std::vector<Failure> failures;
    if (m_finished)
        return failures;
    const auto fail = [&failures](File &file, const QString &message) {
        failures.push_back({file.table, message});
        file.written = false;
    };
    m_finished = true;
    if (m_ownsSnapshot) {
        m_ownsSnapshot = false;
        const bool keep = std::any_of(m_files.begin(), m_files.end(),
                                      [](const auto &file) { return file->written && file->intoAttached; });
        if (!keep) {
            m_session.rollback();  // read only: nothing to keep
        } else {
            // What the attached files received is theirs only once the transaction commits.
            try {
                m_session.commit();
            } catch (const DbError &error) {
                for (const std::unique_ptr<File> &file : m_files)
                    if (file->written && file->intoAttached)
                        fail(*file, QStringLiteral("Cannot write the table file %1: %2").arg(file->target, error.message()));
            }
        }
    }
    for (const std::unique_ptr<File> &file : m_files) {
        const QString failed = detach(*file);
        if (!failed.isEmpty() && file->written)  // its temporary file goes all the same
            fail(*file, QStringLiteral("Cannot write the table file %1: %2").arg(file->target, failed));
    }
    // The files copied whole records at a time, each on its own connection and thread.
    std::vector<std::pair<File *, QString>> checked;
    for (const std::unique_ptr<File> &file : m_files)
        if (file->written && !file->wholeRecords.columns.isEmpty())
            checked.push_back({file.get(), QString()});
    {
        std::vector<std::thread> threads;
        for (auto &[file, failure] : checked)
            threads.emplace_back([file = file, &failure = failure] {
                try {
                    keepFileForms(file->temporary, file->wholeRecords);
                } catch (const DbError &error) {
                    failure = error.message();
                } catch (...) {
                    failure = QStringLiteral("the check of its values failed");
                }
            });
        for (std::thread &thread : threads)
            thread.join();
    }
    for (const auto &[file, failure] : checked)
        if (!failure.isEmpty())
            fail(*file, QStringLiteral("Cannot write the table file %1: %2").arg(file->target, failure));
    for (const std::unique_ptr<File> &file : m_files) {
        if (!file->written)
            continue;
        // rename() replaces an existing file in one step.
        if (std::rename(QFile::encodeName(file->temporary).constData(), QFile::encodeName(file->target).constData()) != 0)
            fail(*file, QStringLiteral("Cannot write the table file %1").arg(file->target));
        else
            file->inPlace = true;
    }
    removeUnfinished();
    return failures;
}

QString TableFileExport::detach(File &file)
{
    if (file.alias.isEmpty())
        return QString();
    try {
        QSqlQuery query(m_session.database());
        if (!query.exec(QStringLiteral("DETACH DATABASE %1").arg(file.alias)))
            return query.lastError().text();
    } catch (const DbError &error) {
        if (m_session.isConnected())
            return error.message();
        // without a connection nothing is attached any more
    }
    file.alias.clear();
    return QString();
}

void TableFileExport::removeUnfinished()
{
    for (const std::unique_ptr<File> &file : m_files) {
        detach(*file);
        if (!file->inPlace)
            QFile::remove(file->temporary);
    }
}
