/*
 * Copies whole tables between a session's database and an SQLite table file through the engines' C
 * interfaces. For writing, writeRows() streams rows from SQLite or a PostgreSQL COPY, while
 * copyWholeRecords() lets SQLite move records into an attached file and keepFileForms() rewrites
 * rows whose values need another form. For reading, holdsStoredForms() tests an attached file and
 * loadAttached() replaces the target's rows with its rows. bindStored(), keptAsStored() and
 * storedFormCondition() each state the stored form, so a change to one concerns the others. Values
 * outside that form are reported back for conversion value by value.
 */
#include "platform/db/tablefilecopy.h"

#include "core/money.h"
#include "platform/db/dberror.h"
#include "platform/db/dbsession.h"

#include <QDate>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The driver's handle of the bare engine's connection, named as the driver registered its type.
template <typename Handle>
Handle *driverHandle(const QSqlDatabase &db, const char *typeName, const char *otherName = nullptr)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The type name is compared before the cast below, which would otherwise read a foreign handle
    // as Handle. otherName allows for a second spelling of the same type.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), typeName) != 0 && (!otherName || qstrcmp(handle.typeName(), otherName) != 0)))
        throw DbError(DbError::Kind::Other, QStringLiteral("The connection gives no %1 handle but %2")
                                                .arg(QLatin1String(typeName), QLatin1String(handle.typeName())));
    // The variant holds the handle pointer itself, so constData() points to a pointer and has to
    // be followed once.
    return *static_cast<Handle *const *>(handle.constData());
}

sqlite3 *sqliteHandle(const QSqlDatabase &db) { return driverHandle<sqlite3>(db, "sqlite3*"); }

// The table file's table, inside the attached database schema when one is given.
QString qualifiedUpper(const QString &schema, const QString &table)
{
    const QString name = TableFileCopy::quotedUpper(table);
    return schema.isEmpty() ? name : DbCatalog::quoted(schema) + u'.' + name;
}

// Owns one prepared statement for a scope, so it is finalized on every way out, exceptions
// included. A text that cannot be prepared throws from the constructor.
class Statement
{
public:
    Statement(sqlite3 *db, const QString &sql)
    {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_statement, nullptr) != SQLITE_OK)
            throw DbError(DbError::Kind::Other, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    sqlite3_stmt *get() const { return m_statement; }

private:
    sqlite3_stmt *m_statement = nullptr;
};

// Steps a bound INSERT or UPDATE once and makes it ready for the next row. The step's code is kept
// and checked last, so the bindings, which may point into the source row, are cleared even when
// this throws.
void insertRow(sqlite3 *file, sqlite3_stmt *insert)
{
    const int done = sqlite3_step(insert);
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
    if (done != SQLITE_DONE)
        throw DbError(DbError::Kind::Other, QStringLiteral("Cannot write the table file: %1")
                                                .arg(QString::fromUtf8(sqlite3_errmsg(file))));
}

