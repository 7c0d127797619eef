#include "platform/db/tablefiles.h"

#include "platform/db/dbcatalog.h"
#include "platform/db/dberror.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/dbvalue.h"
#include "platform/db/tablefilecopy.h"
#include "platform/files/paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <cstdio>
#include <memory>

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

using TableFileCopy::quotedUpper;

QString createStatement(const DbTableInfo &info)
{
    QStringList definitions;
    for (const DbColumn &column : info.columns)
        definitions.append(quotedUpper(column.name) + u' ' + column.declaredType);
    if (!info.primaryKey.isEmpty()) {
        QStringList key;
        for (const QString &column : info.primaryKey)
            key.append(quotedUpper(column));
        definitions.append(QStringLiteral("PRIMARY KEY (%1)").arg(key.join(u',')));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quotedUpper(info.name), definitions.join(u','));
}

void copyRows(DbSession &session, const DbTableInfo &info, const TableFileConnection &file)
{
    QSqlQuery source(session.database());
    source.setForwardOnly(true);
    source.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!source.exec(TableFileCopy::selectStatement(info, true)))
        throw session.statementError(source.lastError());

    QSqlQuery insert(file.database());
    if (!insert.prepare(TableFileCopy::insertStatement(info, false)))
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
    if (path.isEmpty() || !QFileInfo(path).isFile())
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
    std::unique_ptr<DbTransaction> transaction;
    if (!session.inTransaction())
        transaction = std::make_unique<DbTransaction>(session, DbTransaction::Mode::ReadOnly);

    const DbTableInfo info = DbCatalog::tableInfo(session, tableName);
    const QString target = fileName(folder, info.name);
    const QString temporary = QStringLiteral("%1.%2.tmp").arg(target).arg(QCoreApplication::applicationPid());
    if (!Paths::ensureFolder(folder))
        throw DbError(DbError::Kind::Other, QStringLiteral("Cannot create the folder %1").arg(folder));
    QFile::remove(temporary);

    try {
        TableFileConnection file(temporary, false);
        // A temporary file needs no journal: it is renamed into place only when complete.
        file.execute(QStringLiteral("PRAGMA journal_mode = OFF"), temporary);
        file.execute(createStatement(info), temporary);
        file.execute(QStringLiteral("BEGIN"), temporary);
        // The rows go straight through the engines; values the table file keeps in another
        // form than the source are converted one by one.
        if (copy == Copy::ValueByValue || !TableFileCopy::writeRows(session, info, file.database()))
            copyRows(session, info, file);
        file.execute(QStringLiteral("COMMIT"), temporary);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    if (transaction)
        transaction->commit();

    // rename() replaces an existing file in one step.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temporary);
        throw DbError(DbError::Kind::Other, QStringLiteral("Cannot write the table file %1").arg(target));
    }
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
    AttachedFiles attached(session, copy == Copy::Direct ? files.size() : 0, files);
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
