#include "platform/db/dbquery.h"

#include "platform/db/dberror.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/dbvalue.h"
#include "platform/db/sqlitestatement.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QScopeGuard>

#include <optional>

DbQuery::DbQuery(DbSession &session, const QString &sql) : m_session(session), m_sql(sql) {}

void DbQuery::setSql(const QString &sql)
{
    close();
    m_sql = sql;
    m_bindings.clear();
    m_bindingIndex.clear();
}

void DbQuery::bindValue(const QString &name, const QVariant &value)
{
    const QString placeholder = name.startsWith(u':') ? name : u':' + name;
    const auto known = m_bindingIndex.constFind(placeholder);
    if (known != m_bindingIndex.constEnd()) {
        m_bindings[known.value()].second = value;
        return;
    }
    m_bindingIndex.insert(placeholder, int(m_bindings.size()));
    m_bindings.append({placeholder, value});
}

void DbQuery::bindValue(const QString &name, const Money &value)
{
    bindValue(name, QVariant::fromValue(value));
}

void DbQuery::bindValue(const QString &name, const QVariant &value, DbColumnType type)
{
    bindValue(name, DbValue::forColumn(value, type, m_session.isPostgres()));
}

void DbQuery::run(const QString &sql, const DbParams &params)
{
    close();
    setSql(sql);
    for (const auto &param : params)
        bindValue(param.first, param.second);
    exec();
}

void DbQuery::close()
{
    m_active = false;
    m_rows.clear();
    setFieldNames({});
    m_position = 0;
    m_eof = true;
    m_bof = true;
    m_rowsAffected = 0;
    m_lastInsertId = QVariant();
}

namespace {

bool startsWith(const QString &sql, const char *word)
{
    return sql.trimmed().startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

// A statement without values that is no SELECT runs unprepared: PostgreSQL cannot prepare
// CREATE or DROP.
bool runsUnprepared(const QString &sql, const DbParams &bindings)
{
    return bindings.isEmpty() && !startsWith(sql, "SELECT");
}

// Anything but a row change may change the schema (CREATE, DROP, ALTER), after which the
// session's kept statements and layouts are forgotten.
bool changesRowsOnly(const QString &sql)
{
    return startsWith(sql, "INSERT") || startsWith(sql, "UPDATE") || startsWith(sql, "DELETE");
}

} // namespace

namespace {

// The result column names of a kept statement, read by name like any row.
class ColumnNames : public DbFields
{
public:
    explicit ColumnNames(const QStringList &names) { setFieldNames(names); }

protected:
    QVariant valueAt(int) const override { return QVariant(); }
};

} // namespace

// The statement in use: the session's kept one, or an unprepared one of this query.
struct DbQuery::Running
{
    std::shared_ptr<DbSession::PreparedStatement> kept;
    std::optional<QSqlQuery> own;
};

QSqlQuery &DbQuery::start(Running &running)
{
    if (runsUnprepared(m_sql, m_bindings)) {
        if (!changesRowsOnly(m_sql))
            m_session.forgetPreparedStatements();
        QSqlQuery &query = running.own.emplace(m_session.database());
        query.setForwardOnly(true);
        query.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!query.exec(m_sql))
            throw m_session.statementError(query.lastError());
        return query;
    }

    if (m_planEachRun)
        m_session.forgetStatement(m_sql);
    QSqlError failure;
    if (runKept(running, &failure))
        return *running.kept->query;
    // Another session changed the table so that the server refuses the kept plan ("cached
    // plan must not change result type"): outside a transaction it is prepared afresh once.
    const bool planOutdated = m_session.isPostgres() && failure.nativeErrorCode() == QLatin1String("0A000");
    if (planOutdated && !m_session.inTransaction() && runKept(running, &failure))
        return *running.kept->query;
    throw m_session.statementError(failure);
}

bool DbQuery::runKept(Running &running, QSqlError *failure)
{
    running.kept = m_session.preparedStatement(m_sql, failure);
    if (!running.kept)
        return false;
    QSqlQuery &query = *running.kept->query;
    const bool postgres = m_session.isPostgres();
    QStringList bound;
    bound.reserve(m_bindings.size());
    for (const auto &binding : m_bindings) {
        query.bindValue(binding.first, DbValue::forBinding(binding.second, postgres));
        bound.append(binding.first);
    }
    // A placeholder the last run bound and this one does not is NULL, as in a fresh statement.
    for (const QString &name : std::as_const(running.kept->boundNames)) {
        if (!bound.contains(name))
            query.bindValue(name, QVariant());
    }
    running.kept->boundNames = bound;
    if (!query.exec()) {
        *failure = query.lastError();
        m_session.forgetStatement(m_sql);
        return false;
    }
    return true;
}

