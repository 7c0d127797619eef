/*
 * Checks table files by writing them from the session's database, loading them into fresh
 * databases and comparing what comes out. Rows are compared either as portable values, which works
 * across engines, or as SQLite stores them, where definitions and storage classes count too. The
 * base fixture creates the schema and fills ITEMS and STAFF; one derived fixture adds awkward
 * values and runs the copy modes against each other, another spoils files that a load must then
 * refuse. After failures, the tests look at the transaction state, the old rows and the files in
 * the folder.
 */
#include "platform/db/dbcatalog.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbtable.h"
#include "platform/db/dbvalue.h"
#include "platform/db/schemaloader.h"
#include "platform/db/tablefiles.h"
#include "platform/db/testing/databasetest.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

// Between them the tables cover an automatically numbered key with a BLOB (ITEMS), a NOT NULL
// column that a load can violate (STAFF), a text key with a secondary index (MIXED) and a table
// that stays empty (UNUSED_CODES).
const char *const filesSchema = R"(
CREATE TABLE ITEMS (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  NAME VARCHAR(30),
  PRICE NUMERIC(19,4),
  RATE DOUBLE PRECISION,
  SOLD DATE,
  SOLD_AT TIME,
  STAMP TIMESTAMP,
  ACTIVE BOOLEAN,
  QTY INTEGER,
  NOTE TEXT,
  PICTURE BLOB
);
CREATE TABLE STAFF (
  ID INTEGER NOT NULL PRIMARY KEY,
  USERNAME VARCHAR(30) NOT NULL
);
CREATE TABLE MIXED (
  CODE VARCHAR(40) NOT NULL PRIMARY KEY,
  NAME VARCHAR(60),
  PRICE NUMERIC(19,4),
  RATE DOUBLE PRECISION,
  SOLD DATE,
  SOLD_AT TIME,
  STAMP TIMESTAMP,
  ACTIVE BOOLEAN,
  QTY INTEGER,
  NOTE TEXT
);
CREATE INDEX MIXED_NAME ON MIXED (NAME);
CREATE TABLE UNUSED_CODES (
  ID INTEGER NOT NULL PRIMARY KEY,
  NAME VARCHAR(10)
);
)";

// A SQLite file's (or the session's) table as stored: its definition, then every value with its
// storage class, row by row in key order.
QStringList storedContent(const QSqlDatabase &db, const QString &table)
{
    QStringList content;
    QSqlQuery query(db);
    // tbl_name finds the table's indexes and triggers as well as the table itself. Indexes SQLite
    // makes on its own, such as the one behind MIXED's text key, have a NULL sql and are left out.
    // NOCASE lets the caller's spelling of the name differ from the stored one.
    query.prepare("SELECT type || ' ' || name || ' ' || sql FROM sqlite_master WHERE tbl_name = ? COLLATE NOCASE "
                  "AND sql IS NOT NULL ORDER BY type, name");
    query.addBindValue(table);
    query.exec();
    while (query.next())
        content.append(query.value(0).toString());
    QStringList columns;
    // cid is the column's position, so two tables with the same columns in another order give
    // different content.
    query.prepare("SELECT name FROM pragma_table_info(?) ORDER BY cid");
    query.addBindValue(table);
    query.exec();
    // typeof keeps apart values that would print alike: the number 7 gives "integer:7" and the
    // text gives "text:'7'". quote turns NULL into the word NULL, so one empty column does not
    // make the whole joined row NULL.
    while (query.next())
        columns.append(QString("typeof(\"%1\") || ':' || quote(\"%1\")").arg(query.value(0).toString()));
    // An unknown table gives no columns. Without this check two failed reads would compare as
    // equal empty lists.
    EXPECT_FALSE(columns.isEmpty()) << table.toStdString();
    // The row is a single joined text and is sorted as text, so "integer:10" comes before
    // "integer:9". That is enough for comparing, because both sides are sorted the same way.
    query.exec(QString("SELECT %1 FROM \"%2\" ORDER BY 1").arg(columns.join(" || ' | ' || "), table));
    while (query.next())
        content.append(query.value(0).toString());
    return content;
}

