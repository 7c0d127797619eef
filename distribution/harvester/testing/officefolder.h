#pragma once

#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "platform/files/inifile.h"

#include <QDir>
#include <QString>

// For the tests of Harvester's window and program: an embedded back office with the demo data
// in <folder>/backoffice/DATARETAIL, and SetupMUBO.ini in <folder>/programdata (the test's
// PROGRAMDATA) pointing at it, with the poll folder made. Returns the settings folder.
inline QString makeOfficeFolder(const QString &folder, const QString &demoFile)
{
    const QString office = folder + QStringLiteral("/backoffice");
    const QString database = office + QStringLiteral("/DATARETAIL");
    DbSession::createEmbeddedDatabase(database);
    DbSession session;
    session.connect(DbConnectionSettings::embedded(database));
    SchemaLoader(SchemaLoader::findSchemaFile()).createTables(session);
    SchemaLoader(demoFile).createTables(session);
    const QString settings = folder + QStringLiteral("/programdata/Quorlan/BriskoBO/");
    QDir().mkpath(settings + QStringLiteral("harvester"));
    IniFile ini(settings + QStringLiteral("SetupMUBO.ini"));
    ini.writeString(QStringLiteral("Database"), QStringLiteral("DBHost"), office);
    ini.writeString(QStringLiteral("Database"), QStringLiteral("DBSharePath"), office + QLatin1Char('/'));
    ini.writeString(QStringLiteral("Database"), QStringLiteral("DBName"), QStringLiteral("DATARETAIL"));
    return settings;
}