bool DbQuery::runsDirect() const
{
    return m_session.isSqlite() && !runsUnprepared(m_sql, m_bindings);
}

SqliteStatement &DbQuery::startDirect(std::shared_ptr<DbSession::PreparedStatement> &kept)
{
    QSqlError failure;
    kept = m_session.preparedStatement(m_sql, &failure);
    if (!kept)
        throw m_session.statementError(failure);
    if (!kept->direct->start(m_bindings, &failure))
        throw directError(failure);
    return *kept->direct;
}

DbError DbQuery::directError(const QSqlError &failure)
{
    m_session.forgetStatement(m_sql);
    return m_session.statementError(failure);
}

// As takeFieldNames, compared with the engine's names without building them.
void DbQuery::takeDirectFieldNames(DbSession::PreparedStatement &kept)
{
    if (!kept.columns || !kept.direct->sameColumns())
        kept.columns = std::make_shared<ColumnNames>(kept.direct->columnNames());
    shareFieldNames(*kept.columns);
}

void DbQuery::execDirect()
{
    std::shared_ptr<DbSession::PreparedStatement> kept;
    SqliteStatement &statement = startDirect(kept);
    const auto finished = qScopeGuard([&statement] { statement.reset(); });
    const int columns = statement.columnCount();
    if (columns > 0) {
        takeDirectFieldNames(*kept);
        QSqlError failure;
        while (statement.hasRow()) {
            QVector<QVariant> row;
            row.reserve(columns);
            for (int i = 0; i < columns; ++i)
                row.append(statement.value(i));
            m_rows.append(std::move(row));
            if (!statement.next(&failure) && failure.isValid())
                throw directError(failure);
        }
    } else {
        m_rowsAffected = statement.changes();
    }
    m_lastInsertId = statement.lastInsertId();
    m_active = true;
    first();
}

namespace {

// The row of an engine's statement a streaming read stands on.
class DirectRow : public DbFields
{
public:
    DirectRow(const SqliteStatement &statement, const DbFields &names) : m_statement(statement)
    {
        shareFieldNames(names);
    }

protected:
    QVariant valueAt(int index) const override { return m_statement.value(index); }

private:
    const SqliteStatement &m_statement;
};

} // namespace

void DbQuery::execEachDirect(const std::function<void(const DbFields &row)> &visit)
{
    std::shared_ptr<DbSession::PreparedStatement> kept;
    SqliteStatement &statement = startDirect(kept);
    const auto finished = qScopeGuard([&statement] { statement.reset(); });
    if (statement.columnCount() == 0)
        throw DbError(DbError::Kind::Other, QStringLiteral("The statement returned no result"));
    takeDirectFieldNames(*kept);
    const DirectRow row(statement, *kept->columns);
    QSqlError failure;
    while (statement.hasRow()) {
        visit(row);
        if (!statement.next(&failure) && failure.isValid())
            throw directError(failure);
    }
}

namespace {

// The row a streaming read stands on.
class StreamedRow : public DbFields
{
public:
    explicit StreamedRow(QSqlQuery &query) : m_query(query)
    {
        const QSqlRecord columns = query.record();
        QStringList names;
        for (int i = 0; i < columns.count(); ++i)
            names.append(columns.fieldName(i));
        setFieldNames(names);
    }

protected:
    QVariant valueAt(int index) const override { return m_query.value(index); }

private:
    QSqlQuery &m_query;
};

} // namespace

void DbQuery::execEach(const std::function<void(const DbFields &row)> &visit)
{
    close();
    if (runsDirect()) {
        execEachDirect(visit);
        return;
    }
    runAsAsked([&] { execEachThroughQt(visit); });
}

void DbQuery::execEachThroughQt(const std::function<void(const DbFields &row)> &visit)
{
    Running running;
    QSqlQuery &query = start(running);
    // A kept statement is reset whatever happens, so it holds no lock between runs.
    const auto finished = qScopeGuard([&query] { query.finish(); });
    if (!query.isSelect())
        throw DbError(DbError::Kind::Other, QStringLiteral("The statement returned no result"));
    const StreamedRow row(query);
    while (query.next())
        visit(row);
    if (query.lastError().isValid())
        throw readError(query);
}

// A kept statement keeps its column names, so a statement run again does not build them anew;
// they are checked against the result, which a schema change may have changed.
void DbQuery::takeFieldNames(Running &running, const QStringList &names)
{
    if (!running.kept) {
        setFieldNames(names);
        return;
    }
    std::shared_ptr<DbFields> &known = running.kept->columns;
    if (!known || !known->sameFieldNames(names))
        known = std::make_shared<ColumnNames>(names);
    shareFieldNames(*known);
}