QStringList fileContent(const QString &path, const QString &table)
{
    // Qt keeps connections in one process-wide list by name, so each call takes a new name and
    // cannot replace a connection still in use.
    static int counter = 0;
    const QString name = QString("ContentOf-%1").arg(++counter);
    QStringList content;
    {
        // The handle lives in its own block because removeDatabase must not run while a
        // QSqlDatabase object still refers to the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open()) << path.toStdString();
        content = storedContent(db, table);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return content;
}

// Empty when both contents are the same, else the first line where they part.
std::string firstDifference(const QStringList &content, const QStringList &expected)
{
    // Runs to the longer list's end. With 3 lines against 4 equal ones, index 3 reads "(none)" on
    // the short side and is reported, so a missing or surplus row counts as a difference.
    for (qsizetype i = 0; i < std::max(content.size(), expected.size()); ++i)
        if (content.value(i, "(none)") != expected.value(i, "(none)"))
            return QString("line %1: %2\n expected: %3").arg(i).arg(content.value(i, "(none)"), expected.value(i, "(none)")).toStdString();
    return {};
}

// runOnSqliteFile hands back an error text, empty on success. The ASSERT only leaves this helper:
// the calling test goes on, but is marked as failed.
void changeTableFile(const QString &path, const QStringList &statements)
{
    const QString failure = runOnSqliteFile(path, statements);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
}

// Every row of a table, each value in its portable type.
QList<QVariantList> rowsOf(DbSession &session, const QString &tableName)
{
    // Row order and column order both count when two results are compared, since they are kept as
    // lists.
    QList<QVariantList> rows;
    DbTable table(session);
    table.open(tableName);
    for (; !table.eof(); table.next()) {
        QVariantList row;
        for (const QString &name : table.fieldNames())
            row.append(table.value(name));
        rows.append(row);
    }
    return rows;
}

// The source side of the tests: session() is the database under test, with the schema created and
// two tables filled before each test. Targets are made on demand by makeTarget.
class TableFilesTest : public DatabaseTest
{
protected:
    // A fatal assertion in the base SetUp only returns from that function, so the failure is asked
    // for here before the session is used.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        SchemaLoader::fromText(filesSchema).createTables(session());
        fillSource();
    }

    // Leaves ITEMS with IDs 1 and 3 and STAFF with IDs 4 and 9. Several tests rely on these
    // numbers.
    void fillSource()
    {
        struct Item
        {
            const char *name;
            qint64 priceUnits;
            QDate sold;
            QTime soldAt;
            QDateTime stamp;
            bool active;
        };
        // The rows cover a leap day, a negative price, midnight, and a last row with an empty name
        // and invalid dates and times.
        const QList<Item> items = {
            {"Shirt", 123456789999, QDate(2024, 2, 29), QTime(13, 4, 5), QDateTime(QDate(2024, 2, 29), QTime(13, 4, 5)), true},
            {"Refund", -1, QDate(1999, 12, 31), QTime(0, 0, 0), QDateTime(QDate(2000, 1, 1), QTime(0, 0, 1)), false},
            {"", 0, QDate(), QTime(), QDateTime(), false},
        };
        DbTable table(session());
        table.open("ITEMS");
        for (const Item &item : items) {
            table.append();
            table.setValue("NAME", item.name);
            table.setValue("PRICE", Money::fromUnits(item.priceUnits));
            table.setValue("RATE", 17.5);
            table.setValue("SOLD", item.sold);
            table.setValue("SOLD_AT", item.soldAt);
            table.setValue("STAMP", item.stamp);
            table.setValue("ACTIVE", item.active);
            table.setValue("QTY", -3);
            table.setValue("NOTE", "line one\nline two");
            // The length is given because the first byte is zero; read as a C string, the picture
            // would be empty.
            table.setValue("PICTURE", QByteArray("\x00\xff\x10", 3));
            table.post();
        }
        // A gap in the numbers, so the target must continue after the highest.
        table.findKey({2});
        // Removes "Refund". The remaining rows have IDs 1 and 3, so the row with ID 3 is the
        // second one in the file.
        table.deleteRow();

        DbQuery staff(session(), "INSERT INTO STAFF (ID, USERNAME) VALUES (:ID, :NAME)");
        for (int id : {4, 9}) {
            staff.bindValue(":ID", id);
            staff.bindValue(":NAME", QString("USER%1").arg(id));
            staff.exec();
        }
    }

    // A database of the given kind with the test tables and rows that must be replaced.
    std::unique_ptr<TestDatabase> makeTarget(DbBackend backend, DbSession &target)
    {
        // Ownership of the database passes to the caller, who keeps it while the session is in
        // use.
        auto database = std::make_unique<TestDatabase>(backend);
        target.connect(database->settings());
        SchemaLoader::fromText(filesSchema).createTables(target);
        // The basic source has neither an item 77 nor a staff member 1, so an old row that
        // survives a load shows up as an extra one.
        target.execute("INSERT INTO ITEMS (ID, NAME) VALUES (77, 'OLD')");
        // A row inserted with its ID given does not move a PostgreSQL sequence, so the counter is
        // set to match the 77 just inserted.
        DbCatalog::resetAutoIncrement(target, "ITEMS");
        target.execute("INSERT INTO STAFF (ID, USERNAME) VALUES (1, 'OLD')");
        return database;
    }

    // The directory is deleted with the fixture, so each test starts with an empty one.
    QTemporaryDir folder;
};

// Loads the files into an engine of the same kind and, from PostgreSQL, also into SQLite, then
// checks rows, exact money and the numbering of new rows.
TEST_P(TableFilesTest, RoundTripsEveryValueIntoTheOtherDatabases)
{
    TableFiles::writeTableFile(session(), "ITEMS", folder.path());
    // The name is given in lower case on purpose: the file must still be called STAFF.tbl.
    TableFiles::writeTableFile(session(), "staff", folder.path());
    EXPECT_TRUE(QFile::exists(folder.filePath("ITEMS.tbl")));
    EXPECT_TRUE(QFile::exists(folder.filePath("STAFF.tbl")));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);  // no temporary file left

    // A SQLite source is loaded into SQLite only, a PostgreSQL source into both engines.
    std::vector<DbBackend> targets{DbBackend::SQLite};
    if (isPostgres())
        targets.push_back(DbBackend::PostgreSQL);
    for (DbBackend backend : targets) {
        SCOPED_TRACE(TestDatabase::backendName(backend).toStdString());
        DbSession target;
        auto database = makeTarget(backend, target);
        TableFiles::replaceTables(target, {"ITEMS", "STAFF"}, folder.path());
        // Portable values are compared here, as the two engines do not store dates, flags and
        // money alike.
        EXPECT_EQ(rowsOf(target, "ITEMS"), rowsOf(session(), "ITEMS"));
        EXPECT_EQ(rowsOf(target, "STAFF"), rowsOf(session(), "STAFF"));

        DbQuery money(target, "SELECT PRICE FROM ITEMS WHERE ID = 1");
        money.open();
        EXPECT_EQ(money.money("PRICE"), Money::fromUnits(123456789999));

        // New rows continue after the highest number that came with the file.
        DbTable items(target);
        items.open("ITEMS");
        items.append();
        items.setValue("NAME", "NEW");
        items.post();
        // The file's highest ID is 3, but the target had already reached 77. The next number must
        // be 78, not 4, so a load may not turn the counter back.
        EXPECT_EQ(items.lastInsertId().toLongLong(), 78);
    }
}

