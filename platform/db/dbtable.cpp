#include "platform/db/dbtable.h"

#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbvalue.h"

#include <optional>

namespace {

// ":<prefix><index>", made once per index.
const QString &placeholder(QStringList &names, QChar prefix, int index)
{
    while (names.size() <= index)
        names.append(QStringLiteral(":%1%2").arg(prefix).arg(names.size()));
    return names.at(index);
}

const QString &keyName(int index)
{
    thread_local QStringList names;
    return placeholder(names, u'K', index);
}

const QString &valueName(int index)
{
    thread_local QStringList names;
    return placeholder(names, u'V', index);
}

} // namespace

DbTable::DbTable(DbSession &session) : m_session(session) {}

void DbTable::open(const QString &tableName, const QStringList &keyColumns)
{
    openLayout(tableName, keyColumns);
    first();
}

void DbTable::openForAppend(const QString &tableName)
{
    openLayout(tableName, {});
    m_current.clear();
}

void DbTable::openLayout(const QString &tableName, const QStringList &keyColumns)
{
    close();
    DbTableInfo info = DbCatalog::tableInfo(m_session, tableName);
    QStringList key = keyColumns.isEmpty() ? info.primaryKey : QStringList();
    for (const QString &column : keyColumns) {
        if (info.indexOf(column) < 0)
            throw DbError(DbError::Kind::Other, QStringLiteral("Field '%1' not found in table %2")
                                                    .arg(column, info.name));
        key.append(column.toUpper());
    }
    if (key.isEmpty())
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("Table %1 has no key to order its rows by").arg(info.name));
    m_info = info;
    m_key = key;
    const QStringList names = m_info.columnNames();
    auto known = m_postSqlColumns.find(m_info.name);
    if (known == m_postSqlColumns.end() || known.value() != names) {
        if (known != m_postSqlColumns.end())
            m_postSql.clear();  // the table changed since its statements were made
        m_postSqlColumns.insert(m_info.name, names);
    }
    setFieldNames(names);
    m_state = State::Browse;
}

void DbTable::close()
{
    m_state = State::Inactive;
    m_info = DbTableInfo();
    m_key.clear();
    m_current.clear();
    m_buffer.clear();
    m_modified.clear();
    m_hasRow = false;
    m_eof = true;
    m_bof = true;
    setFieldNames({});
}

void DbTable::checkOpen() const
{
    if (m_state == State::Inactive)
        throw DbError(DbError::Kind::Other, QStringLiteral("The table is not open"));
}

void DbTable::checkBrowseMode()
{
    checkOpen();
    if (m_state != State::Browse)
        post();
}

QString DbTable::selectSql() const
{
    QStringList columns;
    for (const DbColumn &column : m_info.columns)
        columns.append(DbCatalog::quoted(column.name));
    return QStringLiteral("SELECT %1 FROM %2").arg(columns.join(u','), DbCatalog::quoted(m_info.name));
}

// "k1 = :K0 AND k2 = :K1" for the first count key columns.
QString DbTable::keyCondition(int count) const
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts.append(QStringLiteral("%1 = %2").arg(DbCatalog::quoted(m_key.at(i)), keyName(i)));
    return parts.join(QStringLiteral(" AND "));
}

QString DbTable::keyOrder(bool descending) const
{
    QStringList parts;
    for (const QString &column : m_key)
        parts.append(DbCatalog::quoted(column) + (descending ? QStringLiteral(" DESC") : QString()));
    return QStringLiteral(" ORDER BY ") + parts.join(u',');
}

QVariantList DbTable::currentKey() const
{
    QVariantList values;
    for (const QString &column : m_key)
        values.append(m_current.at(m_info.indexOf(column)));
    return values;
}

// Key values go to the database in the column's own type, whatever the caller passed.
QVariant DbTable::bindable(int column, const QVariant &value) const
{
    return DbValue::forColumn(value, m_info.columns.at(column).type, m_session.isPostgres());
}