// Reads count decimal digits from position from: "2024-02-29" with 5 and 2 gives 2. Any other
// character gives -1, a result no run of digits can have.
int digitsAt(const unsigned char *text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Needs at least ten readable bytes. The calendar is asked too: "2023-02-29" has the right shape
// but names no day and is refused.
bool isDateText(const unsigned char *text)
{
    return text[4] == '-' && text[7] == '-'
        && QDate::isValid(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
}

// Needs at least eight readable bytes. The -1 of digitsAt() fails the tests for 0 or more, and
// "24:00:00" is refused as well.
bool isTimeText(const unsigned char *text)
{
    const int hour = digitsAt(text, 0, 2), minute = digitsAt(text, 3, 2), second = digitsAt(text, 6, 2);
    return text[2] == ':' && text[5] == ':' && hour >= 0 && hour < 24 && minute >= 0 && minute < 60
        && second >= 0 && second < 60;
}

// Whether a date, time or time stamp text is in the canonical form the table file keeps.
bool isCanonicalText(const unsigned char *text, int length, DbColumnType type)
{
    // The length is tested first in each branch, because the helpers read fixed positions without
    // looking for an end. The time of a time stamp starts at position 11, behind the blank.
    return type == DbColumnType::Date ? length == 10 && isDateText(text)
         : type == DbColumnType::Time ? length == 8 && isTimeText(text)
         : length == 19 && text[10] == ' ' && isDateText(text) && isTimeText(text + 11);
}

// Money's four-place decimal text of number ("-12.5000") into buffer; its length. A number
// that is the nearest double of its four-place value is written straight from its units, any
// other goes through Money's own rounding.
int decimalText(double number, char *buffer)
{
    // For -12.5 scaled is -125000, and dividing by 10000 gives -12.5 again, so these units are
    // used as they are.
    const double scaled = std::nearbyint(number * 10000.0);
    qint64 units = qint64(scaled);
    if (scaled / 10000.0 != number)
        units = Money::fromDouble(number).units();
    char digits[24];
    int count = 0;
    quint64 magnitude = units < 0 ? quint64(-units) : quint64(units);
    // At least five digits are made, lowest first, so that a zero stands before the point: 0.05 is
    // 500 units, becomes the digits 00500 and ends as "0.0500".
    for (; count < 5 || magnitude > 0; ++count) {
        digits[count] = char('0' + magnitude % 10);
        magnitude /= 10;
    }
    int size = 0;
    if (units < 0)
        buffer[size++] = '-';
    for (int i = count - 1; i >= 0; --i) {
        buffer[size++] = digits[i];
        // Digits 3 to 0 are the four decimal places, so the point follows digit 4.
        if (i == 4)
            buffer[size++] = '.';
    }
    return size;
}

// Binds the source value as the table file keeps it; false when only the value-by-value
// conversion knows what to make of it. Texts are bound in place (valid until the source steps);
// buffer keeps a converted text as long.
bool bindStored(sqlite3_stmt *insert, int index, sqlite3_value *value, DbColumnType type, char *buffer)
{
    const int stored = sqlite3_value_type(value);
    if (stored == SQLITE_NULL)
        return sqlite3_bind_null(insert, index) == SQLITE_OK;
    // Each case accepts only the storage class its column type should have. SQLite lets any column
    // hold any class, so a text in an Integer column is possible and goes to the slower
    // conversion.
    switch (type) {
    case DbColumnType::Integer:
        return stored == SQLITE_INTEGER && sqlite3_bind_value(insert, index, value) == SQLITE_OK;
    case DbColumnType::Numeric:
        // Whole amounts stay integers: 7 is bound as 7, not as "7.0000".
        if (stored == SQLITE_INTEGER)
            return std::llabs(sqlite3_value_int64(value)) < 100000000000LL
                && sqlite3_bind_value(insert, index, value) == SQLITE_OK;
        if (stored == SQLITE_FLOAT) {
            const double number = sqlite3_value_double(value);
            // Written as a negation so that a NaN is refused too. Below the limit the units have
            // at most 16 digits, which with sign and point makes 18 characters and fits the 32
            // bytes a column has in StoredRowBinder.
            if (!(std::fabs(number) < 1e11))
                return false;
            // The decimal text of four places, as the value-by-value way writes it.
            const int size = decimalText(number, buffer);
            return sqlite3_bind_text(insert, index, buffer, size, SQLITE_STATIC) == SQLITE_OK;
        }
        return false;
    case DbColumnType::Double:
        // A whole number is bound as a double too, so 3 goes in as 3.0.
        return (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)
            && sqlite3_bind_double(insert, index, sqlite3_value_double(value)) == SQLITE_OK;
    case DbColumnType::Text:
        if (stored != SQLITE_TEXT)
            return false;
        // Empty text becomes NULL, the same rule DbValue::forBinding() follows.
        if (sqlite3_value_bytes(value) == 0)
            return sqlite3_bind_null(insert, index) == SQLITE_OK;
        return sqlite3_bind_text(insert, index, reinterpret_cast<const char *>(sqlite3_value_text(value)),
                                 sqlite3_value_bytes(value), SQLITE_STATIC) == SQLITE_OK;
    case DbColumnType::Date:
    case DbColumnType::Time:
    case DbColumnType::Timestamp: {
        if (stored != SQLITE_TEXT)
            return false;
        const unsigned char *text = sqlite3_value_text(value);
        const int length = sqlite3_value_bytes(value);
        if (length == 0)
            return sqlite3_bind_null(insert, index) == SQLITE_OK;
        // Other spellings, such as a time stamp with "T" or with fractions, are refused here and
        // left to the conversion.
        return isCanonicalText(text, length, type)
            && sqlite3_bind_text(insert, index, reinterpret_cast<const char *>(text), length, SQLITE_STATIC) == SQLITE_OK;
    }
    case DbColumnType::Boolean:
        // An integer other than 0 and 1 is no plain truth value and is left to the conversion.
        return stored == SQLITE_INTEGER && (sqlite3_value_int64(value) == 0 || sqlite3_value_int64(value) == 1)
            && sqlite3_bind_value(insert, index, value) == SQLITE_OK;
    case DbColumnType::Blob:
        // An empty blob is not bound here; the caller has to decide what it becomes.
        return stored == SQLITE_BLOB && sqlite3_value_bytes(value) > 0
            && sqlite3_bind_value(insert, index, value) == SQLITE_OK;
    }
    // Reached only for a type value outside the cases above.
    return false;
}

// Whether the table file keeps the stored value exactly as it is, so the engine may copy it
// inside its whole record: bindStored would bind the very same value. Money stored as REAL is
// written as its four-place text, which the file's NUMERIC column reads back as the same REAL
// when that REAL is the nearest double of its four-place value and no whole number.
bool keptAsStored(sqlite3_value *value, DbColumnType type)
{
    const int stored = sqlite3_value_type(value);
    if (stored == SQLITE_NULL)
        return true;
    switch (type) {
    case DbColumnType::Integer:
        return stored == SQLITE_INTEGER;
    case DbColumnType::Numeric:
        // The same limit as in bindStored(); an integer past it is handed on rather than kept.
        if (stored == SQLITE_INTEGER)
            return std::llabs(sqlite3_value_int64(value)) < 100000000000LL;
        if (stored == SQLITE_FLOAT) {
            const double number = sqlite3_value_double(value);
            // 12.5 passes, as 125000 / 10000 gives it back exactly. 0.1 + 0.2 is slightly above
            // 0.3 and fails. 7.0 fails as a whole number, because its text "7.0000" would turn
            // into the integer 7 in a NUMERIC column.
            return std::fabs(number) < 1e11 && number != std::trunc(number)
                && std::nearbyint(number * 10000.0) / 10000.0 == number;
        }
        return false;
    case DbColumnType::Double:
        return stored == SQLITE_FLOAT || stored == SQLITE_INTEGER;
    case DbColumnType::Text:
        // Empty text is not kept, since the file holds NULL in its place.
        return stored == SQLITE_TEXT && sqlite3_value_bytes(value) > 0;
    case DbColumnType::Date:
    case DbColumnType::Time:
    case DbColumnType::Timestamp: {
        if (stored != SQLITE_TEXT)
            return false;
        // Empty text fails the length test, so its row is picked out and bindStored() turns it
        // into NULL.
        return isCanonicalText(sqlite3_value_text(value), sqlite3_value_bytes(value), type);
    }
    case DbColumnType::Boolean:
        return stored == SQLITE_INTEGER && (sqlite3_value_int64(value) == 0 || sqlite3_value_int64(value) == 1);
    case DbColumnType::Blob:
        return stored == SQLITE_BLOB && sqlite3_value_bytes(value) > 0;
    }
    return false;
}

// The SQL function keptAsStored(kinds, value...): kinds holds one letter a column ('a' + its
// DbColumnType), the row's values follow.
const char *const KeptFunction = "tablefile_kept_as_stored";

void keptAsStoredFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    const unsigned char *kinds = sqlite3_value_text(values[0]);
    // One letter is needed for each value: two columns mean two letters and a count of 3. With any
    // other number the row counts as not kept, and no letter is read past the end.
    bool kept = kinds && sqlite3_value_bytes(values[0]) == count - 1;
    // Value i belongs to letter i - 1, because the letters themselves are argument 0. The loop
    // stops at the first value that is not kept.
    for (int i = 1; kept && i < count; ++i)
        kept = keptAsStored(values[i], DbColumnType(kinds[i - 1] - 'a'));
    sqlite3_result_int(context, kept ? 1 : 0);
}

// Prepares sql on db, first making the function known to the connection when it is not yet.
// Null when that fails.
std::unique_ptr<Statement> withKeptFunction(sqlite3 *db, const QString &sql)
{
    // Works at once when an earlier call has registered the function, which lasts as long as the
    // connection. An unknown function makes the prepare fail; any other error also leads to the
    // registration, and the second try then fails for the same reason.
    try {
        return std::make_unique<Statement>(db, sql);
    } catch (const DbError &) {
        // Only for statements run directly, never from a view or trigger of the database.
        if (sqlite3_create_function_v2(db, KeptFunction, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                       keptAsStoredFunction, nullptr, nullptr, nullptr) != SQLITE_OK)
            return nullptr;
    }
    try {
        return std::make_unique<Statement>(db, sql);
    } catch (const DbError &) {
        return nullptr;
    }
}

// Whether the table file keeps its rows under their key as row numbers (a single INTEGER key):
// its rows then stand in key order whatever order they arrive in.
bool keyedByRowNumber(const DbTableInfo &info)
{
    if (info.primaryKey.size() != 1)
        return false;
    const int key = info.indexOf(info.primaryKey.first());
    // The declared type must be exactly INTEGER, in any case: SQLite does not use a key declared
    // INT as the row number.
    return key >= 0 && info.columns.at(key).declaredType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
}

// Binds the select's current row into insert as the table file keeps it; false (bindings
// cleared) when a value needs the value-by-value conversion.
class StoredRowBinder
{
public:
    // Every column gets 32 bytes of its own, because the bound money texts point into the buffer
    // until the row is inserted. With a shared buffer, a second Numeric column would overwrite the
    // first one's text.
    explicit StoredRowBinder(const DbTableInfo &info) : m_buffers(static_cast<size_t>(info.columns.size()) * 32)
    {
        for (const DbColumn &column : info.columns)
            m_types.push_back(column.type);
    }
    bool bind(sqlite3_stmt *insert, sqlite3_stmt *select)
    {
        for (size_t i = 0; i < m_types.size(); ++i) {
            // Columns count from 0 and parameters from 1, so column i goes to parameter i + 1.
            // That holds because the select and insert statements both list the columns in the
            // order of info.columns.
            if (!bindStored(insert, int(i) + 1, sqlite3_column_value(select, int(i)), m_types[i], m_buffers.data() + i * 32)) {
                // Columns before the refused one are already bound, partly by pointer into the
                // select's row, and must not stay so.
                sqlite3_clear_bindings(insert);
                return false;
            }
        }
        return true;
    }

private:
    std::vector<DbColumnType> m_types;
    std::vector<char> m_buffers;
};

// Takes out the rows written before bindStored() refused a value, so that the table can be written
// again from its first row.
void emptyFileTable(sqlite3 *file, const DbTableInfo &info, const QString &schema)
{
    char *ignored = nullptr;
    sqlite3_exec(file, ("DELETE FROM " + qualifiedUpper(schema, info.name)).toUtf8().constData(), nullptr, nullptr, &ignored);
    sqlite3_free(ignored);
}

bool writeFromSqlite(DbSession &session, const DbTableInfo &info, sqlite3 *file, const QString &schema)
{
    sqlite3 *source = sqliteHandle(session.database());
    // The source is read with the names DbCatalog quotes, while the file's names are in upper
    // case.
    Statement select(source, TableFileCopy::selectStatement(info, true));
    Statement insert(file, TableFileCopy::insertStatement(info, false, schema));
    StoredRowBinder binder(info);
    int stepped;
    while ((stepped = sqlite3_step(select.get())) == SQLITE_ROW) {
        if (!binder.bind(insert.get(), select.get())) {
            emptyFileTable(file, info, schema);
            return false;
        }
        // Has to run before the select steps again, because the bound texts lie in the select's
        // current row.
        insertRow(file, insert.get());
    }
    // The loop also ends when a read fails; without this test a broken-off read would pass for a
    // complete table.
    if (stepped != SQLITE_DONE)
        throw DbError(DbError::Kind::Other, QStringLiteral("Cannot read table %1: %2")
                                                .arg(info.name, QString::fromUtf8(sqlite3_errmsg(source))));
    return true;
}

// The column as text in the form the table file keeps, for COPY.
QString postgresTextOf(const DbColumn &column)
{
    const QString name = DbCatalog::quoted(column.name);
    // The server does the conversion, so each field arrives ready to bind: 12.5 comes as 12.5000,
    // a time loses its fraction, true comes as 1, and an empty text comes as NULL.
    switch (column.type) {
    case DbColumnType::Numeric:
        return QStringLiteral("round(%1, 4)").arg(name);
    case DbColumnType::Text:
        return QStringLiteral("NULLIF(%1, '')").arg(name);
    case DbColumnType::Date:
        return QStringLiteral("to_char(%1, 'YYYY-MM-DD')").arg(name);
    case DbColumnType::Time:
        return QStringLiteral("to_char(%1, 'HH24:MI:SS')").arg(name);
    case DbColumnType::Timestamp:
        return QStringLiteral("to_char(%1, 'YYYY-MM-DD HH24:MI:SS')").arg(name);
    case DbColumnType::Boolean:
        return QStringLiteral("CAST(%1 AS INTEGER)").arg(name);
    case DbColumnType::Integer:
    case DbColumnType::Double:
    case DbColumnType::Blob:
        // These need no conversion here. A Blob column does not get this far, as
        // writeFromPostgres() turns such tables down first.
        break;
    }
    return name;
}

// COPY's text form: a backslash escapes the next character (b f n r t v as in C).
void unescapeCopyText(const char *from, const char *to, std::string &out)
{
    out.clear();
    for (const char *at = from; at < to; ++at) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (*at != '\\' || at + 1 == to) {
            out.push_back(*at);
            continue;
        }
        const char escaped = *++at;
        switch (escaped) {
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'v': out.push_back('\v'); break;
        // Covers the backslash itself: two of them in the stream give one in the value.
        default: out.push_back(escaped); break;
        }
    }
}