// Runs the same export or load once as Direct and once as ValueByValue and demands identical
// stored results, with the value-by-value result as the yardstick for the faster way.
class TableFilesBothWays : public TableFilesTest
{
protected:
    // Values that travel badly: quotes, escapes and COPY's own marks, unicode, empty texts,
    // NULLs, money at its limits, doubles with long expansions, dates at the edges.
    void fillMixed()
    {
        // Everything but the key is a QVariant, so that an empty one can stand for NULL in any of
        // these columns.
        struct Row
        {
            QString code;
            QVariant name;
            QVariant price;
            QVariant rate;
            QVariant sold;
            QVariant soldAt;
            QVariant stamp;
            QVariant active;
            QVariant qty;
            QVariant note;
        };
        // The NOTE of row B is a backslash and an N, which COPY's text format uses for NULL, so it
        // has to be escaped to arrive as text. Row D has an empty NAME and row E a NULL one. Row
        // F's NAME looks like a number but must stay text, and B's QTY is the largest 32-bit
        // integer.
        const QList<Row> rows = {
            {"A", "it's", QVariant::fromValue(Money::fromUnits(125000)), 0.1, QDate(2024, 2, 29), QTime(23, 59, 59),
             QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), true, 0, "say \"hi\""},
            {"B", "back\\slash\ttab\nline\rend", QVariant::fromValue(Money::fromUnits(-1)), 1e-7,
             QDate(1, 1, 1), QTime(0, 0, 0), QDateTime(QDate(2030, 1, 1), QTime(0, 0, 0)), false,
             2147483647, "\\N"},
            {"C", QString::fromUtf8("caf\u00e9 \u6f22\u5b57 \U0001F600"), QVariant::fromValue(Money::fromUnits(1)),
             -3.25, QDate(9999, 12, 31), QTime(12, 0, 1), QVariant(), QVariant(), -7, QString("")},
            {"D", QString(""), QVariant::fromValue(Money::fromUnits(1234567891234)), 1e15, QVariant(), QVariant(),
             QVariant(), true, QVariant(), QVariant()},
            {"E", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
             "  spaced  "},
            {"F", "123", QVariant::fromValue(Money::fromUnits(999999999999)), 2.0 / 3.0, QDate(2024, 1, 5),
             QTime(1, 2, 3), QDateTime(QDate(2024, 1, 5), QTime(1, 2, 3)), false, -1, "\t"},
            {"G'\"\\", "x", QVariant::fromValue(Money::fromUnits(0)), 0.0, QDate(2000, 2, 29), QTime(10, 0, 0),
             QDateTime(QDate(2000, 2, 29), QTime(10, 0, 0)), true, 42, "tab\there"},
        };
        DbQuery insert(session(), "INSERT INTO MIXED (CODE, NAME, PRICE, RATE, SOLD, SOLD_AT, STAMP, ACTIVE, QTY, "
                                  "NOTE) VALUES (:CODE, :NAME, :PRICE, :RATE, :SOLD, :SOLD_AT, :STAMP, :ACTIVE, "
                                  ":QTY, :NOTE)");
        for (const Row &row : rows) {
            // An empty QVariant carries no type of its own, so the binds that may be NULL name the
            // column's type.
            insert.bindValue(":CODE", row.code);
            insert.bindValue(":NAME", row.name, DbColumnType::Text);
            insert.bindValue(":PRICE", row.price, DbColumnType::Numeric);
            insert.bindValue(":RATE", row.rate, DbColumnType::Double);
            insert.bindValue(":SOLD", row.sold, DbColumnType::Date);
            insert.bindValue(":SOLD_AT", row.soldAt, DbColumnType::Time);
            insert.bindValue(":STAMP", row.stamp, DbColumnType::Timestamp);
            insert.bindValue(":ACTIVE", row.active, DbColumnType::Boolean);
            insert.bindValue(":QTY", row.qty, DbColumnType::Integer);
            insert.bindValue(":NOTE", row.note, DbColumnType::Text);
            insert.exec();
        }
    }

    // Exports and loads go through the tables in this order; UNUSED_CODES is there for the case
    // without rows.
    const QStringList tables{"MIXED", "ITEMS", "STAFF", "UNUSED_CODES"};

    // Writes every table both ways and expects the same files; returns the two folders.
    std::pair<QString, QString> writeBothWays(const QString &name)
    {
        // Only the paths are built here; nothing in the test creates the folders, so
        // writeTableFile has to. The name keeps the folders of different calls apart.
        const QString direct = folder.filePath(name + "-direct");
        const QString byValue = folder.filePath(name + "-by-value");
        for (const QString &table : tables) {
            TableFiles::writeTableFile(session(), table, direct, TableFiles::Copy::Direct);
            TableFiles::writeTableFile(session(), table, byValue, TableFiles::Copy::ValueByValue);
            SCOPED_TRACE(table.toStdString());
            // The comparison includes the CREATE statement and the storage classes, so a price
            // written as text in one file and as a number in the other fails.
            const QStringList content = fileContent(TableFiles::fileName(direct, table), table);
            EXPECT_EQ(content, fileContent(TableFiles::fileName(byValue, table), table));
            // Even an empty table gives its definition line, so this catches two files that are
            // equal only because nothing was read.
            EXPECT_GT(content.size(), 0);
        }
        return {direct, byValue};
    }

    // Loads the files into two tills both ways and expects the same stored tables.
    void applyBothWays(const QString &files)
    {
        // Two separate targets with the same old rows, so the copy mode is the only difference
        // between the loads.
        DbSession direct, byValue;
        auto directDatabase = makeTarget(DbBackend::SQLite, direct);
        auto byValueDatabase = makeTarget(DbBackend::SQLite, byValue);
        TableFiles::replaceTables(direct, tables, files, {}, TableFiles::Copy::Direct);
        TableFiles::replaceTables(byValue, tables, files, {}, TableFiles::Copy::ValueByValue);
        for (const QString &table : tables) {
            SCOPED_TRACE(table.toStdString());
            // Equal stored content ties the two targets together; the next check ties one of them
            // to the source, and so both.
            EXPECT_EQ(storedContent(direct.database(), table), storedContent(byValue.database(), table));
            EXPECT_EQ(rowsOf(direct, table), rowsOf(session(), table));
        }
    }
};

