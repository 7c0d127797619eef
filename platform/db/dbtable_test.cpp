/*
 * Checks how a DbTable cursor opens a table, moves in key order, finds rows and carries an append
 * or edit from pending values to a stored row. The fixture creates two tables before each test and
 * can fill them with plain SQL, so starting rows need not depend on the class being tested. Tests
 * then drive the table and compare what it shows with what the database holds, often through a
 * separate DbQuery. Where another user matters, a second session changes rows behind the open
 * table's back. The order of calls is part of what is checked: edit or append comes before
 * setValue, and post or cancel ends the pending state.
 */
#include "platform/db/dbquery.h"
#include "platform/db/dbtable.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/databasetest.h"

#include <QSqlField>

namespace {

// The order of the DRAWER columns matters, because tests compare field names and posted records
// with it. The unique index on PLU and BRANCH_ID serves both the tests that open by that pair and
// the one that posts a duplicate.
const char *const tableSchema = R"(
CREATE TABLE DRAWER (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  TYPE VARCHAR(20),
  AMOUNT NUMERIC(19,4),
  DATE DATE,
  TIME TIME,
  STAFF INTEGER
);
CREATE TABLE BRANCHSTOCK (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  PLU VARCHAR(10),
  BRANCH_ID INTEGER,
  STOCK_QUANTITY INTEGER
);
CREATE UNIQUE INDEX BRANCHSTOCK_PLU_BRANCH ON BRANCHSTOCK (PLU, BRANCH_ID);
)";

class DbTableTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the tables would be created on a session that may not have been set up.
        if (!HasFatalFailure())
            SchemaLoader::fromText(tableSchema).createTables(session());
    }

    // Stores rows with the given ids in the given order and a TYPE made from the id, so 10 gets
    // "T10" and a test can tell from the text which row it stands on.
    void addDrawerRows(const QList<int> &ids)
    {
        for (int id : ids) {
            DbQuery insert(session(), "INSERT INTO DRAWER (ID, TYPE) VALUES (:ID, :TYPE)");
            insert.bindValue(":ID", id);
            insert.bindValue(":TYPE", QString("T%1").arg(id));
            insert.exec();
        }
        // The ids were written explicitly, so the counter has to be brought in line before a test
        // appends. After rows 10 and 20 the next append is expected to get 21.
        DbCatalog::resetAutoIncrement(session(), "DRAWER");
    }

    // Leaves ID to the database. A second call with the same plu and branch would break the unique
    // index.
    void addStock(const QString &plu, int branch, int quantity)
    {
        DbQuery insert(session(), "INSERT INTO BRANCHSTOCK (PLU, BRANCH_ID, STOCK_QUANTITY) VALUES (:PLU, :B, :Q)");
        insert.bindValue(":PLU", plu);
        insert.bindValue(":B", branch);
        insert.bindValue(":Q", quantity);
        insert.exec();
    }

    // Runs one whole append cycle and returns the new key. The table must already be open, and is
    // left standing on the new row.
    qint64 appendDrawer(DbTable &table, const QString &type)
    {
        table.append();
        table.setValue("TYPE", type);
        table.post();
        return table.lastInsertId().toLongLong();
    }
};

// The name is given in lower case and must come back as the schema writes it. A freshly opened
// empty table is at its end at once.
TEST_P(DbTableTest, OpensByNameWithItsKeyAndColumnsInSchemaOrder)
{
    DbTable table(session());
    table.open("drawer");
    EXPECT_EQ(table.tableName(), "DRAWER");
    EXPECT_EQ(table.fieldNames(), QStringList({"ID", "TYPE", "AMOUNT", "DATE", "TIME", "STAFF"}));
    EXPECT_EQ(table.keyColumns(), QStringList({"ID"}));
    EXPECT_TRUE(table.isEmpty());
    EXPECT_TRUE(table.eof());

    DbTable missing(session());
    EXPECT_THROW(missing.open("NO_SUCH_TABLE"), DbError);
    // Text that is more than a plain table name must be refused as an error, and a failed open
    // must leave the table closed.
    EXPECT_THROW(missing.open("DRAWER; DROP TABLE DRAWER"), DbError);
    EXPECT_FALSE(missing.isOpen());
}