// Reads the rows of a COPY that has already started and owns the buffer libpq hands out for each.
// The destructor drains the stream, because the connection takes no other command while a COPY is
// open; running finish() a second time does no harm.
class CopyOut
{
public:
    explicit CopyOut(PGconn *connection) : m_connection(connection) {}
    ~CopyOut() { finish(); }
    CopyOut(const CopyOut &) = delete;
    CopyOut &operator=(const CopyOut &) = delete;

    // The next row without its line end; false at the end. The row stays valid until the next call.
    bool next(const char *&row, int &length)
    {
        release();
        // Waits for a whole row and gives its length, -1 at the end or -2 on an error.
        const int got = PQgetCopyData(m_connection, &m_buffer, 0);
        if (got == -2)
            throw DbError(DbError::Kind::Other, QString::fromUtf8(PQerrorMessage(m_connection)));
        if (got < 0)
            return false;
        row = m_buffer;
        length = got > 0 && m_buffer[got - 1] == '\n' ? got - 1 : got;
        return true;
    }
    // Reads what is left of the stream and the closing result; the error text when it failed.
    QString finish()
    {
        release();
        char *rest = nullptr;
        while (PQgetCopyData(m_connection, &rest, 0) > 0)
            PQfreemem(rest);
        QString error;
        // The results have to be fetched until there are none, or the connection still counts as
        // busy. Only the first error is kept, but each result is freed.
        while (PGresult *result = PQgetResult(m_connection)) {
            if (PQresultStatus(result) != PGRES_COMMAND_OK && error.isEmpty())
                error = QString::fromUtf8(PQresultErrorMessage(result));
            PQclear(result);
        }
        return error;
    }

private:
    void release()
    {
        if (m_buffer)
            PQfreemem(m_buffer);
        m_buffer = nullptr;
    }
    PGconn *m_connection;
    char *m_buffer = nullptr;
};

