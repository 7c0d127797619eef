#pragma once

#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/testdatabase.h"

// The till's own database for a card-terminal test that needs no more of the till: an embedded
// database with every table of the schema, where the terminal's commands are recorded. A second
// one on the same database (reopen) is the till started again.
class CardTerminalTillDatabase
{
public:
    CardTerminalTillDatabase()
        : m_database(DbBackend::SQLite)
    {
        session.connect(m_database.settings());
        SchemaLoader(SchemaLoader::findSchemaFile()).createTables(session);
    }

    // The session a till started again opens.
    void reopen()
    {
        session.disconnect();
        session.connect(m_database.settings());
    }

private:
    TestDatabase m_database;

public:
    DbSession session;
};