// Two rows exist, yet the table reports its end and gives empty text, because opening for append
// places it on none of them.
TEST_P(DbTableTest, OpenedForAppendingItStandsOnNoRowAndAppendsAsUsual)
{
    addDrawerRows({10, 20});
    DbTable table(session());
    table.openForAppend("DRAWER");
    EXPECT_TRUE(table.eof());
    EXPECT_TRUE(table.text("TYPE").isEmpty());
    const qint64 id = appendDrawer(table, "NOSALE");
    EXPECT_EQ(id, 21);
    EXPECT_EQ(table.text("TYPE"), "NOSALE");
    // Moving still works after such an opening: first() reaches the old row 10, and the count is
    // the two old rows plus the new one.
    table.first();
    EXPECT_EQ(table.integer("ID"), 10);
    EXPECT_EQ(table.recordCount(), 3);
}

TEST_P(DbTableTest, MovesInKeyOrder)
{
    // Inserted out of order on purpose, so the order in which rows were added cannot pass for key
    // order.
    addDrawerRows({30, 10, 20});
    DbTable table(session());
    table.open("DRAWER");
    QList<qint64> forward;
    for (; !table.eof(); table.next())
        forward.append(table.integer("ID"));
    EXPECT_EQ(forward, QList<qint64>({10, 20, 30}));
    // Running off the end sets eof but leaves the last row current, so its values can still be
    // read.
    EXPECT_EQ(table.integer("ID"), 30);

    table.last();
    QList<qint64> backward;
    for (; !table.bof(); table.prior())
        backward.append(table.integer("ID"));
    EXPECT_EQ(backward, QList<qint64>({30, 20, 10}));
    EXPECT_EQ(table.recordCount(), 3);
}

// The table stands on 10 when another session stores 20. The step must land on 20 and not on 30,
// so the following row has to be looked up at the time of the move, not taken from a list of keys
// read by open.
TEST_P(DbTableTest, SeesRowsThatOthersAddWhileMoving)
{
    addDrawerRows({10, 30});
    DbTable table(session());
    table.open("DRAWER");
    auto other = openSession();
    DbQuery insert(*other, "INSERT INTO DRAWER (ID, TYPE) VALUES (20, 'T20')");
    insert.exec();
    ASSERT_TRUE(table.next());
    EXPECT_EQ(table.integer("ID"), 20);
}

// A failed search must leave the table on the row it had, here still T2 after looking for 99.
TEST_P(DbTableTest, FindKeyMovesOrStays)
{
    addDrawerRows({1, 2, 3});
    DbTable table(session());
    table.open("DRAWER");
    EXPECT_TRUE(table.findKey({2}));
    EXPECT_EQ(table.text("TYPE"), "T2");
    EXPECT_FALSE(table.findKey({99}));
    EXPECT_EQ(table.text("TYPE"), "T2");
    // A key given as text must find the integer key as well.
    EXPECT_TRUE(table.findKey({QString("3")}));
    EXPECT_EQ(table.integer("ID"), 3);
}

TEST_P(DbTableTest, FindsByAUniqueKeyGivenToOpen)
{
    // Added in the reverse of key order, so the first row after open proves sorting by PLU and
    // then by BRANCH_ID.
    addStock("1000000200", 2, 5);
    addStock("1000000100", 2, 7);
    addStock("1000000100", 1, 9);
    DbTable table(session());
    table.open("BRANCHSTOCK", {"PLU", "BRANCH_ID"});
    EXPECT_EQ(table.text("PLU"), "1000000100");
    EXPECT_EQ(table.integer("BRANCH_ID"), 1);

    EXPECT_TRUE(table.findKey({"1000000100", 2}));
    EXPECT_EQ(table.integer("STOCK_QUANTITY"), 7);
    // A search may give only the leading key column; this PLU has a single row, so the result is
    // definite.
    EXPECT_TRUE(table.findKey({"1000000200"}));
    EXPECT_EQ(table.integer("STOCK_QUANTITY"), 5);
    // Both parts must match in the same row: this PLU is stocked in branch 2 only, although branch
    // 1 exists for the other PLU.
    EXPECT_FALSE(table.findKey({"1000000200", 1}));
    EXPECT_THROW(table.open("BRANCHSTOCK", {"NO_SUCH_COLUMN"}), DbError);
}

