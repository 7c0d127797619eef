#include "platform/db/dbstoragefault.h"

#include "platform/db/dbsession.h"

#include <QSqlError>
#include <QSqlQuery>

bool isStorageFault(const DbError &error)
{
    if (error.kind() == DbError::Kind::Busy)
        return true;
    if (error.nativeCode().isEmpty())
        return error.kind() == DbError::Kind::Connection;  // not connected, or the connection was lost
    // A SQLSTATE has five characters; SQLite's codes have fewer digits.
    bool number = false;
    const int code = error.nativeCode().toInt(&number);
    if (number && error.nativeCode().size() < 5) {
        switch (code & 0xff) {  // SQLite's primary code beneath an extended one
        case 3:   // SQLITE_PERM
        case 7:   // SQLITE_NOMEM
        case 8:   // SQLITE_READONLY
        case 10:  // SQLITE_IOERR
        case 13:  // SQLITE_FULL
        case 14:  // SQLITE_CANTOPEN
            return true;
        default:
            return false;  // SQLITE_NOTADB and SQLITE_CORRUPT: the file read is at fault
        }
    }
    // PostgreSQL: the connection, insufficient resources (disk full, out of memory), system
    // errors (I/O), a read-only transaction, no privilege.
    return error.kind() == DbError::Kind::Connection || error.nativeCode().startsWith(QLatin1String("53"))
           || error.nativeCode().startsWith(QLatin1String("58")) || error.nativeCode() == QLatin1String("25006")
           || error.nativeCode() == QLatin1String("42501");
}

QString embeddedDatabaseDamage(DbSession &session)
{
    if (!session.isSqlite() || !session.isConnected())
        return QString();
    // The engine's own check, read only; its first line is "ok" for a sound database.
    QSqlQuery check(session.database());
    if (!check.exec(QStringLiteral("PRAGMA quick_check")))
        return check.lastError().text();
    if (!check.next())
        return QStringLiteral("its check gave no answer");
    const QString answer = check.value(0).toString();
    return answer == QLatin1String("ok") ? QString() : answer;
}
