#include "platform/db/dbquery.h"

#include "platform/db/dberror.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbvalue.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

DbQuery::DbQuery(DbSession &session, const QString &sql) : m_session(session), m_sql(sql) {}

void DbQuery::setSql(const QString &sql)
{
    close();
    m_sql = sql;
    m_bindings.clear();
}

void DbQuery::bindValue(const QString &name, const QVariant &value)
{
    const QString placeholder = name.startsWith(u':') ? name : u':' + name;
    for (auto &binding : m_bindings) {
        if (binding.first == placeholder) {
            binding.second = value;
            return;
        }
    }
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

QSqlQuery DbQuery::prepared(bool *ok)
{
    QSqlQuery query(m_session.database());
    query.setForwardOnly(true);
    // NUMERIC columns arrive as exact decimal text instead of double.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);

    if (m_bindings.isEmpty()) {
        // Statements without values run unprepared: PostgreSQL cannot prepare CREATE or DROP.
        *ok = query.exec(m_sql);
    } else {
        *ok = query.prepare(m_sql);
        if (*ok) {
            const bool postgres = m_session.isPostgres();
            for (const auto &binding : m_bindings)
                query.bindValue(binding.first, DbValue::forBinding(binding.second, postgres));
            *ok = query.exec();
        }
    }
    return query;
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
    bool ok = false;
    QSqlQuery query = prepared(&ok);
    if (!ok)
        throw m_session.statementError(query.lastError());
    if (!query.isSelect())
        throw DbError(DbError::Kind::Other, QStringLiteral("The statement returned no result"));
    const StreamedRow row(query);
    while (query.next())
        visit(row);
    if (query.lastError().isValid())
        throw m_session.statementError(query.lastError());
    query.finish();
}

void DbQuery::exec()
{
    close();
    bool ok = false;
    QSqlQuery query = prepared(&ok);
    if (!ok)
        throw m_session.statementError(query.lastError());

    if (query.isSelect()) {
        const QSqlRecord columns = query.record();
        QStringList names;
        for (int i = 0; i < columns.count(); ++i)
            names.append(columns.fieldName(i));
        setFieldNames(names);
        while (query.next()) {
            QVector<QVariant> row(columns.count());
            for (int i = 0; i < columns.count(); ++i)
                row[i] = query.value(i);
            m_rows.append(row);
        }
        if (query.lastError().isValid())
            throw m_session.statementError(query.lastError());
    } else {
        m_rowsAffected = query.numRowsAffected();
    }
    // Only SQLite: Qt's PostgreSQL driver asks the server for lastval(), whose failure would
    // spoil an open transaction.
    if (!m_session.isPostgres())
        m_lastInsertId = query.lastInsertId();
    query.finish();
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
