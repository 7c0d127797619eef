/*
 * Runs DbQuery against a real database and checks what comes back, with the same expectations on
 * SQLite and PostgreSQL except where a test asks which one it has. A fixture creates two small
 * tables before a test starts; the test then writes rows through bound parameters and reads them
 * back through the typed readers. The early tests cover values, navigation, keys and upserts. The
 * later ones run one SQL text repeatedly, since the session keeps its prepared statement, and
 * change the schema, the transaction or the locks between runs. Some expectations rest on empty
 * tables at the start, such as a first generated key of 1.
 */
#include "platform/db/dbquery.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/databasetest.h"

#include <optional>

namespace {

// The tests lean on details here. ID numbers the rows from 1, which the key tests count on, and
// the two-column key of STOCK is both the conflict target of the upserts and the constraint that
// the error tests break. PLU and BRANCH_ID are NOT NULL, so a missing parameter there fails, while
// a missing QTY is stored as NULL.
const char *const itemsSchema = R"(
-- Test table with a column of every kind the programs use.
CREATE TABLE ITEMS (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  NAME VARCHAR(30),
  PRICE NUMERIC(19,4),
  SOLD DATE,
  SOLD_AT TIME,
  STAMP TIMESTAMP,
  ACTIVE BOOLEAN,
  QTY INTEGER,
  PICTURE BLOB
);
CREATE TABLE STOCK (
  PLU VARCHAR(10) NOT NULL,
  BRANCH_ID INTEGER NOT NULL,
  QTY INTEGER,
  PRIMARY KEY (PLU, BRANCH_ID)
);
)";

// Gives a test a session with both tables made, a way to add items and a way to collect names. A
// test that changes a table's shape uses STOCK, so the helpers, which work on the NAME column and
// on ITEMS, stay usable.
class DbQueryTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal assertion in the base SetUp() only returns from that function, so control still
        // arrives here. Without this check the tables would be created on a session that may not
        // have been opened.
        if (!HasFatalFailure())
            SchemaLoader::fromText(itemsSchema).createTables(session());
    }

    // Arguments left out are bound all the same, as null or invalid values, and are expected to
    // arrive as NULL. QTY, ACTIVE and PICTURE are not in the statement, so a test that needs them
    // writes its own INSERT.
    void insertItem(const QString &name, const QVariant &price = QVariant(), const QDate &sold = QDate(),
                    const QTime &soldAt = QTime(), const QDateTime &stamp = QDateTime())
    {
        DbQuery insert(session(), "INSERT INTO ITEMS (NAME, PRICE, SOLD, SOLD_AT, STAMP)"
                                  " VALUES (:NAME, :PRICE, :SOLD, :SOLD_AT, :STAMP)");
        insert.bindValue(":NAME", name);
        insert.bindValue(":PRICE", price);
        insert.bindValue(":SOLD", sold);
        insert.bindValue(":SOLD_AT", soldAt);
        insert.bindValue(":STAMP", stamp);
        insert.exec();
    }

    // Collects from the current row onwards and leaves the query at eof(). A second call on the
    // same result gives an empty list unless first() is called in between.
    QStringList names(DbQuery &query)
    {
        QStringList result;
        for (; !query.eof(); query.next())
            result.append(query.text("NAME"));
        return result;
    }
};

TEST_P(DbQueryTest, ReadsColumnsByNameIgnoringCase)
{
    DbQuery insert(session(), "INSERT INTO ITEMS (NAME, QTY, ACTIVE) VALUES (:NAME, :QTY, :ACTIVE)");
    insert.bindValue(":NAME", "Shirt");
    // Bound without the colon on purpose, next to names bound with it: both spellings must reach
    // the same parameter.
    insert.bindValue("QTY", 3);
    insert.bindValue(":ACTIVE", true);
    insert.exec();

    // The column names are spelled in three ways. PostgreSQL folds unquoted names to lower case
    // and SQLite tends to keep the spelling of the text, so the upper-case names expected below
    // have to come from the query class.
    DbQuery query(session(), "SELECT name, Qty, ACTIVE FROM ITEMS");
    query.open();
    EXPECT_EQ(query.text("NAME"), "Shirt");
    EXPECT_EQ(query.text("name"), "Shirt");
    EXPECT_EQ(query.integer("qty"), 3);
    EXPECT_TRUE(query.boolean("Active"));
    EXPECT_EQ(query.fieldNames(), QStringList({"NAME", "QTY", "ACTIVE"}));
    EXPECT_EQ(query.record().fieldName(1), "QTY");
    // A misspelt column must throw. If it read as null, it could not be told from a column without
    // a value.
    EXPECT_THROW(query.value("NO_SUCH_COLUMN"), DbError);
}

TEST_P(DbQueryTest, EmptyTextIsWrittenAsNullAndNullReadsAsEmptyText)
{
    // An empty string and a null string are different values in Qt. The count of 2 below shows
    // that both were stored as NULL.
    insertItem("");
    insertItem(QString());
    DbQuery nulls(session(), "SELECT COUNT(*) AS N FROM ITEMS WHERE NAME IS NULL");
    nulls.open();
    EXPECT_EQ(nulls.integer("N"), 2);

    DbQuery query(session(), "SELECT NAME, PRICE, SOLD FROM ITEMS");
    query.open();
    // The typed readers turn NULL into an empty text, a zero amount or an invalid date, so
    // isNull() is the way to tell a missing price from a price of zero.
    EXPECT_TRUE(query.isNull("NAME"));
    EXPECT_EQ(query.text("NAME"), "");
    EXPECT_TRUE(query.money("PRICE").isZero());
    EXPECT_FALSE(query.date("SOLD").isValid());
}