// Follows an append through its three results: the stored row, the new id, and the record handed
// to the callback set with setAfterPost.
TEST_P(DbTableTest, AppendPostsTheRowAndGivesItsNewId)
{
    QStringList postedTables;
    QList<QSqlRecord> posted;
    DbTable table(session());
    table.open("DRAWER");
    table.setAfterPost([&](const QString &name, const QSqlRecord &record) {
        postedTables.append(name);
        posted.append(record);
    });

    table.append();
    table.setValue("TYPE", "PAYOUT");
    // Money counts in units of one ten-thousandth, so 125000 units are 12.5 and the posted record
    // shows "-12.5000".
    table.setValue("AMOUNT", -Money::fromUnits(125000));
    table.setValue("DATE", QDate(2024, 3, 1));
    table.setValue("TIME", QTime(14, 30, 15));
    table.setValue("STAFF", 7);
    EXPECT_EQ(table.state(), DbTable::State::Insert);
    table.post();
    EXPECT_EQ(table.state(), DbTable::State::Browse);
    EXPECT_EQ(table.lastInsertId().toLongLong(), 1);
    EXPECT_EQ(appendDrawer(table, "NOSALE"), 2);

    DbQuery stored(session(), "SELECT * FROM DRAWER WHERE ID = 1");
    stored.open();
    EXPECT_EQ(stored.money("AMOUNT"), Money::fromUnits(-125000));
    EXPECT_EQ(stored.date("DATE"), QDate(2024, 3, 1));

    // Must be a fatal check, since first() and last() below need a list that is not empty.
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(postedTables, QStringList({"DRAWER", "DRAWER"}));
    const QSqlRecord &record = posted.first();
    ASSERT_EQ(record.count(), 6);
    const QStringList expectedNames = {"ID", "TYPE", "AMOUNT", "DATE", "TIME", "STAFF"};
    for (int i = 0; i < record.count(); ++i)
        EXPECT_EQ(record.fieldName(i), expectedNames.at(i));
    EXPECT_EQ(record.value("ID"), QVariant(qint64(1)));
    EXPECT_EQ(record.value("AMOUNT"), QVariant(QString("-12.5000")));
    EXPECT_EQ(record.value("DATE"), QVariant(QDate(2024, 3, 1)));
    EXPECT_EQ(record.value("TIME"), QVariant(QTime(14, 30, 15)));
    EXPECT_EQ(record.value("STAFF"), QVariant(qint64(7)));
    // The second row never had an AMOUNT set, so its record must carry a null there and not a
    // zero.
    EXPECT_TRUE(posted.last().field("AMOUNT").isNull());
}

// Row 2 holds the highest id when it is deleted. Taking the highest remaining id plus one would
// give 2 again; the test demands 3, so that an old number never points to a new row.
TEST_P(DbTableTest, AutoIncrementNeverReusesTheNumberOfADeletedRow)
{
    DbTable table(session());
    table.open("DRAWER");
    appendDrawer(table, "A");
    appendDrawer(table, "B");
    ASSERT_TRUE(table.findKey({2}));
    table.deleteRow();
    EXPECT_EQ(appendDrawer(table, "C"), 3);
}

// After a row is posted with the chosen id 50, numbering must go on at 51 and not start at 1.
TEST_P(DbTableTest, AnExplicitIdKeepsTheAutoIncrementAhead)
{
    DbTable table(session());
    table.open("DRAWER");
    table.append();
    table.setValue("ID", 50);
    table.setValue("TYPE", "IMPORTED");
    table.post();
    EXPECT_EQ(appendDrawer(table, "NEXT"), 51);
}

TEST_P(DbTableTest, EditStartsFromTheRowAsItIsNowAndWritesOnlyChanges)
{
    addStock("1000000100", 1, 10);
    DbTable table(session());
    table.open("BRANCHSTOCK");
    ASSERT_EQ(table.integer("STOCK_QUANTITY"), 10);

    auto other = openSession();
    other->execute("UPDATE BRANCHSTOCK SET STOCK_QUANTITY = 12");
    // edit() has to read the row again: the table opened with 10, but the other session has since
    // stored 12. The sum then becomes 12 + 5 = 17 rather than 15.
    table.edit();
    EXPECT_EQ(table.integer("STOCK_QUANTITY"), 12);
    table.setValue("STOCK_QUANTITY", table.integer("STOCK_QUANTITY") + 5);
    // Someone else changes another column before this post: their change stays.
    other->execute("UPDATE BRANCHSTOCK SET BRANCH_ID = 3");
    // Writing the whole row here would put BRANCH_ID back to 1. Only the changed quantity may be
    // sent, and the table must show the other session's 3 afterwards.
    table.post();

    DbQuery stored(session(), "SELECT STOCK_QUANTITY, BRANCH_ID FROM BRANCHSTOCK");
    stored.open();
    EXPECT_EQ(stored.integer("STOCK_QUANTITY"), 17);
    EXPECT_EQ(stored.integer("BRANCH_ID"), 3);
    EXPECT_EQ(table.integer("BRANCH_ID"), 3);
}

