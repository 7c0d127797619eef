#pragma once

#include "platform/db/dbsession.h"
#include "platform/db/testing/testdatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Base of every database test: each TEST_P runs once per backend on a fresh database with a
// connected session. Both backends are always listed; without the PostgreSQL test server the
// PostgreSQL case is skipped with its reason (it fails under BRISKO_TEST_REQUIRE_PG=1).
//
//     #include "platform/db/testing/databasetest.h"
//
//     class StockTest : public DatabaseTest {};       // or SchemaDatabaseTest: every table made
//     TEST_P(StockTest, LowersStock) { DbQuery query(session(), "..."); ... }
//     INSTANTIATE_DATABASE_TEST(StockTest);
//
// Test names end in /SQLite or /PostgreSQL.
class DatabaseTest : public ::testing::TestWithParam<DbBackend>
{
public:
    static std::string backendName(const ::testing::TestParamInfo<DbBackend> &info);

protected:
    void SetUp() override;
    void TearDown() override;

    // Overridden to true to start every test with the schema file's tables.
    virtual bool withSchema() const { return false; }

    DbSession &session() { return m_session; }
    const DbConnectionSettings &settings() const { return m_database->settings(); }
    bool isPostgres() const { return GetParam() == DbBackend::PostgreSQL; }
    // One more session on the same database (as a second program would open it).
    std::unique_ptr<DbSession> openSession() const;
    void execute(const QString &sql) { m_session.execute(sql); }

private:
    std::unique_ptr<TestDatabase> m_database;
    DbSession m_session;
};

// A DatabaseTest whose database holds every table of the schema file.
class SchemaDatabaseTest : public DatabaseTest
{
protected:
    bool withSchema() const override { return true; }
};

#define INSTANTIATE_DATABASE_TEST(Fixture)                                                      \
    INSTANTIATE_TEST_SUITE_P(, Fixture, ::testing::ValuesIn(TestDatabase::listedBackends()),          \
                             DatabaseTest::backendName)