// Uses values that suit their columns, so both ways must agree without any odd storage forms.
TEST_P(TableFilesBothWays, DirectCopiesEqualTheValueByValueOnes)
{
    fillMixed();
    const auto files = writeBothWays("mixed");
    // One line is right here: the table has no rows, and its INTEGER PRIMARY KEY needs no separate
    // index.
    EXPECT_EQ(fileContent(TableFiles::fileName(files.first, "UNUSED_CODES"), "UNUSED_CODES").size(), 1);  // the table only
    applyBothWays(files.first);
}

// SQLite accepts a text such as '2024-2-3' in a DATE column. The fast copy may not pass such a
// value on as it is, but must write what the conversion through the portable type gives.
TEST_P(TableFilesBothWays, ValuesStoredInOtherFormsAreConvertedAsBefore)
{
    fillMixed();
    if (isPostgres())
        GTEST_SKIP() << "only SQLite keeps a value in another form than its column's";
    // What older writers or hand edits can leave: text in number, date and flag columns.
    for (const char *change : {"UPDATE MIXED SET SOLD = '2024-2-3' WHERE CODE = 'A'",
                               "UPDATE MIXED SET PRICE = ' 12.5' WHERE CODE = 'B'",
                               "UPDATE MIXED SET ACTIVE = 'true' WHERE CODE = 'C'",
                               "UPDATE MIXED SET STAMP = '2024-01-05T01:02:03' WHERE CODE = 'F'",
                               "UPDATE MIXED SET NAME = 12 WHERE CODE = 'G''\"\\'"})
        session().execute(change);
    const auto files = writeBothWays("other-forms");
    applyBothWays(files.first);

    // The same forms inside a table file reach the till as the value-by-value load makes them.
    const QString mixedFile = TableFiles::fileName(files.first, "MIXED");
    // This changes the file and not the source, so from here on the two loads can only be compared
    // with each other, no longer with the session's rows.
    changeTableFile(mixedFile, {"UPDATE MIXED SET PRICE = ' 7', ACTIVE = 'y' WHERE CODE = 'A'"});
    DbSession direct, byValue;
    auto directDatabase = makeTarget(DbBackend::SQLite, direct);
    auto byValueDatabase = makeTarget(DbBackend::SQLite, byValue);
    TableFiles::replaceTables(direct, {"MIXED"}, files.first, {}, TableFiles::Copy::Direct);
    TableFiles::replaceTables(byValue, {"MIXED"}, files.first, {}, TableFiles::Copy::ValueByValue);
    EXPECT_EQ(storedContent(direct.database(), "MIXED"), storedContent(byValue.database(), "MIXED"));
    // Both loads could agree and still be wrong. This makes sure the price ' 7' arrived as a
    // number.
    EXPECT_TRUE(storedContent(direct.database(), "MIXED").join('\n').contains("integer:7"));
}