TEST_P(DbTableTest, EditInsideATransactionIsCommittedOrRolledBackWithIt)
{
    addStock("1000000100", 1, 10);
    DbTable table(session());
    table.open("BRANCHSTOCK");
    {
        // Left without commit, so the destructor rolls back the posted 0 at the closing brace.
        DbTransaction transaction(session());
        table.edit();
        table.setValue("STOCK_QUANTITY", 0);
        table.post();
    }
    // The rollback happens in the session, not through the table, so the row is read again before
    // its value is compared.
    table.refresh();
    EXPECT_EQ(table.integer("STOCK_QUANTITY"), 10);
    {
        DbTransaction transaction(session());
        table.edit();
        table.setValue("STOCK_QUANTITY", 4);
        table.post();
        transaction.commit();
    }
    table.refresh();
    EXPECT_EQ(table.integer("STOCK_QUANTITY"), 4);
}

// Pending values are visible through the table before they are posted, and cancel brings back the
// stored T1. A cancelled append must leave no row behind.
TEST_P(DbTableTest, CancelDropsPendingChangesAndSetValueNeedsEditOrAppend)
{
    addDrawerRows({1});
    DbTable table(session());
    table.open("DRAWER");
    EXPECT_THROW(table.setValue("TYPE", "X"), DbError);
    table.edit();
    table.setValue("TYPE", "CHANGED");
    EXPECT_EQ(table.text("TYPE"), "CHANGED");
    table.cancel();
    EXPECT_EQ(table.text("TYPE"), "T1");
    table.append();
    table.cancel();
    EXPECT_EQ(table.recordCount(), 1);
}

TEST_P(DbTableTest, MovingWhileEditingPostsFirst)
{
    addDrawerRows({1, 2});
    DbTable table(session());
    table.open("DRAWER");
    table.edit();
    table.setValue("TYPE", "MOVED");
    // The move itself must post the pending edit and then go on to row 2. Had it dropped the edit,
    // the query below would still find T1.
    table.next();
    DbQuery stored(session(), "SELECT TYPE FROM DRAWER WHERE ID = 1");
    stored.open();
    EXPECT_EQ(stored.text("TYPE"), "MOVED");
    EXPECT_EQ(table.integer("ID"), 2);
}

TEST_P(DbTableTest, DeleteStandsOnTheFollowingRow)
{
    addDrawerRows({1, 2, 3});
    DbTable table(session());
    table.open("DRAWER");
    ASSERT_TRUE(table.findKey({2}));
    table.deleteRow();
    EXPECT_EQ(table.integer("ID"), 3);
    // Row 3 is the last, so there is no following row and the table falls back to row 1. Deleting
    // that one leaves it empty.
    table.deleteRow();
    EXPECT_EQ(table.integer("ID"), 1);
    table.deleteRow();
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.recordCount(), 0);
}

TEST_P(DbTableTest, ADuplicateKeyFailsThePostAndKeepsTheRowPending)
{
    addStock("1000000100", 1, 10);
    DbTable table(session());
    table.open("BRANCHSTOCK");
    table.append();
    table.setValue("PLU", "1000000100");
    table.setValue("BRANCH_ID", 1);
    // Caught by hand instead of with EXPECT_THROW, because the kind of the error is checked too.
    try {
        table.post();
        FAIL() << "posted a duplicate";
    } catch (const DbError &error) {
        EXPECT_EQ(error.kind(), DbError::Kind::UniqueViolation);
    }
    // The refused row stays pending with its values, so correcting BRANCH_ID alone is enough for
    // the second post.
    EXPECT_EQ(table.state(), DbTable::State::Insert);
    table.setValue("BRANCH_ID", 2);
    table.post();
    EXPECT_EQ(table.recordCount(), 2);
}