DbError postgresError(DbSession &session, const QString &text)
{
    // Through the session, which ends the transaction the failure spoilt.
    return session.statementError(QSqlError(text, text, QSqlError::StatementError));
}

bool writeFromPostgres(DbSession &session, const DbTableInfo &info, sqlite3 *file, const QString &schema)
{
    QStringList texts;
    for (const DbColumn &column : info.columns) {
        // Decided before anything is started or written, so false leaves both sides as they were.
        if (column.type == DbColumnType::Blob)
            return false;
        texts.append(postgresTextOf(column));
    }
    QStringList key;
    for (const QString &column : info.primaryKey)
        key.append(DbCatalog::quoted(column));
    QString select = QStringLiteral("SELECT %1 FROM %2").arg(texts.join(u','), DbCatalog::quoted(info.name));
    if (!key.isEmpty())
        select += QStringLiteral(" ORDER BY ") + key.join(u',');

    // Prepared before the COPY starts: a failure here throws while the connection is still free.
    Statement insert(file, TableFileCopy::insertStatement(info, false, schema));
    const QSqlDatabase db = session.database();  // throws when the transaction is spoilt
    PGconn *connection = driverHandle<PGconn>(db, "PGconn*", "pg_conn*");
    PGresult *started = PQexec(connection, QStringLiteral("COPY (%1) TO STDOUT").arg(select).toUtf8().constData());
    const bool copying = PQresultStatus(started) == PGRES_COPY_OUT;
    // The message belongs to the result and has to be copied before PQclear().
    const QString startError = copying ? QString() : QString::fromUtf8(PQresultErrorMessage(started));
    PQclear(started);
    if (!copying)
        throw postgresError(session, startError);

    const int columns = int(info.columns.size());
    // One string a column, since each unescaped text is bound by pointer and must keep its place
    // until the row is inserted.
    std::vector<std::string> unescaped(static_cast<size_t>(columns));
    CopyOut copy(connection);
    QString failure;
    // An error is noted instead of leaving at once, so that the stream is drained first and an
    // error of the server can take precedence over it.
    try {
        const char *row = nullptr;
        int length = 0;
        while (copy.next(row, length)) {
            const char *end = row + length;
            const char *field = row;
            for (int i = 0; i < columns; ++i) {
                // A tab inside a value arrives escaped, so each bare tab separates two fields.
                const char *fieldEnd = static_cast<const char *>(memchr(field, '\t', size_t(end - field)));
                if (!fieldEnd)
                    fieldEnd = end;
                const int size = int(fieldEnd - field);
                // A backslash and N as the whole field stand for NULL. A text made of those two
                // characters arrives with its backslash doubled, three characters long, and is not
                // mistaken for it. Other fields are bound as text, which leaves turning "42" into
                // a number to the file's column type.
                if (size == 2 && field[0] == '\\' && field[1] == 'N')
                    sqlite3_bind_null(insert.get(), i + 1);
                else if (!memchr(field, '\\', size_t(size)))
                    sqlite3_bind_text(insert.get(), i + 1, field, size, SQLITE_STATIC);
                else {
                    unescapeCopyText(field, fieldEnd, unescaped[size_t(i)]);
                    const std::string &text = unescaped[size_t(i)];
                    sqlite3_bind_text(insert.get(), i + 1, text.data(), int(text.size()), SQLITE_STATIC);
                }
                // After the last field this stays at end, so no read goes past the row.
                field = fieldEnd < end ? fieldEnd + 1 : end;
            }
            // Must come before the next copy.next(), which frees the row the bound texts point
            // into.
            insertRow(file, insert.get());
        }
    } catch (const DbError &error) {
        failure = error.message();
    }
    const QString copyError = copy.finish();
    if (!copyError.isEmpty())
        throw postgresError(session, copyError);
    if (!failure.isEmpty())
        throw DbError(DbError::Kind::Other, failure);
    return true;
}