TEST_P(DbQueryTest, MoneyRoundTripsExactly)
{
    // The amounts cover both signs, zero, the smallest step and long values. SQLite can hand a
    // price over as a double, which carries 15 significant decimal digits, so the 14 digits of
    // -99999999999999 must still come back to the unit.
    const QList<Money> amounts = {Money::fromUnits(123456789999), Money::fromUnits(-1),
                                  Money::fromUnits(1000),         Money::fromUnits(-99999999999999),
                                  Money::fromUnits(0),            Money::fromUnits(5)};
    for (const Money &amount : amounts) {
        DbQuery insert(session(), "INSERT INTO ITEMS (NAME, PRICE) VALUES (:NAME, :PRICE)");
        // The name carries the amount as text, so that a failing comparison below can print which
        // amount went wrong.
        insert.bindValue(":NAME", amount.toDecimalString());
        insert.bindValue(":PRICE", amount);
        insert.exec();
    }
    // ORDER BY ID gives the order of insertion, which lets the loop below pair row and list entry
    // by position.
    DbQuery query(session(), "SELECT NAME, PRICE FROM ITEMS ORDER BY ID");
    query.open();
    for (const Money &amount : amounts) {
        ASSERT_FALSE(query.eof());
        EXPECT_EQ(query.money("PRICE"), amount) << query.text("NAME").toStdString();
        query.next();
    }

    // Compared with a bound amount, and summed without drift.
    DbQuery find(session(), "SELECT NAME FROM ITEMS WHERE PRICE = :PRICE");
    // Equality in SQL holds only if the bound amount takes the same form as the stored one. A
    // difference in the last binary digit would find no row.
    find.bindValue(":PRICE", Money::fromUnits(123456789999));
    find.open();
    EXPECT_EQ(find.recordCount(), 1);

    session().execute("DELETE FROM ITEMS");
    // Ten times 1000 units must total exactly 10000. Decimal fractions added as doubles can end
    // slightly beside the true sum, and reading the total as money has to absorb that.
    for (int i = 0; i < 10; ++i)
        insertItem("dime", QVariant::fromValue(Money::fromUnits(1000)));
    DbQuery sum(session(), "SELECT SUM(PRICE) AS TOTAL FROM ITEMS");
    sum.open();
    EXPECT_EQ(sum.money("TOTAL"), Money::fromUnits(10000));
}

TEST_P(DbQueryTest, DatesAndTimesRoundTripAndCompare)
{
    // A leap day just before midnight: a shift by a time zone or by a rounded second would change
    // the date as well. The early stamp is an hour before it, 22:59:58 on the same day, and the
    // late one falls on 16 September 2024.
    const QDateTime stamp(QDate(2024, 2, 29), QTime(23, 59, 58));
    insertItem("early", QVariant(), QDate(2023, 12, 31), QTime(9, 5, 0), stamp.addSecs(-3600));
    insertItem("leap", QVariant(), QDate(2024, 2, 29), QTime(13, 4, 5, 678), stamp);
    insertItem("late", QVariant(), QDate(2024, 10, 1), QTime(21, 0, 0), stamp.addDays(200));

    DbQuery query(session(), "SELECT NAME, SOLD, SOLD_AT, STAMP FROM ITEMS WHERE NAME = :NAME");
    query.bindValue(":NAME", "leap");
    query.open();
    EXPECT_EQ(query.date("SOLD"), QDate(2024, 2, 29));
    // The item was written with 678 milliseconds. Times are kept to the whole second, and the
    // fraction is cut off, not rounded up to 13:04:06.
    EXPECT_EQ(query.time("SOLD_AT"), QTime(13, 4, 5));
    EXPECT_EQ(query.dateTime("STAMP"), stamp);
    EXPECT_EQ(query.text("SOLD"), "2024-02-29");

    // The early item, sold on 2023-12-31, lies one day outside the range. Descending order puts
    // October before February.
    DbQuery range(session(), "SELECT NAME FROM ITEMS WHERE SOLD BETWEEN :FROM AND :TO ORDER BY SOLD DESC");
    range.bindValue(":FROM", QDate(2024, 1, 1));
    range.bindValue(":TO", QDate(2024, 12, 31));
    range.open();
    EXPECT_EQ(names(range), QStringList({"late", "leap"}));

    // 09:05 must count as earlier than 10:00. Compared as text, an unpadded "9:05" would sort
    // after "10:00" and wrongly join the result.
    DbQuery clock(session(), "SELECT NAME FROM ITEMS WHERE SOLD_AT >= :AT ORDER BY SOLD_AT");
    clock.bindValue(":AT", QTime(10, 0));
    clock.open();
    EXPECT_EQ(names(clock), QStringList({"leap", "late"}));

    // The bound value is 23:59:57, one second before the leap item's stamp, so the strict
    // comparison still includes that item and leaves out the one stamped an hour earlier.
    DbQuery stamps(session(), "SELECT NAME FROM ITEMS WHERE STAMP > :AFTER ORDER BY STAMP");
    stamps.bindValue(":AFTER", stamp.addSecs(-1));
    stamps.open();
    EXPECT_EQ(names(stamps), QStringList({"leap", "late"}));
}

TEST_P(DbQueryTest, LikeIsCaseSensitiveAndEscapesUserText)
{
    for (const char *name : {"Shirt", "shirt", "50%_off", "50xxoff", "back\\slash"})
        insertItem(name);

    struct LikeCase
    {
        QString pattern;
        QStringList expected;
    };
    // "S%" must not find "shirt". The escaped "50%_" followed by a bare "%" finds only the name
    // with a literal percent sign and underscore, while the unescaped "50%" also finds "50xxoff".
    // The backslash case shows that the escape character is itself escaped; otherwise it would
    // take the special meaning from the closing "%".
    const QList<LikeCase> cases = {
        {"S%", {"Shirt"}},
        {DbQuery::escapeLike("50%_") + "%", {"50%_off"}},
        {DbQuery::escapeLike("back\\") + "%", {"back\\slash"}},
        {"50%", {"50%_off", "50xxoff"}},
    };
    for (const LikeCase &c : cases) {
        // The doubled backslash is C++ spelling; the database receives ESCAPE '\', a single
        // character, matching what escapeLike() puts into the pattern.
        DbQuery like(session(), "SELECT NAME FROM ITEMS WHERE NAME LIKE :PATTERN ESCAPE '\\' ORDER BY NAME");
        like.bindValue(":PATTERN", c.pattern);
        like.open();
        EXPECT_EQ(names(like), c.expected) << c.pattern.toStdString();
    }
}