// A row without an auto-increment key comes back as stored: its defaults filled in, its
// values in the column types; a table posted again after its layout changed gets statements
// for the new columns, whichever set of columns the earlier posts had.
TEST_P(DbTableTest, APostedRowComesBackAsStoredAlsoAfterTheTableChanged)
{
    session().execute("CREATE TABLE SIZES (CODE VARCHAR(10) PRIMARY KEY, NAME VARCHAR(20),"
                      " RANK INTEGER DEFAULT 5, PRICE NUMERIC(19,4))");
    QList<QSqlRecord> posted;
    DbTable table(session());
    table.setAfterPost([&](const QString &, const QSqlRecord &record) { posted.append(record); });
    // Two posts with the same set of columns come first, so that the later ones meet a table that
    // has already posted under the old layout.
    for (const QString &code : {QStringLiteral("S"), QStringLiteral("M")}) {
        table.openForAppend("SIZES");
        table.append();
        table.setValue("CODE", code);
        table.setValue("NAME", "SMALL");
        table.setValue("PRICE", Money::fromUnits(25000));
        table.post();
    }
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(posted.last().value("CODE"), QVariant(QString("M")));
    // RANK was never set here; the 5 is the column default, so the record must come from the
    // stored row and not from the values given.
    EXPECT_EQ(posted.last().value("RANK"), QVariant(qint64(5)));
    EXPECT_EQ(posted.last().value("PRICE"), QVariant(QString("2.5000")));
    EXPECT_EQ(table.money("PRICE"), Money::fromUnits(25000));
    // The key is text supplied by the caller, so there is no generated id to report.
    EXPECT_FALSE(table.lastInsertId().isValid());

    session().execute("ALTER TABLE SIZES ADD COLUMN SHELF INTEGER");
    table.openForAppend("SIZES");
    table.append();
    table.setValue("CODE", "L");
    table.setValue("NAME", "SMALL");
    table.setValue("PRICE", Money::fromUnits(25000));
    table.setValue("SHELF", 3);
    table.post();
    // Four original columns plus SHELF: the record must follow the new layout.
    EXPECT_EQ(posted.last().count(), 5);
    EXPECT_EQ(posted.last().value("SHELF"), QVariant(qint64(3)));

    table.open("SIZES");
    ASSERT_TRUE(table.findKey({"S"}));
    // The same check for an update: the column added later must be written by an edit of a row
    // older than the column.
    table.edit();
    table.setValue("SHELF", 9);
    table.post();
    EXPECT_EQ(posted.last().value("CODE"), QVariant(QString("S")));
    EXPECT_EQ(posted.last().value("SHELF"), QVariant(qint64(9)));
    DbQuery stored(session(), "SELECT CODE, SHELF FROM SIZES ORDER BY CODE");
    stored.open();
    QStringList rows;
    for (; !stored.eof(); stored.next())
        rows.append(stored.text("CODE") + '=' + stored.text("SHELF"));
    // M was stored before SHELF existed and not touched since, so its value is null and reads as
    // empty text.
    EXPECT_EQ(rows, QStringList({"L=3", "M=", "S=9"}));
}

// A row the database drops on its way in (here by a trigger) is reported, never taken for the
// row added before it.
TEST_P(DbTableTest, AnAppendTheDatabaseDropsIsReportedNotTakenForAnotherRow)
{
    if (isPostgres())
        GTEST_SKIP() << "the trigger is written in the embedded database's own form";
    // RAISE(IGNORE) makes SQLite skip the insert without an error, so the statement appears to
    // succeed though nothing was written.
    session().execute("CREATE TRIGGER DROP_NOSALE BEFORE INSERT ON DRAWER WHEN NEW.TYPE = 'DROP'"
                      " BEGIN SELECT RAISE(IGNORE); END");
    DbTable table(session());
    table.openForAppend("DRAWER");
    // Puts a real row in first. SQLite's last insert id then still names row 1 after the dropped
    // insert, which is the mix-up the test guards against.
    EXPECT_EQ(appendDrawer(table, "NOSALE"), 1);
    table.append();
    table.setValue("TYPE", "DROP");
    EXPECT_THROW(table.post(), DbError);
    DbQuery rows(session(), "SELECT COUNT(*) AS N FROM DRAWER");
    rows.open();
    EXPECT_EQ(rows.integer("N"), 1);
}

// Tests declared with TEST_P run only once they are instantiated.
INSTANTIATE_DATABASE_TEST(DbTableTest);

} // namespace