// The export of several tables from one snapshot copies whole records and puts the values its
// files keep in another form right afterwards: the files must hold exactly what the
// stored-values and the value-by-value ways write, value for value and type for type.
TEST_P(TableFilesBothWays, WholeRecordCopiesEqualTheStoredValueAndValueByValueOnes)
{
    fillMixed();
    // Many prices, as the programs store them and as SQL arithmetic leaves them.
    DbQuery insert(session(), "INSERT INTO ITEMS (NAME, PRICE, RATE, SOLD, ACTIVE, QTY) "
                              "VALUES (:NAME, :PRICE, :RATE, :SOLD, :ACTIVE, :QTY)");
    // A fixed start value gives the same prices in every run. The multiplication wraps around at
    // 64 bits, which is well defined for an unsigned type.
    quint64 seed = 20261217;
    for (int i = 0; i < 2000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift leaves 44 bits, so the cast cannot turn negative. The result lies between
        // -20000000000 and 979999999999 units, about one price in fifty being negative.
        const qint64 units = qint64(seed >> 20) % 1000000000000LL - 20000000000LL;
        insert.bindValue(":NAME", QString("ITEM %1").arg(i));
        insert.bindValue(":PRICE", QVariant::fromValue(Money::fromUnits(units)), DbColumnType::Numeric);
        // Dividing by seven mostly gives doubles that need all their digits, so a copy through
        // shortened text would show.
        insert.bindValue(":RATE", double(units) / 7.0, DbColumnType::Double);
        insert.bindValue(":SOLD", QDate(2020, 1, 1).addDays(i), DbColumnType::Date);
        insert.bindValue(":ACTIVE", i % 3 == 0, DbColumnType::Boolean);
        // Every fifth QTY is NULL; the others run from -1499 to 499.
        insert.bindValue(":QTY", i % 5 == 0 ? QVariant() : QVariant(i - 1500), DbColumnType::Integer);
        insert.exec();
    }
    // On SQLite the new items have IDs 4 to 2003, so the IDs named below all exist. The changes
    // run in order and some meet in one row: 35 is divisible by 7, so its price is first reduced
    // and then overwritten, and 33 gets both an empty name and an empty picture.
    if (!isPostgres()) {
        // Forms older writers, hand edits and arithmetic leave behind, among rows that are fine.
        for (const char *change : {"UPDATE ITEMS SET PRICE = PRICE - 1.1 WHERE ID % 7 = 0",
                                   "UPDATE ITEMS SET PRICE = 12.34567 WHERE ID = 20",
                                   "UPDATE ITEMS SET NAME = '' WHERE ID % 11 = 0",
                                   "UPDATE ITEMS SET SOLD = '2024-2-3' WHERE ID = 30",
                                   "UPDATE ITEMS SET QTY = 'many' WHERE ID = 31",
                                   "UPDATE ITEMS SET ACTIVE = 'yes' WHERE ID = 32",
                                   "UPDATE ITEMS SET PICTURE = x'' WHERE ID = 33",
                                   "UPDATE ITEMS SET NOTE = x'41' WHERE ID = 34",
                                   "UPDATE ITEMS SET PRICE = 123456789012 WHERE ID = 35",
                                   "UPDATE MIXED SET PRICE = PRICE / 3 WHERE CODE = 'F'",
                                   "UPDATE MIXED SET STAMP = '2024-01-05T01:02:03' WHERE CODE = 'A'"})
            session().execute(change);
    }

    const QString whole = folder.filePath("whole");
    {
        // The session must be outside a transaction here, or a SQLite export could not attach its
        // files and would not report WholeRecords.
        TableFileExport files(session(), tables, whole);
        // PostgreSQL's rows always travel as values (COPY, or value by value for pictures).
        for (const QString &table : tables)
            EXPECT_EQ(files.write(table) == TableFileExport::Way::WholeRecords, !isPostgres()) << table.toStdString();
        EXPECT_TRUE(files.finish().empty());
    }
    // The export began the read transaction itself, so finish() must have ended it.
    EXPECT_FALSE(session().inTransaction());
    EXPECT_EQ(QDir(whole).entryList(QDir::Files).size(), tables.size());  // no temporary file left
    const QString stored = folder.filePath("stored");
    const QString byValue = folder.filePath("by-value");
    for (const QString &table : tables) {
        SCOPED_TRACE(table.toStdString());
        // The source has not changed since the snapshot, so files written now must match the
        // exported ones.
        TableFiles::writeTableFile(session(), table, stored, TableFiles::Copy::StoredValues);
        TableFiles::writeTableFile(session(), table, byValue, TableFiles::Copy::ValueByValue);
        const QStringList content = fileContent(TableFiles::fileName(whole, table), table);
        // Reports just the first line that differs, since ITEMS alone has more than 2000.
        EXPECT_EQ(firstDifference(content, fileContent(TableFiles::fileName(stored, table), table)), "");
        EXPECT_EQ(firstDifference(content, fileContent(TableFiles::fileName(byValue, table), table)), "");
    }
    // Two filled rows, 2000 added ones and the definition make 2003 lines. A loss of rows common
    // to all three ways would be noticed here.
    EXPECT_GT(fileContent(TableFiles::fileName(whole, "ITEMS"), "ITEMS").size(), 2000);
    // The load refuses a file with text in QTY, as Fault::TextForInteger shows. Passing here means
    // that the export has converted the 'many' set above.
    applyBothWays(whole);
}

