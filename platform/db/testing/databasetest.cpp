/*
 * Gives a database test its own database and a connected session, and takes both away afterwards.
 * SetUp first asks whether the backend can be used, then makes the database, connects to it and,
 * if the fixture wants them, creates the tables. TearDown undoes this in reverse order.
 */
#include "platform/db/testing/databasetest.h"

#include "platform/db/dberror.h"
#include "platform/db/schemaloader.h"

std::string DatabaseTest::backendName(const ::testing::TestParamInfo<DbBackend> &info)
{
    return TestDatabase::backendName(info.param).toStdString();
}

void DatabaseTest::SetUp()
{
    if (const QString reason = TestDatabase::unavailableReason(GetParam()); !reason.isEmpty()) {
        const std::string text = reason.toStdString();
        const bool required = TestDatabase::postgresRequired();
        // FAIL and GTEST_SKIP contain a return. Inside a lambda it leaves only the lambda, so the
        // throw below is still reached.
        if (required)
            [&] { FAIL() << "PostgreSQL is required (BRISKO_TEST_REQUIRE_PG=1) but there is " << text; }();
        else
            [&] { GTEST_SKIP() << text; }();
        // Ends the derived fixture's SetUp too, which would go on to use the session; GoogleTest
        // takes this exception as a result already reported.
        using Result = ::testing::TestPartResult;
        throw ::testing::AssertionException(
            Result(required ? Result::kFatalFailure : Result::kSkip, __FILE__, __LINE__, text.c_str()));
    }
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
    // The session lets go first, as the reset removes the database under it.
    m_session.disconnect();
    m_database.reset();
}

std::unique_ptr<DbSession> DatabaseTest::openSession() const
{
    auto session = std::make_unique<DbSession>();
    session->connect(m_database->settings());
    return session;
}
