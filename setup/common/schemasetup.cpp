#include "setup/common/schemasetup.h"

#include "platform/db/dbcatalog.h"
#include "platform/db/dberror.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/schemaloader.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// How a table in the database differs from the file's; empty when it does not.
QString differenceOf(const DbTableInfo &found, const SchemaTable &wanted)
{
    const QStringList foundNames = found.columnNames();
    const QStringList wantedNames = wanted.columnNames();
    for (int i = 0; i < wantedNames.size() && i < foundNames.size(); ++i) {
        if (foundNames.at(i) != wantedNames.at(i))
            return QStringLiteral("column %1 is %2, the schema file has %3")
                .arg(i + 1)
                .arg(foundNames.at(i), wantedNames.at(i));
        if (found.columns.at(i).type != DbCatalog::typeOf(wanted.columns.at(i).type))
            return QStringLiteral("column %1 is %2, the schema file has %3")
                .arg(foundNames.at(i), found.columns.at(i).declaredType, wanted.columns.at(i).type);
    }
    if (foundNames.size() != wantedNames.size())
        return QStringLiteral("it has %1 columns, the schema file %2").arg(foundNames.size()).arg(wantedNames.size());
    return QString();
}

} // namespace

QString SchemaSetup::tableOfStatement(const QString &statement)
{
    static const QRegularExpression createTable(
        QStringLiteral("^CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?\"?([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression createIndex(
        QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?\"?[A-Za-z0-9_]*\"?"
                       "\\s+ON\\s+\"?([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString text = statement.trimmed();
    for (const QRegularExpression *pattern : {&createTable, &createIndex}) {
        const QRegularExpressionMatch match = pattern->match(text);
        if (match.hasMatch())
            return match.captured(1).toUpper();
    }
    return QString();
}

SchemaSetupReport SchemaSetup::apply(DbSession &session, const SchemaLoader &schema)
{
    SchemaSetupReport report;
    DbTransaction transaction(session);

    const QStringList present = DbCatalog::tableNames(session);
    QSet<QString> missing;
    for (const SchemaTable &table : schema.tables()) {
        if (present.contains(table.name)) {
            report.keptTables.append(table.name);
            const QString difference = differenceOf(DbCatalog::tableInfo(session, table.name), table);
            if (!difference.isEmpty())
                report.differingTables.append(table.name + QStringLiteral(": ") + difference);
        } else {
            missing.insert(table.name);
            report.createdTables.append(table.name);
        }
    }
    const bool newDatabase = report.keptTables.isEmpty();

    for (const QString &statement : schema.statements()) {
        const QString table = tableOfStatement(statement);
        if (table.isEmpty() ? !newDatabase : !missing.contains(table))
            continue;
        try {
            session.execute(session.isPostgres() ? SchemaLoader::forPostgres(statement) : statement);
        } catch (const DbError &error) {
            throw DbError(error.kind(), QStringLiteral("%1\nin: %2").arg(error.message(), statement.left(200)),
                          error.nativeCode());
        }
    }
    transaction.commit();
    return report;
}