// Covers an export abandoned before finish() and one in which single tables fail. In both the
// session must end up without a transaction and without attached files.
TEST_P(TableFilesTest, AFailedExportLeavesTheFilesInPlaceAsTheyWereAndNoTemporaryFile)
{
    TableFiles::writeTableFile(session(), "ITEMS", folder.path());
    TableFiles::writeTableFile(session(), "STAFF", folder.path());
    const QStringList itemsBefore = fileContent(TableFiles::fileName(folder.path(), "ITEMS"), "ITEMS");
    const QStringList staffBefore = fileContent(TableFiles::fileName(folder.path(), "STAFF"), "STAFF");
    // The source is emptied so that a file wrongly put in place would differ from the one already
    // there.
    session().execute("DELETE FROM ITEMS");
    session().execute("DELETE FROM STAFF");
    const auto attachedDatabases = [this] {
        QSqlQuery list(session().database());
        list.exec("SELECT count(*) FROM pragma_database_list");
        return list.next() ? list.value(0).toInt() : -1;
    };
    const int databasesBefore = attachedDatabases();

    {
        // Left without finish(), as when the run fails: nothing is put in place.
        TableFileExport files(session(), {"ITEMS", "STAFF"}, folder.path());
        // The file exists only under its temporary name at this point; the destructor at the end
        // of the block has to remove it.
        files.write("ITEMS");
        files.write("STAFF");
    }
    EXPECT_FALSE(session().inTransaction());
    EXPECT_EQ(attachedDatabases(), databasesBefore);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"ITEMS.tbl", "STAFF.tbl"}));
    EXPECT_EQ(fileContent(TableFiles::fileName(folder.path(), "ITEMS"), "ITEMS"), itemsBefore);
    EXPECT_EQ(fileContent(TableFiles::fileName(folder.path(), "STAFF"), "STAFF"), staffBefore);

    // A table that cannot be read and a file that cannot be put in place fail on their own.
    ASSERT_TRUE(QFile::remove(TableFiles::fileName(folder.path(), "STAFF")));
    // A directory with something in it now has the file's name, so the rename cannot succeed
    // although the table itself was written.
    ASSERT_TRUE(QDir(folder.path()).mkpath("STAFF.tbl/taken"));
    {
        TableFileExport files(session(), {"ITEMS", "NO_SUCH_TABLE", "STAFF"}, folder.path());
        files.write("ITEMS");
        // The unknown name gets through the constructor and fails at its own write. The snapshot
        // has to survive that, as STAFF is written after it.
        EXPECT_THROW(files.write("NO_SUCH_TABLE"), DbError);
        files.write("STAFF");
        const std::vector<TableFileExport::Failure> failures = files.finish();
        // Only STAFF is listed: NO_SUCH_TABLE has already been reported by the exception. ASSERT
        // is needed because front() on an empty vector is undefined.
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures.front().table, "STAFF");
        EXPECT_EQ(failures.front().message, "Cannot write the table file " + TableFiles::fileName(folder.path(), "STAFF"));
    }
    EXPECT_FALSE(session().inTransaction());
    EXPECT_EQ(attachedDatabases(), databasesBefore);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"ITEMS.tbl", "STAFF.tbl"}));
    // The old file had rows. A single line shows that ITEMS was replaced in spite of the failures
    // of the other two.
    EXPECT_EQ(fileContent(TableFiles::fileName(folder.path(), "ITEMS"), "ITEMS").size(), 1);  // the table, no rows
}

// With a transaction already open, SQLite could not detach a written file before its end, so the
// export must choose another way than whole records.
TEST_P(TableFilesTest, InsideTheCallersTransactionEachFileHasItsOwnConnection)
{
    session().beginReadOnly();
    {
        TableFileExport files(session(), {"ITEMS"}, folder.path());
        // Either of the other two ways is accepted, since the choice between them depends on the
        // engine and the columns.
        EXPECT_NE(files.write("ITEMS"), TableFileExport::Way::WholeRecords);
        EXPECT_TRUE(files.finish().empty());
    }
    EXPECT_TRUE(session().inTransaction());  // the caller's to end
    session().rollback();
    DbSession target;
    auto database = makeTarget(DbBackend::SQLite, target);
    TableFiles::replaceTables(target, {"ITEMS"}, folder.path());
    EXPECT_EQ(rowsOf(target, "ITEMS"), rowsOf(session(), "ITEMS"));
}

// The follow-up fails after all rows are loaded, the latest point at which a load can break, so
// the rollback has to restore both the deleted rows and the index.
TEST_P(TableFilesBothWays, AFailedDirectLoadKeepsTheOldRowsAndIndexes)
{
    fillMixed();
    const auto files = writeBothWays("failed");
    DbSession till;
    auto database = makeTarget(DbBackend::SQLite, till);
    till.execute("INSERT INTO MIXED (CODE, NAME) VALUES ('OLD', 'OLD ROW')");
    const QStringList before = storedContent(till.database(), "MIXED");
    // Makes sure the index is part of the content compared later; otherwise its loss could go
    // unnoticed.
    ASSERT_TRUE(before.join('\n').contains("MIXED_NAME"));
    EXPECT_THROW(TableFiles::replaceTables(till, tables, files.first,
                                           [](DbSession &inside) { inside.execute("UPDATE NO_SUCH_TABLE SET X = 1"); }),
                 DbError);
    EXPECT_FALSE(till.inTransaction());
    EXPECT_EQ(storedContent(till.database(), "MIXED"), before);
    EXPECT_EQ(storedContent(till.database(), "STAFF").size(), 2);  // the table and its old row

    // The files stay free: the next load takes them.
    TableFiles::replaceTables(till, tables, files.first);
    EXPECT_EQ(rowsOf(till, "MIXED"), rowsOf(session(), "MIXED"));
}