// Builds the stored form's test as SQL for one column, so that the engine can scan a whole table
// by itself. In the patterns below %1 stands for the type test and %2 for the column, with Integer
// and Double using the type test alone.
QString storedFormCondition(const DbColumn &column)
{
    const QString c = DbCatalog::quoted(column.name);
    const QString kind = QStringLiteral("typeof(%1)").arg(c);
    switch (column.type) {
    case DbColumnType::Integer:
        return kind + QStringLiteral(" IN ('integer','null')");
    case DbColumnType::Numeric:
        // 12.5 equals its rounding to four places and passes, while 12.34567 becomes 12.3457 and
        // fails.
        return QStringLiteral("(%1 = 'null' OR (%1 IN ('integer','real') AND abs(%2) < 1e11 AND %2 IS round(%2, 4)))")
            .arg(kind, c);
    case DbColumnType::Double:
        return kind + QStringLiteral(" IN ('integer','real','null')");
    case DbColumnType::Text:
        return QStringLiteral("(%1 = 'null' OR (%1 = 'text' AND %2 <> ''))").arg(kind, c);
    case DbColumnType::Date:
        // date() gives NULL for a text it cannot read. IS then yields 0, where "=" would yield
        // NULL and let the row slip through the NOT in holdsStoredForms(). "2024-02-29 10:00:00"
        // fails too, because date() shortens it.
        return QStringLiteral("(%1 = 'null' OR (%1 = 'text' AND %2 IS date(%2)))").arg(kind, c);
    case DbColumnType::Time:
        return QStringLiteral("(%1 = 'null' OR (%1 = 'text' AND %2 IS time(%2)))").arg(kind, c);
    case DbColumnType::Timestamp:
        return QStringLiteral("(%1 = 'null' OR (%1 = 'text' AND %2 IS datetime(%2)))").arg(kind, c);
    case DbColumnType::Boolean:
        return QStringLiteral("(%1 = 'null' OR (%1 = 'integer' AND %2 IN (0, 1)))").arg(kind, c);
    case DbColumnType::Blob:
        return QStringLiteral("(%1 = 'null' OR (%1 = 'blob' AND length(%2) > 0))").arg(kind, c);
    }
    // A type outside the cases above lets no row pass.
    return QStringLiteral("0");
}

} // namespace