TEST_P(DbQueryTest, NavigatesAResultLikeTheOldEngine)
{
    for (const char *name : {"a", "b", "c"})
        insertItem(name);
    DbQuery query(session(), "SELECT NAME FROM ITEMS ORDER BY NAME");
    query.open();
    EXPECT_EQ(query.recordCount(), 3);
    // bof() is already true on the first row of a fresh result, although that row can be read. A
    // backwards loop therefore has to begin with last().
    EXPECT_TRUE(query.bof());
    EXPECT_EQ(names(query), QStringList({"a", "b", "c"}));
    EXPECT_TRUE(query.eof());

    // The forward loop has run past the end. last() must stand on row c again with bof() false, or
    // the loop below would not start.
    query.last();
    QStringList backwards;
    for (; !query.bof(); query.prior())
        backwards.append(query.text("NAME"));
    EXPECT_EQ(backwards, QStringList({"c", "b", "a"}));

    // Walking backwards ended with bof() set; first() makes the first row current whichever end
    // was passed.
    query.first();
    EXPECT_EQ(query.text("NAME"), "a");

    DbQuery empty(session(), "SELECT NAME FROM ITEMS WHERE NAME = :NAME");
    empty.bindValue(":NAME", "none");
    empty.open();
    // Without rows both ends are reported at once, so a loop in either direction runs zero times.
    // Reading a column by name then still gives the value of a NULL and does not throw.
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.bof());
    EXPECT_EQ(empty.recordCount(), 0);
    EXPECT_EQ(empty.text("NAME"), "");
}

TEST_P(DbQueryTest, ReportsRowsAffectedAndNewKeys)
{
    DbQuery insert(session(), "INSERT INTO ITEMS (NAME) VALUES (:NAME)");
    insert.bindValue(":NAME", "first");
    insert.exec();
    EXPECT_EQ(insert.lastInsertId().toLongLong(), 1);
    // Only the value changes and exec() runs the same text again, so the key and the row count
    // must be those of the second run.
    insert.bindValue(":NAME", "second");
    insert.exec();
    EXPECT_EQ(insert.lastInsertId().toLongLong(), 2);
    EXPECT_EQ(insert.rowsAffected(), 1);

    // With RETURNING, an INSERT leaves a result like a SELECT does, and exec() already stands on
    // its first row, so the key can be read without next().
    DbQuery returning(session(), "INSERT INTO ITEMS (NAME) VALUES (:NAME) RETURNING ID");
    returning.bindValue(":NAME", "third");
    returning.exec();
    EXPECT_EQ(returning.integer("ID"), 3);

    // Keys 1 and 2 match and key 3 does not, which gives the 2 rows expected below.
    DbQuery update(session(), "UPDATE ITEMS SET QTY = :QTY WHERE ID <= :ID");
    update.bindValue(":QTY", 5);
    update.bindValue(":ID", 2);
    update.exec();
    EXPECT_EQ(update.rowsAffected(), 2);
    // The session has generated three keys by now, yet an UPDATE makes none. The answer has to
    // depend on this query's own statement and not on the last key the session saw.
    EXPECT_FALSE(update.lastInsertId().isValid());
}

TEST_P(DbQueryTest, AParameterMayBeUsedTwice)
{
    insertItem("a");
    // PostgreSQL must learn a parameter's type from the statement: ":NAME IS NULL" alone does
    // not tell it, the CAST does (on both databases).
    DbQuery query(session(), "SELECT NAME FROM ITEMS WHERE NAME = :NAME OR CAST(:NAME AS VARCHAR(30)) IS NULL");
    query.bindValue(":NAME", "a");
    query.open();
    EXPECT_EQ(query.recordCount(), 1);
    // With a null value the comparison NAME = NULL matches nothing, so the row is found only
    // through the CAST branch. The run therefore shows that the second use of the name received
    // the new value too.
    query.bindValue(":NAME", QString());
    query.exec();
    EXPECT_EQ(query.recordCount(), 1);
}

// PostgreSQL refuses further statements in a transaction once one has failed, and asking it for
// the last identity value fails when the session has not generated one. The UPDATE comes before
// any insert to produce just that case; the insert and the commit afterwards would fail if the
// question had spoilt the transaction.
TEST_P(DbQueryTest, LastInsertIdInsideATransactionLeavesItUsable)
{
    DbTransaction transaction(session());
    DbQuery update(session(), "UPDATE ITEMS SET QTY = 1");
    update.exec();
    EXPECT_FALSE(update.lastInsertId().isValid());
    insertItem("inside");
    transaction.commit();
    DbQuery count(session(), "SELECT COUNT(*) AS N FROM ITEMS");
    count.open();
    EXPECT_EQ(count.integer("N"), 1);
}

