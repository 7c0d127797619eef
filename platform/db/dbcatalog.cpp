#include "platform/db/dbcatalog.h"

#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"


QStringList DbTableInfo::columnNames() const
{
    QStringList names;
    for (const DbColumn &column : columns)
        names.append(column.name);
    return names;
}

int DbTableInfo::indexOf(const QString &column) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString DbTableInfo::autoIncrementColumn() const
{
    for (const DbColumn &column : columns) {
        if (column.autoIncrement)
            return column.name;
    }
    return QString();
}

// By hand rather than by pattern: every statement the layer writes checks its names.
bool DbCatalog::isIdentifier(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t ch = name.at(i).unicode();
        const bool letter = (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || ch == u'_';
        if (!letter && (i == 0 || ch < u'0' || ch > u'9'))
            return false;
    }
    return true;
}

QString DbCatalog::quoted(const QString &identifier)
{
    if (!isIdentifier(identifier))
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("Not a valid table or column name: '%1'").arg(identifier));
    return u'"' + identifier.toLower() + u'"';
}

DbColumnType DbCatalog::typeOf(const QString &declaredType)
{
    const QString type = declaredType.trimmed().toUpper();
    if (type.contains(QLatin1String("INT")))
        return DbColumnType::Integer;
    if (type.startsWith(QLatin1String("NUMERIC")) || type.startsWith(QLatin1String("DECIMAL")))
        return DbColumnType::Numeric;
    if (type.startsWith(QLatin1String("DOUBLE")) || type.startsWith(QLatin1String("REAL"))
        || type.startsWith(QLatin1String("FLOAT")))
        return DbColumnType::Double;
    if (type.startsWith(QLatin1String("TIMESTAMP")) || type.startsWith(QLatin1String("DATETIME")))
        return DbColumnType::Timestamp;
    if (type.startsWith(QLatin1String("DATE")))
        return DbColumnType::Date;
    if (type.startsWith(QLatin1String("TIME")))
        return DbColumnType::Time;
    if (type.startsWith(QLatin1String("BOOL")))
        return DbColumnType::Boolean;
    if (type.startsWith(QLatin1String("BLOB")) || type.startsWith(QLatin1String("BYTEA")))
        return DbColumnType::Blob;
    return DbColumnType::Text;
}

QStringList DbCatalog::tableNames(DbSession &session)
{
    DbQuery query(session);
    if (session.isPostgres()) {
        query.setSql(QStringLiteral(
            "SELECT table_name AS NAME FROM information_schema.tables"
            " WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'"));
    } else {
        query.setSql(QStringLiteral("SELECT name AS NAME FROM sqlite_master"
                                    " WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_'"));
    }
    query.open();
    QStringList names;
    for (; !query.eof(); query.next())
        names.append(query.text(QStringLiteral("NAME")).toUpper());
    names.sort();
    return names;
}

bool DbCatalog::tableExists(DbSession &session, const QString &table)
{
    return tableNames(session).contains(table.toUpper());
}