// The name is put between quotes without any escaping, which relies on the check in
// DbCatalog::quoted().
QString TableFileCopy::quotedUpper(const QString &identifier)
{
    DbCatalog::quoted(identifier);  // checks it is a plain identifier
    return u'"' + identifier.toUpper() + u'"';
}

QString TableFileCopy::createStatement(const DbTableInfo &info, const QString &schema)
{
    QStringList definitions;
    for (const DbColumn &column : info.columns)
        definitions.append(quotedUpper(column.name) + u' ' + column.declaredType);
    if (!info.primaryKey.isEmpty()) {
        QStringList key;
        for (const QString &column : info.primaryKey)
            key.append(quotedUpper(column));
        // The key is written as a constraint of the table, which serves one column as well as
        // several. For a single INTEGER column SQLite still makes it the row number, which
        // keyedByRowNumber() relies on.
        definitions.append(QStringLiteral("PRIMARY KEY (%1)").arg(key.join(u',')));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(qualifiedUpper(schema, info.name), definitions.join(u','));
}

// Lists the columns in the order of info.columns, which the binding by position needs. Rows come
// in key order; without a key their order is up to the engine.
QString TableFileCopy::selectStatement(const DbTableInfo &info, bool quoteLower)
{
    const auto quote = [quoteLower](const QString &name) { return quoteLower ? DbCatalog::quoted(name) : quotedUpper(name); };
    QStringList names;
    for (const DbColumn &column : info.columns)
        names.append(quote(column.name));
    QStringList key;
    for (const QString &column : info.primaryKey)
        key.append(quote(column));
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(names.join(u','), quote(info.name));
    if (!key.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + key.join(u',');
    return sql;
}

QString TableFileCopy::insertStatement(const DbTableInfo &info, bool quoteLower, const QString &schema)
{
    const auto quote = [quoteLower](const QString &name) { return quoteLower ? DbCatalog::quoted(name) : quotedUpper(name); };
    QStringList names;
    QStringList values;
    for (const DbColumn &column : info.columns) {
        names.append(quote(column.name));
        // One placeholder a column, in the order of the names, so parameter i + 1 belongs to
        // column i.
        values.append(QStringLiteral("?"));
    }
    QString table = quote(info.name);
    if (!schema.isEmpty())
        table = DbCatalog::quoted(schema) + u'.' + table;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), values.join(u','));
}