// The second file must replace the first and not add to it: USER4 is deleted in between, so only
// ID 9 may arrive.
TEST_P(TableFilesTest, WritingAgainReplacesTheFile)
{
    TableFiles::writeTableFile(session(), "STAFF", folder.path());
    session().execute("DELETE FROM STAFF WHERE ID = 4");
    TableFiles::writeTableFile(session(), "STAFF", folder.path());

    DbSession target;
    auto database = makeTarget(DbBackend::SQLite, target);
    TableFiles::replaceTables(target, {"STAFF"}, folder.path());
    EXPECT_EQ(rowsOf(target, "STAFF"), rowsOf(session(), "STAFF"));
    EXPECT_EQ(rowsOf(target, "STAFF").size(), 1);
}

// The number of a value names its folder and appears in the failure trace, 5 for
// BreaksAConstraint. A new fault needs a case in prepareFiles and an entry in the list of
// AnyBadFileLeavesTheTargetAsItWas.
enum class Fault {
    Missing, Truncated, Garbage, Empty, OtherColumns, BreaksAConstraint, TextForMoney, TextForInteger,
    TextForDate, AView, ARecursiveView, ATrigger
};

// Produces one damaged set of files per fault. The three TextFor faults spoil the ITEMS file, the
// others that of STAFF.
class TableFilesFaults : public TableFilesTest
{
protected:
    // Good files of ITEMS and STAFF in a folder of their own, then STAFF's spoilt.
    QString prepareFiles(Fault fault)
    {
        const QString files = folder.filePath(QString::number(int(fault)));
        // OtherColumns and BreaksAConstraint change STAFF in the source itself, and one test runs
        // all faults on the same session, so the table is made anew each time.
        session().execute("DROP TABLE IF EXISTS STAFF");
        session().execute("CREATE TABLE STAFF (ID INTEGER NOT NULL PRIMARY KEY, USERNAME VARCHAR(30) NOT NULL)");
        session().execute("INSERT INTO STAFF (ID, USERNAME) VALUES (4, 'USER4')");
        TableFiles::writeTableFile(session(), "ITEMS", files);
        TableFiles::writeTableFile(session(), "STAFF", files);

        QFile file(TableFiles::fileName(files, "STAFF"));
        switch (fault) {
        case Fault::Missing:
            file.remove();
            break;
        case Fault::Truncated:
            file.resize(file.size() / 2);
            break;
        case Fault::Garbage:
            if (file.open(QIODevice::ReadWrite)) {
                // ReadWrite does not shorten the file: the first 200 bytes, with SQLite's 100-byte
                // header among them, are overwritten and the rest stays.
                file.write(QByteArray(200, '\x5a'));
                file.close();
            }
            break;
        case Fault::Empty:
            // SQLite opens a file of zero bytes as a valid empty database, so opening it is not
            // enough to notice this fault.
            file.resize(0);
            break;
        case Fault::OtherColumns:
            // The file matches its source, but the target's STAFF has two columns and not three.
            session().execute("ALTER TABLE STAFF ADD COLUMN EXTRA INTEGER");
            TableFiles::writeTableFile(session(), "STAFF", files);
            break;
        case Fault::BreaksAConstraint:
            // A sound file whose rows the target refuses: the load fails half-way through.
            session().execute("DROP TABLE STAFF");
            session().execute("CREATE TABLE STAFF (ID INTEGER NOT NULL PRIMARY KEY, USERNAME VARCHAR(30))");
            session().execute("INSERT INTO STAFF (ID, USERNAME) VALUES (5, NULL)");
            TableFiles::writeTableFile(session(), "STAFF", files);
            break;
        case Fault::TextForMoney:
            // SQLite converts text in a NUMERIC column only when it looks like a number, so 'abc'
            // stays text in the file.
            changeTableFile(TableFiles::fileName(files, "ITEMS"), {"UPDATE ITEMS SET PRICE = 'abc' WHERE ID = 3"});
            break;
        case Fault::TextForInteger:
            changeTableFile(TableFiles::fileName(files, "ITEMS"), {"UPDATE ITEMS SET QTY = 'many'"});
            break;
        case Fault::TextForDate:
            changeTableFile(TableFiles::fileName(files, "ITEMS"), {"UPDATE ITEMS SET SOLD = '31/12/2024'"});
            break;
        case Fault::AView:
            // The expected name, but a view over a table of another name.
            changeTableFile(file.fileName(), {"ALTER TABLE STAFF RENAME TO STAFF_ROWS",
                                              "CREATE VIEW STAFF AS SELECT * FROM STAFF_ROWS"});
            break;
        case Fault::ARecursiveView:
            // The view has the right name and columns, but its recursion has no end. It must be
            // refused before its rows are read, or the load would never return.
            changeTableFile(file.fileName(),
                            {"DROP TABLE STAFF",
                             "CREATE VIEW STAFF (ID, USERNAME) AS WITH RECURSIVE N(X) AS "
                             "(SELECT 1 UNION ALL SELECT X + 1 FROM N) SELECT X, 'U' FROM N"});
            break;
        case Fault::ATrigger:
            // STAFF itself stays intact; the extra table and the trigger are what must be refused.
            changeTableFile(file.fileName(),
                            {"CREATE TABLE LOG_ROWS (X INTEGER)",
                             "CREATE TRIGGER STAFF_LOG AFTER INSERT ON STAFF BEGIN INSERT INTO LOG_ROWS VALUES (1); END"});
            break;
        }
        return files;
    }
};