TEST_P(DbQueryTest, UpsertsChangeStockInOneStatement)
{
    // "excluded" names the row that could not be inserted, so its QTY is added to the stored one.
    // Adding inside the statement means no program reads the old quantity first, and two writers
    // cannot overwrite each other's change.
    const QString upsert = "INSERT INTO STOCK (PLU, BRANCH_ID, QTY) VALUES (:PLU, :BRANCH, :QTY)"
                           " ON CONFLICT (PLU, BRANCH_ID) DO UPDATE SET QTY = STOCK.QTY + excluded.QTY";
    auto till = openSession();
    // The two sessions take turns, outside any transaction, so each change is committed before the
    // other session writes. The first run inserts -2 and the next three add to it: -4, -6, -8.
    for (DbSession *writer : {&session(), till.get(), &session(), till.get()}) {
        DbQuery add(*writer, upsert);
        add.bindValue(":PLU", "1000000100");
        add.bindValue(":BRANCH", 1);
        add.bindValue(":QTY", -2);
        add.exec();
    }
    // The key exists by now, so the row with 99 is dropped without an error, and 0 affected rows
    // is how a caller learns of it.
    DbQuery ignore(session(), "INSERT INTO STOCK (PLU, BRANCH_ID, QTY) VALUES (:PLU, :BRANCH, :QTY)"
                              " ON CONFLICT (PLU, BRANCH_ID) DO NOTHING");
    ignore.bindValue(":PLU", "1000000100");
    ignore.bindValue(":BRANCH", 1);
    ignore.bindValue(":QTY", 99);
    ignore.exec();
    EXPECT_EQ(ignore.rowsAffected(), 0);

    DbQuery lower(*till, "UPDATE STOCK SET QTY = QTY - :SOLD WHERE PLU = :PLU AND BRANCH_ID = :BRANCH");
    lower.bindValue(":SOLD", 1);
    lower.bindValue(":PLU", "1000000100");
    lower.bindValue(":BRANCH", 1);
    lower.exec();

    DbQuery stock(session(), "SELECT QTY FROM STOCK WHERE PLU = :PLU AND BRANCH_ID = :BRANCH");
    stock.bindValue(":PLU", "1000000100");
    stock.bindValue(":BRANCH", 1);
    stock.open();
    EXPECT_EQ(stock.recordCount(), 1);
    // -8 from the four upserts, nothing from the ignored insert, and 1 less from the UPDATE make
    // -9.
    EXPECT_EQ(stock.integer("QTY"), -9);
}

TEST_P(DbQueryTest, OrdersNullsWhereAskedAndLimitsRows)
{
    insertItem("b", QVariant::fromValue(Money::fromUnits(20000)));
    insertItem("none");
    insertItem("a", QVariant::fromValue(Money::fromUnits(10000)));
    // Left to themselves the two databases disagree: SQLite sorts NULL as the smallest value,
    // PostgreSQL as the largest. Naming the place gives one order on both, and LIMIT 2 shows that
    // rows are cut after sorting, here the one without a price.
    DbQuery last(session(), "SELECT NAME FROM ITEMS ORDER BY PRICE NULLS LAST, NAME LIMIT 2");
    last.open();
    EXPECT_EQ(names(last), QStringList({"a", "b"}));
    DbQuery first(session(), "SELECT NAME FROM ITEMS ORDER BY PRICE DESC NULLS FIRST LIMIT 2");
    first.open();
    EXPECT_EQ(names(first), QStringList({"none", "b"}));
}

TEST_P(DbQueryTest, BlobsAndBooleansRoundTrip)
{
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end. Three raw bytes and the five characters of " jpeg" make 8.
    const QByteArray picture("\x00\x01\xff jpeg", 8);
    DbQuery insert(session(), "INSERT INTO ITEMS (NAME, PICTURE, ACTIVE) VALUES (:NAME, :PICTURE, :ACTIVE)");
    insert.bindValue(":NAME", "pic");
    insert.bindValue(":PICTURE", picture);
    insert.bindValue(":ACTIVE", false);
    insert.exec();
    // Finding the row by ACTIVE = false shows that false was stored as a value. A NULL would not
    // match the comparison.
    DbQuery query(session(), "SELECT PICTURE, ACTIVE FROM ITEMS WHERE ACTIVE = :ACTIVE");
    query.bindValue(":ACTIVE", false);
    query.open();
    ASSERT_EQ(query.recordCount(), 1);
    EXPECT_EQ(query.value("PICTURE").toByteArray(), picture);
    EXPECT_FALSE(query.boolean("ACTIVE"));
}

TEST_P(DbQueryTest, AStatementErrorReachesTheCaller)
{
    DbQuery query(session(), "SELECT NAME FROM ITEMS WHERE NO_SUCH_COLUMN = :X");
    query.bindValue(":X", 1);
    try {
        query.exec();
        // FAIL() records the failure and returns from the test; it does not throw a DbError, so
        // the handler below cannot swallow it.
        FAIL() << "no error";
    } catch (const DbError &error) {
        // PostgreSQL reports the column in lower case, SQLite as it was written, so the comparison
        // ignores case.
        EXPECT_TRUE(error.message().contains("no_such_column", Qt::CaseInsensitive));
    }
    EXPECT_FALSE(query.isActive());
}

TEST_P(DbQueryTest, ExecEachHandsOverEveryRowInOrderAndKeepsNone)
{
    insertItem("SCARF", QVariant::fromValue(Money::fromText("12.5")));
    insertItem("BELT");
    insertItem("ANORAK", QVariant::fromValue(Money::fromText("99.99")));
    DbQuery query(session(), "SELECT NAME, PRICE FROM ITEMS WHERE ID > :FROM ORDER BY NAME");
    query.bindValue(":FROM", 0);
    QStringList seen;
    query.execEach([&](const DbFields &row) {
        // The missing price reads as "0.00", and only isNull() on the handed-over row tells it
        // apart, hence the suffix. The rows were inserted in another order than the sorted one, so
        // the list also proves the order of the visits.
        seen << row.text("name") + '=' + row.money("PRICE").toText() + (row.isNull("PRICE") ? "/null" : "");
    });
    EXPECT_EQ(seen, (QStringList{"ANORAK=99.99", "BELT=0.00/null", "SCARF=12.50"}));
    // The rows went to the visitor alone: afterwards the query behaves like one with an empty
    // result.
    EXPECT_EQ(query.recordCount(), 0);
    EXPECT_TRUE(query.eof());

    // No rows: nothing handed over. A wrong column: an error.
    int calls = 0;
    // run() sets the text and already executes it once; execEach() then executes that same text
    // again. Keys start at 1, so ID < 0 finds nothing.
    query.run("SELECT NAME FROM ITEMS WHERE ID < 0");
    query.execEach([&](const DbFields &) { ++calls; });
    EXPECT_EQ(calls, 0);
    query.setSql("SELECT NO_SUCH_COLUMN FROM ITEMS");
    EXPECT_THROW(query.execEach([](const DbFields &) {}), DbError);
}

