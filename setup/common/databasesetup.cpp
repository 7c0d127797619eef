/*
 * Reads a schema file and applies it to a database, reporting trouble as text for the caller to
 * show instead of throwing DbError from loading. loadSchema() comes first, and its result can then
 * be passed to setUp() for each database.
 */
#include "setup/common/databasesetup.h"

#include "platform/db/dberror.h"
#include "setup/common/dmdb.h"

#include <QFileInfo>

std::optional<SchemaLoader> DatabaseSetup::loadSchema(const QString &fileName, QString &problem)
{
    if (fileName.trimmed().isEmpty()) {
        problem = QStringLiteral("no SQL file is given");
        return std::nullopt;
    }
    if (!QFileInfo(fileName).isFile()) {
        problem = QStringLiteral("the SQL file %1 does not exist").arg(fileName);
        return std::nullopt;
    }
    try {
        SchemaLoader schema(fileName);
        if (schema.statements().isEmpty()) {
            problem = QStringLiteral("the SQL file %1 holds no statement").arg(fileName);
            return std::nullopt;
        }
        return schema;
    } catch (const DbError &error) {
        problem = error.message();
        return std::nullopt;
    }
}

// An empty list means success without remarks. Differing tables are reported although the run
// succeeded, one labelled line per table.
QStringList DatabaseSetup::setUp(Setup::TDMDB &dm, const QString &label, const DbConnectionSettings &database,
                                 const SchemaLoader &schema)
{
    const QString prefix = label + QStringLiteral(": ");
    if (!dm.GetDatabase(database))
        return {prefix + dm.LastError};
    SchemaSetupReport report;
    const bool ran = dm.RunSQL(schema, report);
    // Released before the result is checked, so both outcomes free the database; LastError must
    // therefore survive this call.
    dm.FreeDatabase();
    if (!ran)
        return {prefix + dm.LastError + QStringLiteral(" (nothing was changed)")};
    QStringList problems;
    for (const QString &table : report.differingTables)
        problems.append(prefix + QStringLiteral("table %1; it was left as it is").arg(table));
    return problems;
}