// False means that the table holds something this way cannot convert and that its rows have to be
// written value by value. Errors of reading or writing are thrown instead.
bool TableFileCopy::writeRows(DbSession &session, const DbTableInfo &info, const QSqlDatabase &file, const QString &schema)
{
    sqlite3 *target = sqliteHandle(file);
    return session.isPostgres() ? writeFromPostgres(session, info, target, schema)
                                : writeFromSqlite(session, info, target, schema);
}

bool TableFileCopy::copyWholeRecords(DbSession &session, const DbTableInfo &info, const QString &schema)
{
    sqlite3 *db = sqliteHandle(session.database());
    // The schema is named outright, since the attached file has a table of the same name.
    const QString source = QStringLiteral("main.") + DbCatalog::quoted(info.name);
    // SELECT * must give the columns the table file is made with, in their order; keepFileForms
    // takes one function argument a column and one more.
    if (info.columns.size() + 1 > sqlite3_limit(db, SQLITE_LIMIT_FUNCTION_ARG, -1))
        return false;
    {
        // Only prepared, not run: that is enough to learn the columns. The block finalizes it
        // before the copy starts.
        Statement all(db, QStringLiteral("SELECT * FROM %1").arg(source));
        if (sqlite3_column_count(all.get()) != info.columns.size())
            return false;
        for (int i = 0; i < int(info.columns.size()); ++i)
            if (QString::fromUtf8(sqlite3_column_name(all.get(), i)).compare(info.columns.at(i).name, Qt::CaseInsensitive) != 0)
                return false;
    }
    // Without an ORDER BY the engine moves whole records from table to table; a file keyed by
    // row number holds them in key order anyway.
    QString copy = QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(qualifiedUpper(schema, info.name), source);
    // Any other key is stored apart from the rows, so their order in the file is the order they
    // arrive in and has to be asked for.
    if (!info.primaryKey.isEmpty() && !keyedByRowNumber(info)) {
        QStringList key;
        for (const QString &column : info.primaryKey)
            key.append(DbCatalog::quoted(column));
        copy += QStringLiteral(" ORDER BY ") + key.join(u',');
    }
    char *error = nullptr;
    if (sqlite3_exec(db, copy.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied before the message is freed; when sqlite3_exec() left none, the connection's last
        // error takes its place.
        const QString reason = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw DbError(DbError::Kind::Other, QStringLiteral("Cannot write the table file: %1").arg(reason));
    }
    return true;
}

// Finds the rows holding a value the file would not keep as it is and rewrites those bindStored()
// can handle. Returns the row numbers of the others, for conversion value by value; an empty list
// means nothing is left to do.
std::vector<qint64> TableFileCopy::keepFileForms(const QSqlDatabase &file, const DbTableInfo &info)
{
    sqlite3 *db = sqliteHandle(file);
    const QString table = quotedUpper(info.name);
    QByteArray kinds;
    QStringList columns;
    QStringList assignments;
    for (const DbColumn &column : info.columns) {
        // The letter is 'a' plus the type's number, so 2 gives 'c'; keptAsStoredFunction()
        // subtracts the 'a' again. A new type changes nothing here, but needs its case in
        // keptAsStored().
        kinds.append(char('a' + int(column.type)));
        columns.append(quotedUpper(column.name));
        assignments.append(quotedUpper(column.name) + QStringLiteral(" = ?"));
    }
    // Found first, changed after: the scan never meets a row it changed.
    std::vector<qint64> others;
    {
        const std::unique_ptr<Statement> check = withKeptFunction(
            db, QStringLiteral("SELECT rowid FROM %1 WHERE NOT %2(?, %3)").arg(table, QLatin1String(KeptFunction), columns.join(u',')));
        if (!check)
            throw DbError(DbError::Kind::Other, QStringLiteral("Cannot check the table file of %1: %2")
                                                    .arg(info.name, QString::fromUtf8(sqlite3_errmsg(db))));
        // Parameter 1 is the function's first argument. kinds is bound without a copy and outlives
        // the statement.
        sqlite3_bind_text(check->get(), 1, kinds.constData(), int(kinds.size()), SQLITE_STATIC);
        int stepped;
        while ((stepped = sqlite3_step(check->get())) == SQLITE_ROW)
            others.push_back(sqlite3_column_int64(check->get(), 0));
        if (stepped != SQLITE_DONE)
            throw DbError(DbError::Kind::Other, QStringLiteral("Cannot check the table file of %1: %2")
                                                    .arg(info.name, QString::fromUtf8(sqlite3_errmsg(db))));
    }
    if (others.empty())
        return others;

    Statement select(db, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(columns.join(u','), table));
    Statement update(db, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, assignments.join(u',')));
    // The SET list takes one parameter a column, so with three columns the row number is the
    // fourth.
    const int rowIdParameter = int(info.columns.size()) + 1;
    StoredRowBinder binder(info);
    std::vector<qint64> valueByValue;
    for (const qint64 rowId : others) {
        sqlite3_bind_int64(select.get(), 1, rowId);
        if (sqlite3_step(select.get()) != SQLITE_ROW)
            throw DbError(DbError::Kind::Other, QStringLiteral("Cannot read the table file of %1: %2")
                                                    .arg(info.name, QString::fromUtf8(sqlite3_errmsg(db))));
        // When this gives false the bindings are already cleared, and the update can be used for
        // the next row as it is.
        if (binder.bind(update.get(), select.get())) {
            sqlite3_bind_int64(update.get(), rowIdParameter, rowId);
            insertRow(db, update.get());
        } else {
            valueByValue.push_back(rowId);
        }
        // Not before the update has run, as its texts lie in the select's row. It has to happen in
        // both branches, because the next row number cannot be bound while the select is still on
        // a row.
        sqlite3_reset(select.get());
    }
    return valueByValue;
}