// A statement run again is the session's kept one: what it reads must follow the schema and
// the rows as they are now, whoever changed them.
TEST_P(DbQueryTest, AKeptStatementReadsTheRowsAfterASchemaChange)
{
    insertItem("SCARF");
    const QString everyColumn = "SELECT * FROM STOCK WHERE BRANCH_ID = :BRANCH ORDER BY PLU";
    DbQuery query(session());
    query.run("INSERT INTO STOCK (PLU, BRANCH_ID, QTY) VALUES (:PLU, 1, 5)", {{":PLU", "100"}});
    query.run(everyColumn, {{":BRANCH", 1}});
    EXPECT_EQ(query.fieldNames(), (QStringList{"PLU", "BRANCH_ID", "QTY"}));

    // Through this session: the table made anew with another column.
    execute("DROP TABLE STOCK");
    execute("CREATE TABLE STOCK (PLU VARCHAR(10) NOT NULL, BRANCH_ID INTEGER NOT NULL,"
            " SHELF VARCHAR(5), QTY INTEGER, PRIMARY KEY (PLU, BRANCH_ID))");
    query.run("INSERT INTO STOCK (PLU, BRANCH_ID, SHELF, QTY) VALUES (:PLU, 1, 'A1', 7)", {{":PLU", "200"}});
    query.run(everyColumn, {{":BRANCH", 1}});
    // SHELF now stands where QTY stood. Column names remembered from the first run would read the
    // shelf as the quantity.
    EXPECT_EQ(query.fieldNames(), (QStringList{"PLU", "BRANCH_ID", "SHELF", "QTY"}));
    ASSERT_EQ(query.recordCount(), 1);
    EXPECT_EQ(query.text("SHELF"), "A1");
    EXPECT_EQ(query.integer("QTY"), 7);

    // Through another session (another program): a column added and rows it adds are read.
    const auto other = openSession();
    // This session makes no call that could tell it of the change; it has to notice when it next
    // runs the statement. PostgreSQL, for one, refuses a prepared statement whose result columns
    // have changed, and the caller must not get to see that.
    other->execute("ALTER TABLE STOCK ADD COLUMN BIN INTEGER");
    DbQuery(*other).run("INSERT INTO STOCK (PLU, BRANCH_ID, SHELF, QTY, BIN) VALUES ('300', 1, 'B2', 9, 4)");
    query.run(everyColumn, {{":BRANCH", 1}});
    EXPECT_EQ(query.fieldNames(), (QStringList{"PLU", "BRANCH_ID", "SHELF", "QTY", "BIN"}));
    ASSERT_EQ(query.recordCount(), 2);
    // Ordered by PLU, row 200 comes first and the row added by the other session second.
    query.next();
    EXPECT_EQ(query.text("SHELF"), "B2");
    EXPECT_EQ(query.integer("BIN"), 4);
}

// After five runs PostgreSQL may run a kept statement on one plan for all values; a statement
// planned each run gets a plan for its own values every time.
TEST_P(DbQueryTest, AStatementPlannedEachRunNeverGoesOverToOnePlanForAllValues)
{
    if (!session().isPostgres())
        GTEST_SKIP() << "plans of prepared statements are the server's";
    insertItem("SCARF");
    // Adds up one plan counter from PostgreSQL's list of the session's prepared statements. The
    // second condition leaves out this query itself, whose text contains the pattern it searches
    // for. COALESCE turns the sum over no statements, which is NULL, into 0.
    auto plans = [&](const char *kind) {
        DbQuery read(session());
        read.run(QStringLiteral("SELECT COALESCE(SUM(%1), 0) AS N FROM pg_prepared_statements "
                                "WHERE statement LIKE '%ITEMS WHERE ID >=%' AND statement NOT LIKE '%pg_prepared%'")
                     .arg(QLatin1String(kind)));
        return read.integer("N");
    };
    const QString sql = "SELECT NAME FROM ITEMS WHERE ID >= :FROM";
    DbQuery kept(session());
    // Eight runs go past the five that PostgreSQL plans for their own values, so the later ones
    // can use the common plan.
    for (int run = 0; run < 8; ++run)
        kept.run(sql, {{":FROM", 0}});
    EXPECT_GT(plans("generic_plans"), 0);

    // Drops the statement kept so far; its counters would otherwise be added to those of the
    // second half.
    session().forgetPreparedStatements();
    DbQuery planned(session());
    planned.setPlanEachRun(true);
    for (int run = 0; run < 8; ++run) {
        planned.run(sql, {{":FROM", 0}});
        EXPECT_EQ(names(planned), QStringList{"SCARF"});
    }
    EXPECT_EQ(plans("generic_plans"), 0);
    // The counters belong to a prepared statement and vanish with it. After eight runs, each on a
    // fresh statement, only the last one is listed, with its single plan. A statement that had
    // been kept would show more.
    EXPECT_EQ(plans("custom_plans"), 1);
}

