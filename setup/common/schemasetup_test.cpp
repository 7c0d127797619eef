#include "setup/common/schemasetup.h"

#include "platform/db/dbcatalog.h"
#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/databasetest.h"

namespace {

struct StatementCase
{
    const char *statement;
    const char *table;
};

TEST(SchemaSetup, FindsTheTableOfEachStatement)
{
    const StatementCase cases[] = {
        {"CREATE TABLE PRODUCTS (ID INTEGER)", "PRODUCTS"},
        {"create table \"tenders\" (ID INTEGER)", "TENDERS"},
        {"CREATE TABLE IF NOT EXISTS STAFF (ID INTEGER)", "STAFF"},
        {"CREATE INDEX OPENTILL_DATE ON OPENTILL (DATE)", "OPENTILL"},
        {"CREATE UNIQUE INDEX BS_KEY ON\nBRANCHSTOCK (PLU, BRANCH_ID)", "BRANCHSTOCK"},
        {"INSERT INTO STAFF (ID) VALUES (1)", ""},
        {"DROP TABLE STAFF", ""},
    };
    for (const StatementCase &entry : cases)
        EXPECT_EQ(SchemaSetup::tableOfStatement(entry.statement), entry.table) << entry.statement;
}

const char *const sampleSchema = R"(
CREATE TABLE STAFF (
  ID INTEGER PRIMARY KEY,
  NAME VARCHAR(30),
  WAGE NUMERIC(19,4)
);
CREATE INDEX STAFF_NAME ON STAFF (NAME);
CREATE TABLE NOTES (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  BODY TEXT
);
)";

class SchemaSetupTest : public DatabaseTest
{
protected:
    SchemaLoader sample = SchemaLoader::fromText(sampleSchema);

    int count(const QString &table)
    {
        DbQuery query(session(), "SELECT COUNT(*) AS N FROM " + table);
        query.open();
        return int(query.integer("N"));
    }
};

TEST_P(SchemaSetupTest, ANewDatabaseGetsEveryTableOfTheSystemSchema)
{
    const SchemaLoader schema(SchemaLoader::findSchemaFile());
    const SchemaSetupReport report = SchemaSetup::apply(session(), schema);
    EXPECT_TRUE(report.isComplete());
    EXPECT_EQ(report.createdTables, schema.tableNames());
    EXPECT_TRUE(report.keptTables.isEmpty());
    for (const SchemaTable &table : schema.tables())
        EXPECT_EQ(DbCatalog::tableInfo(session(), table.name).columnNames(), table.columnNames())
            << table.name.toStdString();

    // Run again: nothing to do, everything kept and matching.
    const SchemaSetupReport again = SchemaSetup::apply(session(), schema);
    EXPECT_TRUE(again.isComplete());
    EXPECT_TRUE(again.createdTables.isEmpty());
    EXPECT_EQ(again.keptTables, schema.tableNames());
}

TEST_P(SchemaSetupTest, ARerunMakesOnlyTheMissingTablesAndKeepsRows)
{
    SchemaSetup::apply(session(), sample);
    execute("INSERT INTO STAFF (ID, NAME) VALUES (7, 'ANNA')");
    execute("DROP TABLE NOTES");

    const SchemaSetupReport report = SchemaSetup::apply(session(), sample);
    EXPECT_TRUE(report.isComplete());
    EXPECT_EQ(report.createdTables, QStringList{"NOTES"});
    EXPECT_EQ(report.keptTables, QStringList{"STAFF"});
    EXPECT_EQ(count("STAFF"), 1);
    EXPECT_EQ(count("NOTES"), 0);
}

struct DifferentTable
{
    const char *create;
    const char *expected;  // part of the report
};

TEST_P(SchemaSetupTest, ATableThatDiffersIsReportedAndLeftAlone)
{
    const DifferentTable cases[] = {
        {"CREATE TABLE STAFF (ID INTEGER PRIMARY KEY, FULL_NAME VARCHAR(30), WAGE NUMERIC(19,4))",
         "STAFF: column 2 is FULL_NAME, the schema file has NAME"},
        {"CREATE TABLE STAFF (ID INTEGER PRIMARY KEY, NAME VARCHAR(30))", "STAFF: it has 2 columns, the schema file 3"},
        {"CREATE TABLE STAFF (ID INTEGER PRIMARY KEY, NAME VARCHAR(30), WAGE DATE)", "STAFF: column WAGE is DATE"},
    };
    for (const DifferentTable &entry : cases) {
        for (const QString &table : DbCatalog::tableNames(session()))
            execute("DROP TABLE " + table);
        execute(entry.create);
        execute("INSERT INTO STAFF (ID) VALUES (1)");
        const QStringList before = DbCatalog::tableInfo(session(), "STAFF").columnNames();

        const SchemaSetupReport report = SchemaSetup::apply(session(), sample);
        EXPECT_FALSE(report.isComplete()) << entry.create;
        ASSERT_EQ(report.differingTables.size(), 1) << entry.create;
        EXPECT_TRUE(report.differingTables.first().startsWith(entry.expected))
            << report.differingTables.first().toStdString();
        EXPECT_EQ(DbCatalog::tableInfo(session(), "STAFF").columnNames(), before);
        EXPECT_EQ(count("STAFF"), 1);
        EXPECT_EQ(report.createdTables, QStringList{"NOTES"}) << "the missing table is still made";
    }
}

TEST_P(SchemaSetupTest, AFailingStatementLeavesNoHalfDatabase)
{
    const SchemaLoader broken =
        SchemaLoader::fromText(QString(sampleSchema) + "CREATE TABLE BAD (ID NOSUCHTYPE(;\n");
    EXPECT_THROW(SchemaSetup::apply(session(), broken), DbError);
    EXPECT_TRUE(DbCatalog::tableNames(session()).isEmpty());
}

TEST_P(SchemaSetupTest, StatementsOfNoTableRunOnlyOnANewDatabase)
{
    const SchemaLoader withRow =
        SchemaLoader::fromText(QString(sampleSchema) + "INSERT INTO STAFF (ID, NAME) VALUES (1, 'FIRST');\n");
    SchemaSetup::apply(session(), withRow);
    EXPECT_EQ(count("STAFF"), 1);
    execute("DROP TABLE NOTES");
    SchemaSetup::apply(session(), withRow);
    EXPECT_EQ(count("STAFF"), 1) << "the row is not added a second time";
}

INSTANTIATE_DATABASE_TEST(SchemaSetupTest);

} // namespace