// Tells whether every value of the attached table already has its stored form, so that
// loadAttached() can take the rows over as they are.
bool TableFileCopy::holdsStoredForms(DbSession &session, const DbTableInfo &target, const QString &alias)
{
    QStringList conditions;
    for (const DbColumn &column : target.columns)
        conditions.append(storedFormCondition(column));
    QSqlQuery check(session.database());
    check.setForwardOnly(true);
    // Looks for a single row that breaks a condition and stops there. An empty table has none and
    // so passes.
    const QString sql = QStringLiteral("SELECT 1 FROM %1.%2 WHERE NOT (%3) LIMIT 1")
                            .arg(DbCatalog::quoted(alias), quotedUpper(target.name), conditions.join(QStringLiteral(" AND ")));
    if (!check.exec(sql))
        throw session.statementError(check.lastError());
    return !check.next();
}

// Replaces all rows of the target with those of the attached table, without converting any value.
// The target's own indexes are dropped first and made again at the end.
void TableFileCopy::loadAttached(DbSession &session, const DbTableInfo &target, const QString &alias)
{
    struct Index
    {
        QString name;
        // The CREATE INDEX text as the database keeps it, run again after the load.
        QString sql;
    };
    std::vector<Index> indexes;
    {
        // The list is read to its end and the query closed with this block, because SQLite does
        // not drop an index while a statement is still reading.
        QSqlQuery read(session.database());
        // Indexes SQLite made itself for a PRIMARY KEY or UNIQUE have no sql. They cannot be
        // dropped and so stay in place during the load.
        read.prepare(QStringLiteral("SELECT name, sql FROM main.sqlite_master WHERE type = 'index' "
                                    "AND tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL"));
        read.addBindValue(target.name);
        if (!read.exec())
            throw session.statementError(read.lastError());
        while (read.next())
            indexes.push_back({read.value(0).toString(), read.value(1).toString()});
    }
    // Built once over the loaded rows instead of kept up to date row by row.
    for (const Index &index : indexes)
        session.execute(QStringLiteral("DROP INDEX main.\"%1\"").arg(QString(index.name).replace(u'"', QStringLiteral("\"\""))));
    session.execute(QStringLiteral("DELETE FROM %1").arg(DbCatalog::quoted(target.name)));
    QStringList names;
    for (const DbColumn &column : target.columns)
        names.append(DbCatalog::quoted(column.name));
    // The file's table name is in upper case and the column names are as DbCatalog quotes them;
    // SQLite matches both without regard to case.
    QString select = QStringLiteral("SELECT %1 FROM %2.%3").arg(names.join(u','), DbCatalog::quoted(alias), quotedUpper(target.name));
    if (!target.primaryKey.isEmpty()) {
        QStringList key;
        for (const QString &column : target.primaryKey)
            key.append(DbCatalog::quoted(column));
        // In key order each row goes in behind the one before it, which is cheaper than inserting
        // at scattered places in the key.
        select += QStringLiteral(" ORDER BY ") + key.join(u',');
    }
    session.execute(QStringLiteral("INSERT INTO %1 (%2) %3").arg(DbCatalog::quoted(target.name), names.join(u','), select));
    for (const Index &index : indexes)
        session.execute(index.sql);
}