// A query kept in one process runs without parallel workers on PostgreSQL, and leaves neither
// the setting nor a transaction behind for the session's other statements; on SQLite it runs as
// any other. Outside a transaction, inside one, and a run that fails.
TEST_P(DbQueryTest, AQueryKeptInOneProcessLeavesTheSessionAsItWas)
{
    insertItem("SCARF");
    const bool postgres = session().isPostgres();
    // The query returns the setting under which it runs itself, so running it through the
    // one-process query shows the value during that run. SQLite has no such setting and returns a
    // constant, which lets the checks below stay the same.
    const QString workersSql = postgres ? "SELECT current_setting('max_parallel_workers_per_gather') AS N"
                                        : "SELECT 'none' AS N";
    // Reads through a new query without the option, so it sees what the session's other statements
    // get.
    auto workers = [&] {
        DbQuery read(session());
        read.run(workersSql);
        return read.text("N");
    };
    const QString serverWorkers = workers();
    if (postgres) {
        // If the server's own value were 0, a setting left behind would look the same as one put
        // back.
        ASSERT_NE(serverWorkers, "0") << "the test server must allow parallel workers";
    }

    struct Case
    {
        const char *name;
        bool inTransaction;
        bool fails;
    };
    const Case cases[] = {{"outside a transaction", false, false},
                          {"inside a transaction", true, false},
                          {"a failing run outside a transaction", false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Optional, so that a transaction is open only in the case that asks for it, and destroyed
        // at the end of each pass of the loop.
        std::optional<DbTransaction> transaction;
        if (c.inTransaction)
            transaction.emplace(session());
        DbQuery oneProcess(session());
        oneProcess.setInOneProcess(true);
        if (c.fails) {
            EXPECT_THROW(oneProcess.run("SELECT NO_SUCH_COLUMN FROM ITEMS WHERE ID >= :FROM", {{":FROM", 0}}), DbError);
        } else {
            oneProcess.run(workersSql);
            EXPECT_EQ(oneProcess.text("N"), postgres ? "0" : "none");
            oneProcess.run("SELECT NAME FROM ITEMS WHERE ID >= :FROM", {{":FROM", 0}});
            EXPECT_EQ(names(oneProcess), QStringList{"SCARF"});
        }
        // Outside a transaction, the one opened for the run must be over, also after the failing
        // run. Inside one, the caller's transaction must still be open.
        EXPECT_EQ(session().inTransaction(), c.inTransaction);
        // Inside a transaction this is read before the commit, so the setting must have been put
        // back right after the run and not just when the transaction ended.
        EXPECT_EQ(workers(), serverWorkers);
        if (transaction)
            transaction->commit();
        // Read again after the commit, because PostgreSQL makes a session-wide change permanent at
        // that moment and drops a local one.
        EXPECT_EQ(workers(), serverWorkers);
    }
}

TEST_P(DbQueryTest, AKeptStatementWorksAgainAfterAFailure)
{
    insertItem("SCARF");
    DbQuery query(session());
    const QString insert = "INSERT INTO STOCK (PLU, BRANCH_ID, QTY) VALUES (:PLU, :BRANCH, :QTY)";
    query.run(insert, {{":PLU", "100"}, {":BRANCH", 1}, {":QTY", 5}});
    // The same statement fails on the key, inside a transaction that it spoils...
    {
        DbTransaction transaction(session());
        EXPECT_THROW(query.run(insert, {{":PLU", "100"}, {":BRANCH", 1}, {":QTY", 6}}), DbError);
        // Key 101 is free, so this row is refused only because the statement before it failed in
        // the same transaction. The test expects that on both databases. Leaving the block without
        // commit() gives the transaction up.
        EXPECT_THROW(query.run(insert, {{":PLU", "101"}, {":BRANCH", 1}, {":QTY", 6}}), DbError);
    }
    // ...and runs again once the transaction is over, as do statements that ran before it.
    query.run(insert, {{":PLU", "102"}, {":BRANCH", 1}, {":QTY", 8}});
    // A value left unbound reads NULL, not the value bound in the run before.
    query.run(insert, {{":PLU", "103"}, {":BRANCH", 1}});
    query.run("SELECT PLU, QTY FROM STOCK WHERE BRANCH_ID = :BRANCH ORDER BY PLU", {{":BRANCH", 1}});
    QStringList rows;
    for (; !query.eof(); query.next())
        rows << query.text("PLU") + '=' + (query.isNull("QTY") ? "null" : query.text("QTY"));
    // 101 is missing because its transaction was never committed, and 103 has null where the run
    // before it had bound 8.
    EXPECT_EQ(rows, (QStringList{"100=5", "102=8", "103=null"}));

    // A statement that cannot be prepared fails each time it is run.
    query.setSql("SELECT NO_SUCH_COLUMN FROM STOCK WHERE PLU = :PLU");
    query.bindValue(":PLU", "100");
    EXPECT_THROW(query.exec(), DbError);
    EXPECT_THROW(query.exec(), DbError);
}

// SQLite hands values over in the types the programs read: whole numbers as qlonglong, REAL as
// double, text as QString, blobs as QByteArray, NULL as a null QString value.
TEST_P(DbQueryTest, ValuesKeepTheirTypesOnTheirWayThrough)
{
    const QByteArray picture("\x00\x01\xff jpeg", 8);
    DbQuery query(session());
    // The name holds characters of two and three bytes in UTF-8, which shows up any wrong text
    // encoding. The quantity is passed as a 64-bit number but still fits the 32-bit INTEGER of
    // PostgreSQL.
    query.run("INSERT INTO ITEMS (NAME, QTY, PRICE, PICTURE) VALUES (:NAME, :QTY, :PRICE, :PICTURE)",
              {{":NAME", QString::fromUtf8("Wei\xc3\x9f\xe2\x82\xac")}, {":QTY", qint64(2000000001)},
               {":PRICE", QVariant::fromValue(Money::fromText("12.35"))}, {":PICTURE", picture}});
    query.run("SELECT NAME, QTY, PRICE, PICTURE, SOLD, STAMP FROM ITEMS WHERE QTY = :QTY",
              {{":QTY", qint64(2000000001)}});
    ASSERT_EQ(query.recordCount(), 1);
    EXPECT_EQ(query.value("NAME"), QVariant(QString::fromUtf8("Wei\xc3\x9f\xe2\x82\xac")));
    EXPECT_EQ(query.value("QTY").toLongLong(), qint64(2000000001));
    EXPECT_EQ(query.money("PRICE"), Money::fromText("12.35"));
    EXPECT_EQ(query.value("PICTURE").metaType(), QMetaType::fromType<QByteArray>());
    EXPECT_EQ(query.value("PICTURE").toByteArray(), picture);
    EXPECT_TRUE(query.isNull("SOLD"));
    EXPECT_TRUE(query.value("SOLD").isNull());
    EXPECT_EQ(query.text("STAMP"), "");
    // A number without a value is NULL, as is a column given no value at all.
    DbQuery nulls(session());
    // Two ways to give no value: QTY is bound to a number type without a value, and PRICE occurs
    // in the text but is missing from the parameters.
    nulls.run("INSERT INTO ITEMS (NAME, QTY, PRICE) VALUES ('nulls', :QTY, :PRICE)",
              {{":QTY", QVariant(QMetaType::fromType<qlonglong>())}});
    nulls.run("SELECT QTY, PRICE FROM ITEMS WHERE NAME = 'nulls'");
    EXPECT_TRUE(nulls.isNull("QTY"));
    EXPECT_TRUE(nulls.isNull("PRICE"));
    // The exact C++ types below are promised for SQLite only. They are checked on the earlier
    // result, which is still there because the nulls were read through another query object.
    if (isPostgres())
        return;
    EXPECT_EQ(query.value("NAME").metaType(), QMetaType::fromType<QString>());
    EXPECT_EQ(query.value("QTY").metaType(), QMetaType::fromType<qlonglong>());
    EXPECT_EQ(query.value("PRICE").metaType(), QMetaType::fromType<double>());
    EXPECT_EQ(query.value("PRICE").toDouble(), 12.35);
    EXPECT_EQ(query.value("SOLD").metaType(), QMetaType::fromType<QString>());
    // No table is involved, so the types have to come from the values themselves and not from
    // declared columns.
    query.run("SELECT 5.0 AS WHOLE, 0.1 + 0.2 AS SUM, -3 AS MINUS, X'00FF' AS BYTES, NULL AS EMPTY_VALUE");
    const auto typed = [&](const QString &name) {
        return QString(query.value(name).metaType().name()) + '=' + query.value(name).toString();
    };
    // The text is "5", yet the type stays double: a REAL that happens to be whole must not turn
    // into an integer.
    EXPECT_EQ(typed("WHOLE"), "double=5");
    // In doubles this sum is slightly more than 0.3. A value passed on as shortened text would
    // come back as 0.3 and fail here.
    EXPECT_EQ(query.value("SUM").toDouble(), 0.1 + 0.2);
    EXPECT_EQ(typed("MINUS"), "qlonglong=-3");
    EXPECT_EQ(query.value("BYTES").metaType(), QMetaType::fromType<QByteArray>());
    EXPECT_EQ(query.value("BYTES").toByteArray(), QByteArray("\x00\xff", 2));
    EXPECT_EQ(query.value("EMPTY_VALUE").metaType(), QMetaType::fromType<QString>());
    EXPECT_TRUE(query.value("EMPTY_VALUE").isNull());
}

TEST_P(DbQueryTest, ANamedParameterUsedTwiceTakesOneValue)
{
    insertItem("a");
    insertItem("b");
    DbQuery query(session());
    // With "a" the first use finds a and the second finds b. Were the second use left without a
    // value, its comparison would be NULL and b would be missing.
    query.run("SELECT NAME FROM ITEMS WHERE NAME = :NAME OR (NAME > :NAME AND NAME <> 'z') ORDER BY NAME",
              {{":NAME", "a"}});
    EXPECT_EQ(names(query), (QStringList{"a", "b"}));
    query.run("SELECT NAME FROM ITEMS WHERE NAME = :NAME OR (NAME > :NAME AND NAME <> 'z') ORDER BY NAME",
              {{":NAME", "b"}});
    EXPECT_EQ(names(query), (QStringList{"b"}));
}

TEST_P(DbQueryTest, ErrorsKeepTheDatabasesTexts)
{
    DbQuery query(session());
    const QString insert = "INSERT INTO STOCK (PLU, BRANCH_ID, QTY) VALUES (:PLU, :BRANCH, :QTY)";
    query.run(insert, {{":PLU", "100"}, {":BRANCH", 1}, {":QTY", 5}});
    // Runs a statement that must fail and returns its error for inspection. If it succeeds, the
    // test is marked as failed and an empty error is returned, so the remaining checks still run.
    const auto errorOf = [&](const QString &sql, const DbParams &params) {
        try {
            query.run(sql, params);
        } catch (const DbError &error) {
            return error;
        }
        ADD_FAILURE() << "no error: " << sql.toStdString();
        return DbError(DbError::Kind::Other, QString());
    };
    const DbError duplicate = errorOf(insert, {{":PLU", "100"}, {":BRANCH", 1}, {":QTY", 6}});
    EXPECT_EQ(duplicate.kind(), DbError::Kind::UniqueViolation);
    // PLU is not given at all. If the value "100" from the run before were still bound, this would
    // be a second unique violation instead of a missing value.
    const DbError missing = errorOf(insert, {{":BRANCH", 1}, {":QTY", 6}});
    EXPECT_EQ(missing.kind(), DbError::Kind::Other);  // a fault in the row, not a lost connection
    const DbError syntax = errorOf("SELEKT NAME FROM ITEMS WHERE ID = :ID", {{":ID", 1}});
    EXPECT_EQ(syntax.kind(), DbError::Kind::Other);
    EXPECT_FALSE(query.isActive());
    // A second statement is refused on SQLite, never left unrun (Qt's PostgreSQL driver sends
    // it along with its PREPARE); a comment after the one is no statement.
    if (!isPostgres())
        errorOf("SELECT PLU FROM STOCK WHERE PLU = :PLU; DELETE FROM STOCK", {{":PLU", "100"}});
    // The text after the statement is only a comment, so the check for a second statement must let
    // it pass.
    query.run("SELECT PLU FROM STOCK WHERE PLU = :PLU -- the one line\n", {{":PLU", "100"}});
    EXPECT_EQ(query.recordCount(), 1);
    if (isPostgres()) {
        // These are PostgreSQL's SQLSTATE codes, which stay the same whatever language the server
        // writes its messages in. That is why no message text is compared here.
        EXPECT_EQ(duplicate.nativeCode(), "23505");
        EXPECT_EQ(missing.nativeCode(), "23502");
        EXPECT_EQ(syntax.nativeCode(), "42601");
        return;
    }
    EXPECT_EQ(duplicate.message(), "UNIQUE constraint failed: STOCK.PLU, STOCK.BRANCH_ID");
    // SQLite's extended codes keep the basic code in the low byte: 1555 is 6 * 256 + 19 and 1299,
    // further down, is 5 * 256 + 19. Both are constraint failures with the basic code 19, so only
    // the extended code separates a duplicate key from a missing value.
    EXPECT_EQ(duplicate.nativeCode(), "1555");
    EXPECT_EQ(missing.message(), "NOT NULL constraint failed: STOCK.PLU");
    EXPECT_EQ(missing.nativeCode(), "1299");
    EXPECT_EQ(syntax.message(), "near \"SELEKT\": syntax error");
    EXPECT_EQ(syntax.nativeCode(), "1");
}

TEST_P(DbQueryTest, AStatementWaitingTooLongForALockIsBusy)
{
    DbQuery(session()).run("INSERT INTO STOCK (PLU, BRANCH_ID, QTY) VALUES ('100', 1, 5)");
    auto other = openSession();
    // Only the waiting session gets the short limit of 50 milliseconds, so that the test does not
    // sit through a normal wait.
    other->execute(isPostgres() ? "SET lock_timeout = 50" : "PRAGMA busy_timeout = 50");
    DbTransaction holding(session());
    // The update stays uncommitted, which keeps the lock until holding.commit() below.
    DbQuery(session()).run("UPDATE STOCK SET QTY = :QTY WHERE PLU = '100'", {{":QTY", 6}});
    DbQuery theirs(*other);
    try {
        theirs.run("UPDATE STOCK SET QTY = :QTY WHERE PLU = '100'", {{":QTY", 7}});
        FAIL() << "no error";
    } catch (const DbError &error) {
        EXPECT_EQ(error.kind(), DbError::Kind::Busy);
        if (!isPostgres()) {
            EXPECT_EQ(error.message(), "database is locked");
        }
    }
    holding.commit();
    // The kept statement runs once the lock is free.
    theirs.run("UPDATE STOCK SET QTY = :QTY WHERE PLU = '100'", {{":QTY", 7}});
    EXPECT_EQ(theirs.rowsAffected(), 1);
    theirs.run("SELECT QTY FROM STOCK");
    // The holder's 6 was committed first and then overwritten by the second attempt of the waiting
    // session.
    EXPECT_EQ(theirs.integer("QTY"), 7);
}

// Another program makes the table anew: the kept statement of this session reads the new
// table's columns, in their new order.
TEST_P(DbQueryTest, AKeptStatementFollowsATableMadeAnewByAnotherSession)
{
    const QString everyColumn = "SELECT * FROM STOCK WHERE BRANCH_ID = :BRANCH";
    DbQuery query(session());
    query.run("INSERT INTO STOCK (PLU, BRANCH_ID, QTY) VALUES ('100', 1, 5)");
    query.run(everyColumn, {{":BRANCH", 1}});
    EXPECT_EQ(query.fieldNames(), (QStringList{"PLU", "BRANCH_ID", "QTY"}));

    const auto other = openSession();
    other->execute("DROP TABLE STOCK");
    // The names are the same but their order is reversed, and the number of columns is unchanged.
    // A check that only counted columns would miss this, and the 9 would be read as the PLU.
    other->execute("CREATE TABLE STOCK (QTY INTEGER, BRANCH_ID INTEGER NOT NULL, PLU VARCHAR(10) NOT NULL)");
    DbQuery(*other).run("INSERT INTO STOCK (QTY, BRANCH_ID, PLU) VALUES (9, 1, '300')");
    query.run(everyColumn, {{":BRANCH", 1}});
    EXPECT_EQ(query.fieldNames(), (QStringList{"QTY", "BRANCH_ID", "PLU"}));
    ASSERT_EQ(query.recordCount(), 1);
    EXPECT_EQ(query.text("PLU"), "300");
    EXPECT_EQ(query.integer("QTY"), 9);

    // A table gone: an error, and the statement works again once the table is back.
    other->execute("DROP TABLE STOCK");
    // The kept statement now names a table that does not exist. The failure must not stick to it,
    // since the same text is run again after the table has been created.
    EXPECT_THROW(query.run(everyColumn, {{":BRANCH", 1}}), DbError);
    other->execute("CREATE TABLE STOCK (PLU VARCHAR(10) NOT NULL, BRANCH_ID INTEGER NOT NULL)");
    query.run(everyColumn, {{":BRANCH", 1}});
    EXPECT_EQ(query.fieldNames(), (QStringList{"PLU", "BRANCH_ID"}));
    // The new table has no rows, so the column names just checked come from the statement and not
    // from a row.
    EXPECT_TRUE(query.isEmpty());
}

// A parameterised test suite does nothing until it is instantiated. The tests tell the databases
// apart by asking the session or the fixture.
INSTANTIATE_DATABASE_TEST(DbQueryTest);

} // namespace
