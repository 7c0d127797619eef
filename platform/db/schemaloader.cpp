/*
 * Turns a portable schema text into a list of statements and a model of its tables, and runs the
 * statements on either database. The constructor and fromText() both feed parse(), which strips
 * comments line by line, gathers lines into statements and passes each one to parseTable().
 * createTables() later runs the kept statements in their order, rewritten by forPostgres() when
 * the session needs it; the table model plays no part in that.
 */
#include "platform/db/schemaloader.h"

#include "platform/db/dberror.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"
#include "platform/files/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The line without a "--" comment that is not inside a quoted text or name.
QString withoutComment(const QString &line)
{
    // The quote character that is open, or null outside quotes. A doubled quote closes and reopens
    // at once, so in 'it''s -- x' the dashes still count as quoted.
    QChar quote;
    for (int i = 0; i < line.size(); ++i) {
        const QChar ch = line.at(i);
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == u'\'' || ch == u'"') {
            quote = ch;
        } else if (ch == u'-' && i + 1 < line.size() && line.at(i + 1) == u'-') {
            return line.left(i);
        }
    }
    return line;
}

// Splits at commas outside parentheses: "A INTEGER, B NUMERIC(19,4)".
QStringList splitDefinitions(const QString &text)
{
    QStringList parts;
    // The comma in NUMERIC(19,4) is met at depth 1 and stays in its part; one between two columns
    // is met at depth 0 and splits.
    int depth = 0;
    QString current;
    for (const QChar ch : text) {
        if (ch == u'(')
            ++depth;
        else if (ch == u')')
            --depth;
        if (ch == u',' && depth == 0) {
            parts.append(current.trimmed());
            current.clear();
        } else {
            current.append(ch);
        }
    }
    // Text after the last comma counts only when it is not blank. A blank part between two commas
    // is kept, and parseTable() skips it because it has no tokens.
    if (!current.trimmed().isEmpty())
        parts.append(current.trimmed());
    return parts;
}

// A definition that starts with one of these describes the table, not a column.
const QStringList tableConstraintWords = {QStringLiteral("PRIMARY"), QStringLiteral("UNIQUE"),
                                          QStringLiteral("CONSTRAINT"), QStringLiteral("FOREIGN"),
                                          QStringLiteral("CHECK")};
// The first of these words ends a column's type.
const QStringList columnConstraintWords = {
    QStringLiteral("NOT"),     QStringLiteral("NULL"),       QStringLiteral("PRIMARY"),
    QStringLiteral("DEFAULT"), QStringLiteral("UNIQUE"),     QStringLiteral("REFERENCES"),
    QStringLiteral("CHECK"),   QStringLiteral("CONSTRAINT"), QStringLiteral("COLLATE"),
    QStringLiteral("GENERATED")};

// Fills table from a CREATE TABLE statement; any other statement gives false and leaves table
// untouched.
bool parseTable(const QString &statement, SchemaTable &table)
{
    static const QRegularExpression create(
        QStringLiteral("^CREATE\\s+TABLE\\s+\"?([A-Za-z_][A-Za-z0-9_]*)\"?\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = create.match(statement);
    if (!match.hasMatch())
        return false;
    table.name = match.captured(1).toUpper();
    const int open = int(match.capturedEnd(0));
    // The last parenthesis ends the column list, so that the inner one of VARCHAR(20) does not.
    const int close = int(statement.lastIndexOf(u')'));
    for (const QString &definition : splitDefinitions(statement.mid(open, close - open))) {
        static const QRegularExpression words(QStringLiteral("\\s+"));
        const QStringList tokens = definition.split(words, Qt::SkipEmptyParts);
        if (tokens.isEmpty() || tableConstraintWords.contains(tokens.first().toUpper()))
            continue;
        SchemaColumn column;
        column.name = tokens.first();
        column.name.remove(u'"');
        column.name = column.name.toUpper();
        QStringList type;
        // "ID INTEGER PRIMARY KEY AUTOINCREMENT" gives the type INTEGER, and "X DOUBLE PRECISION
        // NOT NULL" gives DOUBLE PRECISION. A type written with a blank, as NUMERIC(19, 4), is put
        // together again by the join.
        for (int i = 1; i < tokens.size() && !columnConstraintWords.contains(tokens.at(i).toUpper()); ++i)
            type.append(tokens.at(i).toUpper());
        column.type = type.join(u' ');
        table.columns.append(column);
    }
    return true;
}

} // namespace

QStringList SchemaTable::columnNames() const
{
    QStringList names;
    for (const SchemaColumn &column : columns)
        names.append(column.name);
    return names;
}

SchemaLoader::SchemaLoader(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("Cannot read the schema file %1: %2").arg(fileName, file.errorString()));
    parse(QString::fromUtf8(file.readAll()));
}

