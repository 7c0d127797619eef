#include "platform/db/testing/databasetest.h"

#include "platform/db/dberror.h"
#include "platform/db/schemaloader.h"

std::string DatabaseTest::backendName(const ::testing::TestParamInfo<DbBackend> &info)
{
    return TestDatabase::backendName(info.param).toStdString();
}

void DatabaseTest::SetUp()
{
    try {
        m_database = std::make_unique<TestDatabase>(GetParam());
        m_session.connect(m_database->settings());
        if (withSchema())
            SchemaLoader(SchemaLoader::findSchemaFile()).createTables(m_session);
    } catch (const DbError &error) {
        FAIL() << "Database for the test not ready: " << error.what();
    }
}

void DatabaseTest::TearDown()
{
    m_session.disconnect();
    m_database.reset();
}

std::unique_ptr<DbSession> DatabaseTest::openSession() const
{
    auto session = std::make_unique<DbSession>();
    session->connect(m_database->settings());
    return session;
}