TEST_P(TableFilesFaults, AnyBadFileLeavesTheTargetAsItWas)
{
    // Each fault gets a fresh target, so damage from one cannot hide or cause the failure of the
    // next.
    for (Fault fault : {Fault::Missing, Fault::Truncated, Fault::Garbage, Fault::Empty, Fault::OtherColumns,
                        Fault::BreaksAConstraint, Fault::TextForMoney, Fault::TextForInteger,
                        Fault::TextForDate, Fault::AView, Fault::ARecursiveView, Fault::ATrigger}) {
        SCOPED_TRACE(int(fault));
        const QString files = prepareFiles(fault);

        DbSession target;
        auto database = makeTarget(DbBackend::SQLite, target);
        const auto itemsBefore = rowsOf(target, "ITEMS");
        const auto staffBefore = rowsOf(target, "STAFF");
        // ITEMS comes first in the list, so a fault in STAFF may show when ITEMS is already
        // loaded; the checks on both tables below prove that it is all or none.
        EXPECT_THROW(TableFiles::replaceTables(target, {"ITEMS", "STAFF"}, files), DbError);
        EXPECT_FALSE(target.inTransaction());
        EXPECT_EQ(rowsOf(target, "ITEMS"), itemsBefore);
        EXPECT_EQ(rowsOf(target, "STAFF"), staffBefore);
    }
}

// The message counts rows by position: the spoilt item has ID 3 but is row 2.
TEST_P(TableFilesFaults, AValueOfTheWrongTypeIsNamedByTableColumnAndRow)
{
    const QString files = prepareFiles(Fault::TextForMoney);
    DbSession target;
    auto database = makeTarget(DbBackend::SQLite, target);
    try {
        TableFiles::replaceTables(target, {"ITEMS", "STAFF"}, files);
        FAIL() << "a text price was loaded";
    } catch (const DbError &error) {
        // Rows are read in key order: ID 1, then ID 3.
        EXPECT_EQ(error.message(), "The table file of ITEMS holds \"abc\" in column PRICE of row 2, "
                                   "which is no value of that column's type");
    }
}

TEST_P(TableFilesFaults, AnythingButThePlainTableIsNamed)
{
    const QString files = prepareFiles(Fault::ATrigger);
    DbSession target;
    auto database = makeTarget(DbBackend::SQLite, target);
    try {
        TableFiles::replaceTables(target, {"STAFF"}, files);
        FAIL() << "a file with a trigger was loaded";
    } catch (const DbError &error) {
        // Checks only the part that names the extra table, so the wording around it may change.
        EXPECT_TRUE(error.message().contains("holds table LOG_ROWS besides the table STAFF"))
            << error.message().toStdString();
    }
}

TEST_P(TableFilesTest, AFollowUpChangeStandsOrFallsWithTheNewRows)
{
    TableFiles::writeTableFile(session(), "STAFF", folder.path());
    DbSession target;
    auto database = makeTarget(DbBackend::SQLite, target);
    const auto staffBefore = rowsOf(target, "STAFF");

    // A follow-up that fails takes the loaded rows back with it.
    EXPECT_THROW(TableFiles::replaceTables(target, {"STAFF"}, folder.path(),
                                           [](DbSession &inside) {
                                               // The follow-up must run before the commit;
                                               // otherwise its failure could not undo the load.
                                               EXPECT_TRUE(inside.inTransaction());
                                               inside.execute("UPDATE NO_SUCH_TABLE SET X = 1");
                                           }),
                 DbError);
    EXPECT_FALSE(target.inTransaction());
    EXPECT_EQ(rowsOf(target, "STAFF"), staffBefore);

    // One that succeeds is committed together with them.
    TableFiles::replaceTables(target, {"STAFF"}, folder.path(), [](DbSession &inside) {
        inside.execute("UPDATE STAFF SET USERNAME = 'CHANGED'");
    });
    const auto staffAfter = rowsOf(target, "STAFF");
    // Without this, an empty STAFF would pass, since the loop below would have nothing to check.
    ASSERT_EQ(staffAfter.size(), rowsOf(session(), "STAFF").size());
    for (const auto &row : staffAfter)
        EXPECT_TRUE(row.contains(QVariant(QStringLiteral("CHANGED"))));
}

TEST_P(TableFilesTest, ReplacingNeedsASessionOutsideATransaction)
{
    TableFiles::writeTableFile(session(), "STAFF", folder.path());
    DbSession target;
    auto database = makeTarget(DbBackend::SQLite, target);
    target.begin();
    EXPECT_THROW(TableFiles::replaceTables(target, {"STAFF"}, folder.path()), DbError);
    // The transaction was begun by the test, so the test ends it after the refusal.
    target.rollback();
}

// Tests belong to the fixture they name, not to classes derived from it. Each fixture therefore
// needs its own line here to run, and the base tests are not repeated for the derived ones.
INSTANTIATE_DATABASE_TEST(TableFilesTest);
INSTANTIATE_DATABASE_TEST(TableFilesFaults);
INSTANTIATE_DATABASE_TEST(TableFilesBothWays);

} // namespace
