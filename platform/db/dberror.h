#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

class QSqlError;

// The one error of the database layer. Every operation that fails throws it; data modules catch
// it, log it and report a false result, as they did with the old engine's exceptions.
// The text never holds a password: values are bound, never part of statements, and connection
// errors are cleaned of the password before they are thrown.
class DbError : public std::exception
{
public:
    enum class Kind {
        UniqueViolation,  // a row with the same unique or primary key exists
        Busy,             // a lock was not granted in time, a deadlock, or a cancelled statement
        Connection,       // not connected, the connection failed or was lost
        Other
    };

    DbError(Kind kind, const QString &message, const QString &nativeCode = QString());

    // Classifies a driver error: SQLite result codes on SQLite, SQLSTATE codes on PostgreSQL.
    static DbError fromSqlError(const QSqlError &error, bool postgres);
    static Kind kindOf(const QSqlError &error, bool postgres);

    Kind kind() const { return m_kind; }
    const QString &message() const { return m_message; }
    const QString &nativeCode() const { return m_nativeCode; }  // "2067", "23505", ...
    const char *what() const noexcept override { return m_what.constData(); }

    bool isUniqueViolation() const { return m_kind == Kind::UniqueViolation; }
    bool isBusy() const { return m_kind == Kind::Busy; }
    bool isConnection() const { return m_kind == Kind::Connection; }

private:
    Kind m_kind;
    QString m_message;
    QString m_nativeCode;
    QByteArray m_what;
};
