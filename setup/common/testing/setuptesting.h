#pragma once

#include "platform/db/dbcatalog.h"
#include "platform/db/dbconnectionsettings.h"
#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "setup/common/setupoutcome.h"

#include <QStringList>
#include <gtest/gtest.h>

// What the tests of the setup programs check again and again.
namespace SetupTesting {

// The database holds every table of the system's schema file, with the file's columns in order.
inline void expectSchema(const DbConnectionSettings &database)
{
    DbSession session;
    session.connect(database);
    const SchemaLoader schema(SchemaLoader::findSchemaFile());
    QStringList wanted = schema.tableNames();
    wanted.sort();
    EXPECT_EQ(DbCatalog::tableNames(session), wanted) << database.description().toStdString();
    for (const SchemaTable &table : schema.tables())
        EXPECT_EQ(DbCatalog::tableInfo(session, table.name).columnNames(), table.columnNames())
            << table.name.toStdString();
}

inline void expectSchema(const QString &embeddedFolder)
{
    expectSchema(DbConnectionSettings::embedded(embeddedFolder));
}

// The texts of the outcome's messages, one a line.
inline QString messageText(const SetupOutcome &outcome)
{
    QStringList texts;
    for (const MessageRequest &message : outcome.messages())
        texts.append(message.text);
    return texts.join(u'\n');
}

// "host:port" of the PostgreSQL test server (BRISKO_TEST_PG*), and a database on it.
inline QString testServer()
{
    return qEnvironmentVariable("BRISKO_TEST_PGHOST") + u':' + qEnvironmentVariable("BRISKO_TEST_PGPORT");
}

inline DbConnectionSettings testServerDatabase(const QString &database)
{
    return DbConnectionSettings::fromSettings(testServer(), database, qEnvironmentVariable("BRISKO_TEST_PGUSER"),
                                              qEnvironmentVariable("BRISKO_TEST_PGPASSWORD"));
}

} // namespace SetupTesting
