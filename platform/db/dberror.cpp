#include "platform/db/dberror.h"

#include <QSqlError>

DbError::DbError(Kind kind, const QString &message, const QString &nativeCode)
    : m_kind(kind), m_message(message), m_nativeCode(nativeCode), m_what(message.toUtf8())
{
}

DbError DbError::fromSqlError(const QSqlError &error, bool postgres)
{
    // The database's own text says what went wrong; the driver's text only names the step.
    QString message = error.databaseText().trimmed();
    if (message.isEmpty())
        message = error.driverText().trimmed();
    else if (!error.driverText().isEmpty() && postgres)
        message.remove(QStringLiteral("(%1)").arg(error.nativeErrorCode()));
    return DbError(kindOf(error, postgres), message.trimmed(), error.nativeErrorCode());
}

static DbError::Kind sqliteKind(int code)
{
    switch (code) {
    case 2067:  // SQLITE_CONSTRAINT_UNIQUE
    case 1555:  // SQLITE_CONSTRAINT_PRIMARYKEY
        return DbError::Kind::UniqueViolation;
    default:
        break;
    }
    switch (code & 0xff) {  // the primary code beneath an extended one
    case 5:                 // SQLITE_BUSY
    case 6:                 // SQLITE_LOCKED
        return DbError::Kind::Busy;
    case 14:  // SQLITE_CANTOPEN
    case 26:  // SQLITE_NOTADB
        return DbError::Kind::Connection;
    default:
        return DbError::Kind::Other;
    }
}

static DbError::Kind postgresKind(const QString &sqlState)
{
    if (sqlState == QLatin1String("23505"))
        return DbError::Kind::UniqueViolation;
    if (sqlState == QLatin1String("55P03") || sqlState == QLatin1String("40P01")
        || sqlState == QLatin1String("57014") || sqlState == QLatin1String("40001"))
        return DbError::Kind::Busy;
    if (sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("57P01")
        || sqlState == QLatin1String("57P02") || sqlState == QLatin1String("57P03"))
        return DbError::Kind::Connection;
    return DbError::Kind::Other;
}

DbError::Kind DbError::kindOf(const QSqlError &error, bool postgres)
{
    const QString code = error.nativeErrorCode();
    if (!code.isEmpty()) {
        const Kind kind = postgres ? postgresKind(code) : sqliteKind(code.toInt());
        if (kind != Kind::Other)
            return kind;
        // A violated NOT NULL or CHECK is a fault in the row, though it is reported while
        // fetching, which Qt's SQLite driver calls a connection error: no reconnect cures it.
        if (!postgres && (code.toInt() & 0xff) == 19)  // SQLITE_CONSTRAINT
            return Kind::Other;
    }
    if (error.type() == QSqlError::ConnectionError)
        return Kind::Connection;
    // libpq reports a dropped connection without a SQLSTATE.
    if (postgres && code.isEmpty()
        && (error.databaseText().contains(QLatin1String("connection"), Qt::CaseInsensitive)))
        return Kind::Connection;
    return Kind::Other;
}
