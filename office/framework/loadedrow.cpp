#include "office/framework/loadedrow.h"

#include "platform/db/dbcatalog.h"
#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtable.h"
#include "platform/db/dbvalue.h"

namespace {

bool isEmptyValue(const QVariant &value)
{
    return !value.isValid() || value.isNull()
        || (value.metaType().id() == QMetaType::QString && value.toString().isEmpty());
}

} // namespace

LoadedRow::LoadedRow(const DbTableInfo &table, const DbFields &row)
{
    for (const DbColumn &column : table.columns) {
        if (!row.hasField(column.name))
            continue;
        m_values.insert(column.name, DbValue::ofType(row.value(column.name), column.type));
        m_types.insert(column.name, int(column.type));
    }
}

LoadedRow LoadedRow::of(DbSession &session, const QString &table, const DbFields &row)
{
    return LoadedRow(DbCatalog::tableInfo(session, table), row);
}

LoadedRow LoadedRow::ofValues(const QMap<QString, QVariant> &values)
{
    LoadedRow row;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        row.m_values.insert(it.key().toUpper(), it.value());
    return row;
}

QVariant LoadedRow::normalised(const QString &column, const QVariant &value) const
{
    const auto type = m_types.constFind(column.toUpper());
    if (type == m_types.cend())
        return value;
    return DbValue::ofType(value, DbColumnType(*type));
}

bool LoadedRow::isLoaded(const QString &column, const QVariant &value) const
{
    return contains(column) && same(this->value(column), normalised(column, value));
}

QList<ColumnChange> LoadedRow::changedIn(const DbFields &stored) const
{
    QList<ColumnChange> changes;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        if (!stored.hasField(it.key()))
            continue;
        const QVariant now = normalised(it.key(), stored.value(it.key()));
        if (!same(it.value(), now))
            changes.append(ColumnChange{it.key(), it.value(), now, QVariant()});
    }
    return changes;
}

QList<ColumnChange> LoadedRow::changedIn(const LoadedRow &stored) const
{
    QList<ColumnChange> changes;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        if (!stored.contains(it.key()))
            continue;
        const QVariant now = stored.value(it.key());
        if (!same(it.value(), now))
            changes.append(ColumnChange{it.key(), it.value(), now, QVariant()});
    }
    return changes;
}

void LoadedRow::accept(const QList<ColumnChange> &seen)
{
    for (const ColumnChange &change : seen)
        m_accepted.insert(change.column.toUpper(), change.stored);
}

bool LoadedRow::accepted(const QString &column, const QVariant &stored) const
{
    const auto it = m_accepted.constFind(column.toUpper());
    return it != m_accepted.cend() && same(*it, stored);
}

std::optional<ColumnChange> LoadedRow::clash(const QString &column, const QVariant &mine, const QVariant &stored) const
{
    const QVariant loaded = value(column);
    const QVariant now = normalised(column, stored);
    const QVariant written = normalised(column, mine);
    if (same(now, loaded) || same(now, written) || accepted(column, now))
        return std::nullopt;
    return ColumnChange{column.toUpper(), loaded, now, written};
}

LoadedRow::Edit LoadedRow::edit(const QMap<QString, QVariant> &values, const LoadedRow &stored) const
{
    Edit edit;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (isLoaded(it.key(), it.value()))
            continue;
        edit.edited.insert(it.key().toUpper(), it.value());
        if (!isEmpty() && !stored.isEmpty()) {
            if (const std::optional<ColumnChange> found = clash(it.key(), it.value(), stored.value(it.key())))
                edit.clashes.append(*found);
        }
    }
    return edit;
}

bool LoadedRow::same(const QVariant &a, const QVariant &b)
{
    if (isEmptyValue(a) || isEmptyValue(b))
        return isEmptyValue(a) && isEmptyValue(b);
    if (DbValue::isMoney(a) || DbValue::isMoney(b))
        return DbValue::toMoney(a) == DbValue::toMoney(b);
    return a == b;
}

RowWrite::RowWrite(const LoadedRow &loaded, DbTable &table) : m_loaded(loaded), m_table(table) {}

void RowWrite::set(const QString &column, const QVariant &value)
{
    if (!m_loaded.isEmpty()) {
        if (m_loaded.isLoaded(column, value))
            return;  // left as loaded: what is stored now stays
        if (const std::optional<ColumnChange> found = m_loaded.clash(column, value, m_table.value(column)))
            m_clashes.append(*found);
    }
    m_table.setValue(column, value);
    m_written.append(column.toUpper());
}

bool RowWrite::post()
{
    if (m_written.isEmpty()) {
        m_table.cancel();
        return false;
    }
    m_table.post();
    return true;
}

LoadedRow readStoredRow(DbSession &session, const QString &table, const QMap<QString, QVariant> &key)
{
    if (!DbCatalog::isIdentifier(table) || key.isEmpty())
        throw DbError(DbError::Kind::Other, QStringLiteral("Not a row of a table: '%1'").arg(table));
    QStringList conditions;
    DbQuery query(session);
    int index = 0;
    for (auto it = key.cbegin(); it != key.cend(); ++it, ++index)
        conditions.append(QStringLiteral("%1 = :K%2").arg(DbCatalog::quoted(it.key())).arg(index));
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(DbCatalog::quoted(table), conditions.join(QStringLiteral(" AND ")));
    // As the table cursor's edit: the row stays as read until the save's transaction ends.
    if (session.isPostgres() && session.inTransaction())
        sql += QStringLiteral(" FOR UPDATE");
    query.setSql(sql);
    index = 0;
    for (auto it = key.cbegin(); it != key.cend(); ++it, ++index)
        query.bindValue(QStringLiteral(":K%1").arg(index), it.value());
    query.exec();
    if (query.eof())
        return LoadedRow();
    return LoadedRow::of(session, table, query);
}
