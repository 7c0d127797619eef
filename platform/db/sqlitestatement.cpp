/*
 * Runs one prepared statement over and over on an open SQLite connection, turning Qt values into
 * bindings and result columns back into QVariants. prepare() makes the object, start() binds and
 * takes the first step, value() reads the current row, next() moves on and reset() ends the run.
 * Texts and blobs may be bound by pointer into the caller's values, which is why reset() also
 * clears the bindings. Any failure goes through failed(), which leaves the statement ready for
 * another start().
 */
#include "platform/db/sqlitestatement.h"

#include "platform/db/dbvalue.h"

#include <sqlite3.h>

#include <cstring>

namespace {

QString errorText(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Whether text after a statement holds more than blanks and comments: a second statement, which
// would otherwise never run.
bool holdsMore(sqlite3 *db, const char *tail)
{
    if (!tail || !*tail)
        return false;
    sqlite3_stmt *more = nullptr;
    // Blanks and comments prepare without error but yield no statement. Text that fails to prepare
    // counts as more, since it is no mere comment.
    const int code = sqlite3_prepare_v2(db, tail, -1, &more, nullptr);
    sqlite3_finalize(more);
    return code != SQLITE_OK || more != nullptr;
}

} // namespace

std::unique_ptr<SqliteStatement> SqliteStatement::prepare(sqlite3 *db, const QString &sql, QSqlError *failure)
{
    // Must live until holdsMore() has run, because tail points into it.
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    const int code = sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                                        &statement, &tail);
    // The message is read before any further call on the connection can replace it.
    if (code != SQLITE_OK) {
        *failure = QSqlError(QStringLiteral("Unable to execute statement"), errorText(db),
                             QSqlError::StatementError, QString::number(code));
        sqlite3_finalize(statement);
        return nullptr;
    }
    if (holdsMore(db, tail)) {
        *failure = QSqlError(QStringLiteral("Unable to execute multiple statements at a time"), QString(),
                             QSqlError::StatementError, QString::number(SQLITE_MISUSE));
        sqlite3_finalize(statement);
        return nullptr;
    }
    if (!statement) {  // only a comment or blanks
        *failure = QSqlError(QStringLiteral("Unable to execute statement"), QStringLiteral("The statement is empty"),
                             QSqlError::StatementError, QString::number(SQLITE_MISUSE));
        return nullptr;
    }
    return std::unique_ptr<SqliteStatement>(new SqliteStatement(db, statement));
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

int SqliteStatement::parameterIndex(const QString &name)
{
    // Also remembers index 0, so a name the text does not contain is looked up just once. SQLite
    // compares the name with its prefix character included.
    const auto known = m_parameters.constFind(name);
    if (known != m_parameters.constEnd())
        return known.value();
    const int index = sqlite3_bind_parameter_index(m_statement, name.toUtf8().constData());
    m_parameters.insert(name, index);
    return index;
}

// As DbValue::forBinding and then Qt's SQLite driver would bind the value. Text and blobs the
// caller holds are bound without a copy.
int SqliteStatement::bind(int index, const QVariant &value)
{
    if (value.isNull())  // also a number of no value, as QVariant(QMetaType::fromType<qlonglong>())
        return sqlite3_bind_null(m_statement, index);
    switch (value.metaType().id()) {
    case QMetaType::QString: {
        // A reference to the caller's own text, not a copy: SQLite reads it through the bare
        // pointer while stepping, after this block has ended.
        const QString &text = *static_cast<const QString *>(value.constData());
        if (text.isEmpty())
            return sqlite3_bind_null(m_statement, index);
        // The length is in bytes: three characters are six.
        return sqlite3_bind_text16(m_statement, index, text.utf16(), int(text.size() * sizeof(QChar)),
                                   SQLITE_STATIC);
    }
    case QMetaType::QByteArray: {
        const QByteArray &bytes = *static_cast<const QByteArray *>(value.constData());
        if (bytes.isNull())
            return sqlite3_bind_null(m_statement, index);
        return sqlite3_bind_blob(m_statement, index, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
    }
    case QMetaType::Bool:
    case QMetaType::Int:
        return sqlite3_bind_int(m_statement, index, value.toInt());
    // An unsigned value may exceed the range of int: 4000000000 stays positive only as 64 bits.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(m_statement, index, value.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(m_statement, index, value.toDouble());
    default:
        break;
    }
    // Dates, times and money in their stored form; anything else as its text, as Qt does.
    const QVariant stored = DbValue::forBinding(value, false);
    if (stored.metaType().id() == QMetaType::Double)
        return sqlite3_bind_double(m_statement, index, stored.toDouble());
    const QString text = stored.toString();
    if (text.isNull())
        return sqlite3_bind_null(m_statement, index);
    // SQLite has to take its own copy here, because text ends with this function.
    return sqlite3_bind_text16(m_statement, index, text.utf16(), int(text.size() * sizeof(QChar)),
                               SQLITE_TRANSIENT);
}

QSqlError SqliteStatement::failed(const QString &step, int code, QSqlError::ErrorType type)
{
    // Taken before reset(), whose calls on the connection may change the last error.
    const QSqlError failure(step, errorText(m_db), type, QString::number(code));
    reset();
    return failure;
}

// Needs a statement that is not in the middle of a run, as SQLite refuses to bind then. failure
// must come in without an error, because the result is judged by it.
bool SqliteStatement::start(const DbParams &values, QSqlError *failure)
{
    for (const auto &value : values) {
        const int index = parameterIndex(value.first);
        if (index == 0)
            continue;
        const int code = bind(index, value.second);
        if (code != SQLITE_OK) {
            *failure = failed(QStringLiteral("Unable to bind parameters"), code, QSqlError::StatementError);
            return false;
        }
    }
    // False from next() can also mean a result without rows, which is no failure; only failure
    // tells the two apart.
    next(failure);
    return !failure->isValid();
}

bool SqliteStatement::next(QSqlError *failure)
{
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW) {
        m_hasRow = true;
        return true;
    }
    m_hasRow = false;
    // At the normal end the statement is not reset here; that is left to the caller's reset().
    if (code != SQLITE_DONE)
        *failure = failed(QStringLiteral("Unable to fetch row"), code, QSqlError::ConnectionError);
    return false;
}

void SqliteStatement::reset()
{
    m_hasRow = false;
    sqlite3_reset(m_statement);
    // sqlite3_reset() alone keeps the bindings, and with them pointers to values the caller may
    // free.
    sqlite3_clear_bindings(m_statement);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

QVariant SqliteStatement::value(int column) const
{
    // The type is that of this one value, not of the column, so a column may give different types
    // from row to row.
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        // The pointer is asked for before the size, the order SQLite advises. QByteArray copies
        // the bytes, which do not outlive the next step.
        const void *bytes = sqlite3_column_blob(m_statement, column);
        return QVariant(QByteArray(static_cast<const char *>(bytes), sqlite3_column_bytes(m_statement, column)));
    }
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column)));
    }
    }
}

bool SqliteStatement::sameColumns() const
{
    const int count = columnCount();
    if (count != m_columns.size())
        return false;
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(sqlite3_column_name(m_statement, i), m_columns.at(i).constData()) != 0)
            return false;
    }
    return true;
}

QStringList SqliteStatement::columnNames()
{
    const int count = columnCount();
    m_columns.clear();
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The raw name is kept for sameColumns(), which compares bytes without building strings;
        // only the returned name loses its quotes.
        m_columns.append(QByteArray(sqlite3_column_name(m_statement, i)));
        // Qt's driver drops the quotes of a quoted name.
        names.append(QString::fromUtf8(m_columns.last()).remove(u'"'));
    }
    return names;
}

int SqliteStatement::changes() const
{
    // Counted for the connection, not this statement, so it has to be read before another change
    // runs there.
    return sqlite3_changes(m_db);
}

QVariant SqliteStatement::lastInsertId() const
{
    // Also belongs to the connection; 0 means no row was inserted on it yet.
    const qint64 id = sqlite3_last_insert_rowid(m_db);
    return id ? QVariant(qlonglong(id)) : QVariant();
}