void DbTable::takeRow(const QVector<QVariant> &row)
{
    m_current.resize(m_info.columns.size());
    for (int i = 0; i < m_info.columns.size(); ++i)
        m_current[i] = DbValue::ofType(row.value(i), m_info.columns.at(i).type);
    m_hasRow = true;
}

// Runs a SELECT of one row whose parameters :K0.. are values (in key column order); takes the
// row when there is one.
bool DbTable::fetchOne(const QString &sql, const QVariantList &values)
{
    DbQuery query(m_session, sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(keyName(i), bindable(m_info.indexOf(m_key.at(i)), values.at(i)));
    query.open();
    if (query.isEmpty())
        return false;
    QVector<QVariant> row;
    for (const QString &name : m_info.columnNames())
        row.append(query.value(name));
    takeRow(row);
    return true;
}

bool DbTable::fetchByKey(const QVariantList &keyValues, bool lock)
{
    QString sql = selectSql() + QStringLiteral(" WHERE ") + keyCondition(int(keyValues.size()));
    if (lock)
        sql += QStringLiteral(" FOR UPDATE");
    return fetchOne(sql, keyValues);
}

void DbTable::first()
{
    checkBrowseMode();
    m_hasRow = fetchOne(selectSql() + keyOrder(false) + QStringLiteral(" LIMIT 1"), {});
    if (!m_hasRow)
        m_current.clear();
    m_bof = true;
    m_eof = !m_hasRow;
}

void DbTable::last()
{
    checkBrowseMode();
    m_hasRow = fetchOne(selectSql() + keyOrder(true) + QStringLiteral(" LIMIT 1"), {});
    if (!m_hasRow)
        m_current.clear();
    // As the old engine: last() leaves eof() true, so a backward loop runs until bof().
    m_eof = true;
    m_bof = !m_hasRow;
}

// The row after (or before) the current key in key order: a row-value comparison, which both
// databases evaluate column by column.
static QString beyondCondition(const QStringList &key, bool after)
{
    QStringList columns;
    QStringList values;
    for (int i = 0; i < key.size(); ++i) {
        columns.append(DbCatalog::quoted(key.at(i)));
        values.append(keyName(i));
    }
    const QString op = after ? QStringLiteral(" > ") : QStringLiteral(" < ");
    if (key.size() == 1)
        return columns.first() + op + values.first();
    return u'(' + columns.join(u',') + u')' + op + u'(' + values.join(u',') + u')';
}

bool DbTable::next()
{
    checkBrowseMode();
    if (!m_hasRow) {
        m_eof = true;
        return false;
    }
    const QString sql = selectSql() + QStringLiteral(" WHERE ") + beyondCondition(m_key, true)
        + keyOrder(false) + QStringLiteral(" LIMIT 1");
    if (fetchOne(sql, currentKey())) {
        m_bof = false;
        m_eof = false;
        return true;
    }
    m_eof = true;
    return false;
}

bool DbTable::prior()
{
    checkBrowseMode();
    if (!m_hasRow) {
        m_bof = true;
        return false;
    }
    const QString sql = selectSql() + QStringLiteral(" WHERE ") + beyondCondition(m_key, false)
        + keyOrder(true) + QStringLiteral(" LIMIT 1");
    if (fetchOne(sql, currentKey())) {
        m_bof = false;
        m_eof = false;
        return true;
    }
    m_bof = true;
    return false;
}

int DbTable::recordCount()
{
    checkOpen();
    DbQuery query(m_session,
                  QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(DbCatalog::quoted(m_info.name)));
    query.open();
    return int(query.integer(QStringLiteral("N")));
}

bool DbTable::findKey(const QVariantList &values)
{
    checkBrowseMode();
    if (values.isEmpty() || values.size() > m_key.size())
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("findKey on %1 needs 1 to %2 key values")
                          .arg(m_info.name)
                          .arg(m_key.size()));
    const QString sql = selectSql() + QStringLiteral(" WHERE ") + keyCondition(int(values.size()))
        + keyOrder(false) + QStringLiteral(" LIMIT 1");
    if (fetchOne(sql, values)) {
        m_bof = false;
        m_eof = false;
        return true;
    }
    return false;
}