DbError DbQuery::readError(const QSqlQuery &query)
{
    const QSqlError failure = query.lastError();
    m_session.forgetStatement(m_sql);
    return m_session.statementError(failure);
}

void DbQuery::exec()
{
    close();
    // The embedded database's kept statements run through the engine itself.
    if (runsDirect()) {
        execDirect();
        return;
    }
    runAsAsked([this] { execThroughQt(); });
}

void DbQuery::runAsAsked(const std::function<void()> &run)
{
    if (!m_inOneProcess || !m_session.isPostgres()) {
        run();
        return;
    }
    if (!m_session.inTransaction()) {
        // A transaction of its own, whose end drops the setting however the run ends.
        DbTransaction transaction(m_session);
        setParallelWorkers(QStringLiteral("0"));
        run();
        transaction.commit();
        return;
    }
    // A failed run ends the caller's transaction, and the setting with it.
    QSqlQuery current(m_session.database());
    if (!current.exec(QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather')")) || !current.next())
        throw m_session.statementError(current.lastError());
    const QString before = current.value(0).toString();
    setParallelWorkers(QStringLiteral("0"));
    run();
    setParallelWorkers(before);
}

// For the rest of the transaction.
void DbQuery::setParallelWorkers(const QString &count)
{
    QSqlQuery setting(m_session.database());
    setting.prepare(QStringLiteral("SELECT set_config('max_parallel_workers_per_gather', :COUNT, true)"));
    setting.bindValue(QStringLiteral(":COUNT"), count);
    if (!setting.exec())
        throw m_session.statementError(setting.lastError());
}

void DbQuery::execThroughQt()
{
    Running running;
    QSqlQuery &query = start(running);
    const auto finished = qScopeGuard([&query] { query.finish(); });

    if (query.isSelect()) {
        const QSqlRecord columns = query.record();
        QStringList names;
        names.reserve(columns.count());
        for (int i = 0; i < columns.count(); ++i)
            names.append(columns.fieldName(i));
        takeFieldNames(running, names);
        while (query.next()) {
            QVector<QVariant> row(columns.count());
            for (int i = 0; i < columns.count(); ++i)
                row[i] = query.value(i);
            m_rows.append(row);
        }
        if (query.lastError().isValid())
            throw readError(query);
    } else {
        m_rowsAffected = query.numRowsAffected();
    }
    // Only SQLite: Qt's PostgreSQL driver asks the server for lastval(), whose failure would
    // spoil an open transaction.
    if (!m_session.isPostgres())
        m_lastInsertId = query.lastInsertId();
    m_active = true;
    first();
}

void DbQuery::open()
{
    exec();
    if (fieldNames().isEmpty()) {
        close();
        throw DbError(DbError::Kind::Other, QStringLiteral("The statement returned no result"));
    }
}

void DbQuery::first()
{
    m_position = 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
}

void DbQuery::last()
{
    // As the old engine: last() leaves eof() true, so a backward loop runs until bof().
    m_position = m_rows.isEmpty() ? 0 : int(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.isEmpty();
}

bool DbQuery::next()
{
    if (m_position + 1 < m_rows.size()) {
        ++m_position;
        m_bof = false;
        return true;
    }
    m_eof = true;
    return false;
}

bool DbQuery::prior()
{
    if (m_position > 0 && !m_rows.isEmpty()) {
        --m_position;
        m_eof = false;
        return true;
    }
    m_bof = true;
    return false;
}

QVariant DbQuery::valueAt(int index) const
{
    if (m_rows.isEmpty())
        return QVariant();
    return m_rows.at(m_position).value(index);
}

QVariant DbQuery::lastInsertId()
{
    if (!m_active || !m_sql.trimmed().startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive))
        return QVariant();
    if (!m_session.isPostgres())
        return m_lastInsertId.isValid() ? QVariant(m_lastInsertId.toLongLong()) : QVariant();

    // lastval() fails when this session has generated no value yet; inside a transaction that
    // failure must not spoil the transaction, hence the savepoint.
    QSqlQuery query(m_session.database());
    const bool guarded = m_session.inTransaction();
    if (guarded)
        query.exec(QStringLiteral("SAVEPOINT db_query_lastval"));
    QVariant id;
    if (query.exec(QStringLiteral("SELECT lastval()")) && query.next())
        id = query.value(0).toLongLong();
    if (guarded) {
        query.exec(id.isValid() ? QStringLiteral("RELEASE SAVEPOINT db_query_lastval")
                                : QStringLiteral("ROLLBACK TO SAVEPOINT db_query_lastval"));
    }
    return id;
}

QString DbQuery::escapeLike(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar ch : text) {
        if (ch == u'\\' || ch == u'%' || ch == u'_')
            escaped.append(u'\\');
        escaped.append(ch);
    }
    return escaped;
}
