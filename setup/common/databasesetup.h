#pragma once

#include "platform/db/dbconnectionsettings.h"
#include "platform/db/schemaloader.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace Setup {
class TDMDB;
}

// The steps both setup programs take for each database.
class DatabaseSetup
{
public:
    // The schema file, or nothing with problem set: missing, unreadable or not in the
    // schema file's form.
    static std::optional<SchemaLoader> loadSchema(const QString &fileName, QString &problem);

    // Opens the database and brings it up to the schema; the problems found, each starting
    // with the database's label ("Live database /srv/DATARETAIL/: ..."). None: it is complete.
    static QStringList setUp(Setup::TDMDB &dm, const QString &label, const DbConnectionSettings &database,
                             const SchemaLoader &schema);
};