void DbTable::refresh()
{
    checkBrowseMode();
    if (!m_hasRow)
        return first();
    const QVariantList key = currentKey();
    if (fetchByKey(key, false))
        return;
    // Deleted meanwhile: stand on the row that took its place in key order.
    const QString sql = selectSql() + QStringLiteral(" WHERE ") + beyondCondition(m_key, true)
        + keyOrder(false) + QStringLiteral(" LIMIT 1");
    if (!fetchOne(sql, key))
        last();
}

void DbTable::append()
{
    checkBrowseMode();
    m_buffer = QVector<QVariant>(m_info.columns.size());
    for (int i = 0; i < m_info.columns.size(); ++i)
        m_buffer[i] = DbValue::ofType(QVariant(), m_info.columns.at(i).type);
    m_modified = QVector<bool>(m_info.columns.size(), false);
    m_state = State::Insert;
}

void DbTable::edit()
{
    checkBrowseMode();
    if (!m_hasRow)
        throw DbError(DbError::Kind::Other, QStringLiteral("Table %1 has no row to edit").arg(m_info.name));
    // Fresh values, locked on PostgreSQL while a transaction lasts.
    const bool lock = m_session.isPostgres() && m_session.inTransaction();
    if (!fetchByKey(currentKey(), lock))
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("The row of %1 was deleted by another user").arg(m_info.name));
    m_buffer = m_current;
    m_modified = QVector<bool>(m_info.columns.size(), false);
    m_state = State::Edit;
}

void DbTable::setValue(const QString &name, const QVariant &value)
{
    if (m_state != State::Insert && m_state != State::Edit)
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("Table %1 is not in append or edit mode").arg(m_info.name));
    const int index = fieldIndex(name);
    m_buffer[index] = DbValue::ofType(value, m_info.columns.at(index).type);
    m_modified[index] = true;
}

void DbTable::setValue(const QString &name, const Money &value)
{
    setValue(name, QVariant::fromValue(value));
}

void DbTable::cancel()
{
    checkOpen();
    m_state = State::Browse;
    m_buffer.clear();
    m_modified.clear();
}

// The INSERT or UPDATE of post() for the columns set, with RETURNING every column in table
// order unless plain. Made once per table, mode and set of columns: a till posts the same rows
// all day.
const QString &DbTable::postSql(bool plain)
{
    QString key = m_info.name;
    key += m_state == State::Insert ? u'I' : u'E';
    key += plain ? u'P' : u'R';
    for (const bool modified : std::as_const(m_modified))
        key += modified ? u'1' : u'0';
    if (m_state == State::Edit)
        key += m_key.join(u',');  // the row is found by the key it was opened with
    auto known = m_postSql.constFind(key);
    if (known != m_postSql.constEnd())
        return known.value();

    QStringList returning;
    for (const DbColumn &column : m_info.columns)
        returning.append(DbCatalog::quoted(column.name));
    const QString table = DbCatalog::quoted(m_info.name);

    QStringList columns;
    QStringList values;
    for (int i = 0; i < m_info.columns.size(); ++i) {
        if (m_modified.at(i)) {
            columns.append(DbCatalog::quoted(m_info.columns.at(i).name));
            values.append(valueName(i));
        }
    }

    QString sql;
    if (m_state == State::Insert) {
        sql = columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, columns.join(u','), values.join(u','));
    } else {
        QStringList assignments;
        for (int i = 0; i < columns.size(); ++i)
            assignments.append(columns.at(i) + QStringLiteral(" = ") + values.at(i));
        if (assignments.isEmpty()) {
            // Nothing changed: the row stays as it is, and is still reported as posted.
            assignments.append(DbCatalog::quoted(m_key.first()) + QStringLiteral(" = ")
                               + DbCatalog::quoted(m_key.first()));
        }
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                  .arg(table, assignments.join(u','), keyCondition(int(m_key.size())));
    }
    if (!plain)
        sql += QStringLiteral(" RETURNING ") + returning.join(u',');
    return *m_postSql.insert(key, sql);
}