// The schema file's spelling of a PostgreSQL column type.
static QString postgresDeclaration(const DbQuery &column)
{
    const QString type = column.text(QStringLiteral("DATA_TYPE"));
    if (type == QLatin1String("integer"))
        return QStringLiteral("INTEGER");
    if (type == QLatin1String("bigint"))
        return QStringLiteral("BIGINT");
    if (type == QLatin1String("smallint"))
        return QStringLiteral("SMALLINT");
    if (type == QLatin1String("character varying") || type == QLatin1String("character")) {
        if (column.isNull(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")))
            return QStringLiteral("TEXT");
        return QStringLiteral("VARCHAR(%1)").arg(column.integer(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")));
    }
    if (type == QLatin1String("numeric")) {
        if (column.isNull(QStringLiteral("NUMERIC_PRECISION")))
            return QStringLiteral("NUMERIC");
        return QStringLiteral("NUMERIC(%1,%2)")
            .arg(column.integer(QStringLiteral("NUMERIC_PRECISION")))
            .arg(column.integer(QStringLiteral("NUMERIC_SCALE")));
    }
    if (type == QLatin1String("double precision") || type == QLatin1String("real"))
        return QStringLiteral("DOUBLE PRECISION");
    if (type == QLatin1String("date"))
        return QStringLiteral("DATE");
    if (type.startsWith(QLatin1String("time without")))
        return QStringLiteral("TIME");
    if (type.startsWith(QLatin1String("timestamp")))
        return QStringLiteral("TIMESTAMP");
    if (type == QLatin1String("boolean"))
        return QStringLiteral("BOOLEAN");
    if (type == QLatin1String("bytea"))
        return QStringLiteral("BLOB");
    return QStringLiteral("TEXT");
}

static DbTableInfo postgresTableInfo(DbSession &session, const QString &table)
{
    DbTableInfo info;
    DbQuery columns(session,
                    QStringLiteral("SELECT column_name, data_type, character_maximum_length,"
                                   " numeric_precision, numeric_scale, is_identity"
                                   " FROM information_schema.columns"
                                   " WHERE table_schema = current_schema() AND table_name = :TABLE"
                                   " ORDER BY ordinal_position"));
    columns.bindValue(QStringLiteral(":TABLE"), table.toLower());
    columns.open();
    for (; !columns.eof(); columns.next()) {
        DbColumn column;
        column.name = columns.text(QStringLiteral("COLUMN_NAME")).toUpper();
        column.declaredType = postgresDeclaration(columns);
        column.type = DbCatalog::typeOf(column.declaredType);
        column.autoIncrement = columns.text(QStringLiteral("IS_IDENTITY")) == QLatin1String("YES");
        info.columns.append(column);
    }

    DbQuery key(session,
                QStringLiteral("SELECT k.column_name FROM information_schema.table_constraints c"
                               " JOIN information_schema.key_column_usage k"
                               " ON k.constraint_schema = c.constraint_schema"
                               " AND k.constraint_name = c.constraint_name"
                               " AND k.table_name = c.table_name"
                               " WHERE c.constraint_type = 'PRIMARY KEY'"
                               " AND c.table_schema = current_schema() AND c.table_name = :TABLE"
                               " ORDER BY k.ordinal_position"));
    key.bindValue(QStringLiteral(":TABLE"), table.toLower());
    key.open();
    for (; !key.eof(); key.next())
        info.primaryKey.append(key.text(QStringLiteral("COLUMN_NAME")).toUpper());
    return info;
}

static DbTableInfo sqliteTableInfo(DbSession &session, const QString &table)
{
    DbTableInfo info;
    DbQuery definition(session, QStringLiteral("SELECT sql FROM sqlite_master"
                                               " WHERE type = 'table' AND upper(name) = :TABLE"));
    definition.bindValue(QStringLiteral(":TABLE"), table.toUpper());
    definition.open();
    if (definition.isEmpty())
        return info;
    // AUTOINCREMENT is what keeps SQLite from reusing the numbers of deleted rows.
    const bool autoIncrement = definition.text(QStringLiteral("SQL"))
                                   .contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);

    DbQuery columns(session, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(:TABLE)"
                                            " ORDER BY cid"));
    columns.bindValue(QStringLiteral(":TABLE"), table);
    columns.open();
    QList<QPair<qint64, QString>> key;
    for (; !columns.eof(); columns.next()) {
        DbColumn column;
        column.name = columns.text(QStringLiteral("NAME")).toUpper();
        column.declaredType = columns.text(QStringLiteral("TYPE")).toUpper();
        column.type = DbCatalog::typeOf(column.declaredType);
        const qint64 keyPosition = columns.integer(QStringLiteral("PK"));
        if (keyPosition > 0)
            key.append({keyPosition, column.name});
        info.columns.append(column);
    }
    std::sort(key.begin(), key.end());
    for (const auto &part : key)
        info.primaryKey.append(part.second);
    if (autoIncrement && info.primaryKey.size() == 1) {
        const int index = info.indexOf(info.primaryKey.first());
        info.columns[index].autoIncrement =
            info.columns.at(index).type == DbColumnType::Integer;
    }
    return info;
}

DbTableInfo DbCatalog::tableInfo(DbSession &session, const QString &table)
{
    if (!isIdentifier(table))
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("Not a valid table name: '%1'").arg(table));
    // Read once per session: the layout changes only with a schema change, after which the
    // session forgets it.
    if (const DbTableInfo *known = session.knownLayout(table))
        return *known;
    DbTableInfo info = session.isPostgres() ? postgresTableInfo(session, table)
                                            : sqliteTableInfo(session, table);
    if (info.columns.isEmpty())
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("Table '%1' does not exist").arg(table.toUpper()));
    info.name = table.toUpper();
    session.keepLayout(info);
    return info;
}

void DbCatalog::resetAutoIncrement(DbSession &session, const QString &table)
{
    if (!session.isPostgres())
        return;
    const DbTableInfo info = tableInfo(session, table);
    const QString column = info.autoIncrementColumn();
    if (column.isEmpty())
        return;
    // Continue after the highest of the rows and of the numbers already handed out, so that
    // no number is given twice.
    DbQuery reset(session,
                  QStringLiteral("SELECT setval(s, GREATEST(used, top, 1), GREATEST(used, top) > 0)"
                                 " FROM (SELECT seq AS s, COALESCE(pg_sequence_last_value(seq), 0) AS used,"
                                 " (SELECT COALESCE(MAX(%1), 0) FROM %2) AS top"
                                 " FROM (SELECT pg_get_serial_sequence(:TABLE, :COLUMN)::regclass AS seq) AS q)"
                                 " AS r")
                      .arg(quoted(column), quoted(info.name)));
    reset.bindValue(QStringLiteral(":TABLE"), info.name.toLower());
    reset.bindValue(QStringLiteral(":COLUMN"), column.toLower());
    reset.exec();
}
