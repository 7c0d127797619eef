/*
 * Runs HeldAfterPost against two tables and records what reaches the log as "TABLE=TYPE" texts.
 * The fixture gives both tables a logging hook first, and the tests also check that a table logs
 * directly again once the holder is gone.
 */
#include "platform/db/heldafterpost.h"

#include "platform/db/dbquery.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/databasetest.h"

#include <QSqlRecord>

namespace {

const char *const schema = R"(
CREATE TABLE DRAWER (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TYPE VARCHAR(20)
);
CREATE TABLE DRAWERCOPY (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TYPE VARCHAR(20)
);
)";

class HeldAfterPostTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal failure in the base SetUp() returns only from that function, so this one has to
        // stop by itself.
        if (HasFatalFailure())
            return;
        SchemaLoader::fromText(schema).createTables(session());
        drawer.open("DRAWER");
        copy.open("DRAWERCOPY");
        drawer.setAfterPost(log());
        copy.setAfterPost(log());
    }

    DbTable::AfterPost log()
    {
        return [this](const QString &table, const QSqlRecord &record) {
            logged.append(table + u'=' + record.value("TYPE").toString());
        };
    }

    static void post(DbTable &table, const QString &type)
    {
        table.append();
        table.setValue("TYPE", type);
        table.post();
    }

    DbTable drawer{session()};
    DbTable copy{session()};
    QStringList logged;
};

TEST_P(HeldAfterPostTest, RecordsWaitForTheCommitAndComeInPostingOrder)
{
    {
        HeldAfterPost held({&drawer, &copy}, log());
        DbTransaction transaction(session());
        post(drawer, "NOSALE");
        post(copy, "NOSALE");
        post(drawer, "PAYOUT");
        transaction.commit();
        // The commit alone logs nothing; the records wait for release().
        EXPECT_TRUE(logged.isEmpty());
        held.release();
        EXPECT_EQ(logged, QStringList({"DRAWER=NOSALE", "DRAWERCOPY=NOSALE", "DRAWER=PAYOUT"}));
        held.release();  // nothing twice
        EXPECT_EQ(logged.size(), 3);
    }
    post(copy, "PAYIN");  // each table logs on its own again
    EXPECT_EQ(logged.last(), "DRAWERCOPY=PAYIN");
}

TEST_P(HeldAfterPostTest, RecordsOfARolledBackTransactionAreDropped)
{
    {
        // Declared before the transaction and so destroyed after it: the rollback comes first,
        // then the held records are dropped.
        HeldAfterPost held({&drawer, &copy}, log());
        DbTransaction transaction(session());
        post(drawer, "NOSALE");
        post(copy, "NOSALE");
    }
    EXPECT_TRUE(logged.isEmpty());
    // Confirms that the row itself is gone too, not just its log entry.
    DbQuery count(session(), "SELECT COUNT(*) AS N FROM DRAWER");
    count.open();
    EXPECT_EQ(count.value("N").toInt(), 0);
    post(drawer, "PAYOUT");
    EXPECT_EQ(logged, QStringList({"DRAWER=PAYOUT"}));
}

INSTANTIATE_DATABASE_TEST(HeldAfterPostTest);

} // namespace