// SQLite: the row an INSERT has just added, every column in table order, by its rowid (:K0).
const QString &DbTable::insertedRowSql()
{
    const QString key = m_info.name + QStringLiteral("/inserted");
    auto known = m_postSql.constFind(key);
    if (known != m_postSql.constEnd())
        return known.value();
    return *m_postSql.insert(key, selectSql() + QStringLiteral(" WHERE rowid = ") + keyName(0));
}

void DbTable::post()
{
    checkOpen();
    if (m_state == State::Browse)
        return;

    // SQLite answers INSERT ... RETURNING through a scratch table made and freed for every row,
    // which was most of a till's sale save; the new row is read back by its rowid instead.
    const bool readBack = m_state == State::Insert && !m_session.isPostgres();
    DbQuery query(m_session, postSql(readBack));
    for (int i = 0; i < m_info.columns.size(); ++i) {
        if (m_modified.at(i))
            query.bindValue(valueName(i), bindable(i, m_buffer.at(i)));
    }
    if (m_state == State::Edit) {
        const QVariantList key = currentKey();
        for (int i = 0; i < key.size(); ++i)
            query.bindValue(keyName(i), bindable(m_info.indexOf(m_key.at(i)), key.at(i)));
    }
    std::optional<DbQuery> inserted;
    if (readBack) {
        query.exec();
        inserted.emplace(m_session, insertedRowSql());
        // Nothing added (a trigger may drop a row) reads nothing back, not the row added last.
        inserted->bindValue(keyName(0), query.rowsAffected() > 0 ? query.lastInsertId() : QVariant());
        inserted->open();
    } else {
        query.open();
    }
    const DbQuery &posted = inserted ? *inserted : query;
    if (posted.isEmpty())
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("The row of %1 was deleted by another user").arg(m_info.name));

    const bool wasInsert = m_state == State::Insert;
    QVector<QVariant> row;
    row.reserve(m_info.columns.size());
    for (int i = 0; i < m_info.columns.size(); ++i)
        row.append(posted.at(i));  // the columns in table order
    takeRow(row);
    m_state = State::Browse;
    m_buffer.clear();
    m_eof = false;
    m_bof = false;

    const QString autoIncrement = m_info.autoIncrementColumn();
    if (wasInsert)
        m_lastInsertId = autoIncrement.isEmpty() ? QVariant() : value(autoIncrement);
    const int autoIndex = autoIncrement.isEmpty() ? -1 : m_info.indexOf(autoIncrement);
    if (autoIndex >= 0 && m_modified.at(autoIndex))
        DbCatalog::resetAutoIncrement(m_session, m_info.name);
    m_modified.clear();

    if (m_afterPost)
        m_afterPost(m_info.name, record());
}

void DbTable::deleteRow()
{
    checkOpen();
    if (m_state != State::Browse)
        cancel();
    if (!m_hasRow)
        throw DbError(DbError::Kind::Other, QStringLiteral("Table %1 has no row to delete").arg(m_info.name));
    const QVariantList key = currentKey();
    DbQuery query(m_session, QStringLiteral("DELETE FROM %1 WHERE %2")
                                 .arg(DbCatalog::quoted(m_info.name), keyCondition(int(key.size()))));
    for (int i = 0; i < key.size(); ++i)
        query.bindValue(keyName(i), bindable(m_info.indexOf(m_key.at(i)), key.at(i)));
    query.exec();

    const QString after = selectSql() + QStringLiteral(" WHERE ") + beyondCondition(m_key, true)
        + keyOrder(false) + QStringLiteral(" LIMIT 1");
    if (fetchOne(after, key)) {
        m_eof = false;
        return;
    }
    last();
}

QVariant DbTable::valueAt(int index) const
{
    if (m_state == State::Insert || m_state == State::Edit)
        return m_buffer.value(index);
    if (!m_hasRow)
        return QVariant();
    return m_current.value(index);
}