SchemaLoader SchemaLoader::fromText(const QString &text)
{
    SchemaLoader loader;
    loader.parse(text);
    return loader;
}

QString SchemaLoader::findSchemaFile()
{
    const QString besidePrograms =
        Paths::join(Paths::programsFolder(), QStringLiteral("schema/schema.sql"));
    if (QFileInfo::exists(besidePrograms))
        return besidePrograms;
#ifdef BRISKO_SOURCE_SCHEMA_FILE
    const QString sourceTree = QStringLiteral(BRISKO_SOURCE_SCHEMA_FILE);
    if (QFileInfo::exists(sourceTree))
        return sourceTree;
#endif
    // With no file found the path beside the programs is still returned, so the constructor's
    // error names the place where the file is expected.
    return besidePrograms;
}

void SchemaLoader::parse(const QString &text)
{
    QString statement;
    const QStringList lines = text.split(u'\n');
    for (const QString &rawLine : lines) {
        // The comment goes before the test for ";", so "); -- end" still ends its statement. A ";"
        // in the middle of a line ends nothing.
        const QString line = withoutComment(rawLine).trimmed();
        if (line.isEmpty())
            continue;
        // The line break keeps the last word of one line apart from the first of the next.
        if (!statement.isEmpty())
            statement.append(u'\n');
        statement.append(line);
        if (line.endsWith(u';')) {
            statement.chop(1);
            statement = statement.trimmed();
            if (!statement.isEmpty()) {
                m_statements.append(statement);
                SchemaTable table;
                if (parseTable(statement, table))
                    m_tables.append(table);
            }
            statement.clear();
        }
    }
    if (!statement.trimmed().isEmpty())
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("The schema ends inside a statement (missing \";\"): %1")
                          .arg(statement.left(80)));
}

QStringList SchemaLoader::tableNames() const
{
    QStringList names;
    for (const SchemaTable &table : m_tables)
        names.append(table.name);
    return names;
}

// The pointer leads into m_tables and is valid only as long as this loader.
const SchemaTable *SchemaLoader::table(const QString &name) const
{
    for (const SchemaTable &table : m_tables) {
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    }
    return nullptr;
}

QString SchemaLoader::forPostgres(const QString &statement)
{
    static const QRegularExpression autoIncrement(
        QStringLiteral("\\bINTEGER\\s+PRIMARY\\s+KEY\\s+AUTOINCREMENT\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blob(QStringLiteral("\\bBLOB\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString result = statement;
    // The key words move behind the identity clause: "ID INTEGER PRIMARY KEY AUTOINCREMENT"
    // becomes "ID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY". BY DEFAULT still lets an
    // INSERT give its own ID.
    result.replace(autoIncrement, QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
    result.replace(blob, QStringLiteral("BYTEA"));
    return result;
}

void SchemaLoader::createTables(DbSession &session) const
{
    DbTransaction transaction(session);
    for (const QString &statement : m_statements) {
        try {
            session.execute(session.isPostgres() ? forPostgres(statement) : statement);
        } catch (const DbError &error) {
            // The kind and native code are passed on, so callers can still tell errors apart, and
            // the statement's start is added. The throw skips the commit below.
            throw DbError(error.kind(), QStringLiteral("%1\nin: %2").arg(error.message(), statement.left(200)),
                          error.nativeCode());
        }
    }
    transaction.commit();
}
