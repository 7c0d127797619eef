#include "platform/db/dbcatalog.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbtable.h"
#include "platform/db/dbvalue.h"
#include "platform/db/schemaloader.h"
#include "platform/db/tablefiles.h"
#include "platform/db/testing/databasetest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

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
)";

void changeTableFile(const QString &path, const QStringList &statements)
{
    const QString failure = runOnSqliteFile(path, statements);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
}

// Every row of a table, each value in its portable type.
QList<QVariantList> rowsOf(DbSession &session, const QString &tableName)
{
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

class TableFilesTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        SchemaLoader::fromText(filesSchema).createTables(session());
        fillSource();
    }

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
            table.setValue("PICTURE", QByteArray("\x00\xff\x10", 3));
            table.post();
        }
        // A gap in the numbers, so the target must continue after the highest.
        table.findKey({2});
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
        auto database = std::make_unique<TestDatabase>(backend);
        target.connect(database->settings());
        SchemaLoader::fromText(filesSchema).createTables(target);
        target.execute("INSERT INTO ITEMS (ID, NAME) VALUES (77, 'OLD')");
        DbCatalog::resetAutoIncrement(target, "ITEMS");
        target.execute("INSERT INTO STAFF (ID, USERNAME) VALUES (1, 'OLD')");
        return database;
    }

    QTemporaryDir folder;
};

TEST_P(TableFilesTest, RoundTripsEveryValueIntoTheOtherDatabases)
{
    TableFiles::writeTableFile(session(), "ITEMS", folder.path());
    TableFiles::writeTableFile(session(), "staff", folder.path());
    EXPECT_TRUE(QFile::exists(folder.filePath("ITEMS.tbl")));
    EXPECT_TRUE(QFile::exists(folder.filePath("STAFF.tbl")));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);  // no temporary file left

    std::vector<DbBackend> targets{DbBackend::SQLite};
    if (isPostgres())
        targets.push_back(DbBackend::PostgreSQL);
    for (DbBackend backend : targets) {
        SCOPED_TRACE(TestDatabase::backendName(backend).toStdString());
        DbSession target;
        auto database = makeTarget(backend, target);
        TableFiles::replaceTables(target, {"ITEMS", "STAFF"}, folder.path());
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
        EXPECT_EQ(items.lastInsertId().toLongLong(), 78);
    }
}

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

enum class Fault {
    Missing, Truncated, Garbage, Empty, OtherColumns, BreaksAConstraint, TextForMoney, TextForInteger,
    TextForDate, AView, ARecursiveView, ATrigger
};

class TableFilesFaults : public TableFilesTest
{
protected:
    // Good files of ITEMS and STAFF in a folder of their own, then STAFF's spoilt.
    QString prepareFiles(Fault fault)
    {
        const QString files = folder.filePath(QString::number(int(fault)));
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
                file.write(QByteArray(200, '\x5a'));
                file.close();
            }
            break;
        case Fault::Empty:
            file.resize(0);
            break;
        case Fault::OtherColumns:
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
            changeTableFile(file.fileName(),
                            {"DROP TABLE STAFF",
                             "CREATE VIEW STAFF (ID, USERNAME) AS WITH RECURSIVE N(X) AS "
                             "(SELECT 1 UNION ALL SELECT X + 1 FROM N) SELECT X, 'U' FROM N"});
            break;
        case Fault::ATrigger:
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
    for (Fault fault : {Fault::Missing, Fault::Truncated, Fault::Garbage, Fault::Empty, Fault::OtherColumns,
                        Fault::BreaksAConstraint, Fault::TextForMoney, Fault::TextForInteger,
                        Fault::TextForDate, Fault::AView, Fault::ARecursiveView, Fault::ATrigger}) {
        SCOPED_TRACE(int(fault));
        const QString files = prepareFiles(fault);

        DbSession target;
        auto database = makeTarget(DbBackend::SQLite, target);
        const auto itemsBefore = rowsOf(target, "ITEMS");
        const auto staffBefore = rowsOf(target, "STAFF");
        EXPECT_THROW(TableFiles::replaceTables(target, {"ITEMS", "STAFF"}, files), DbError);
        EXPECT_FALSE(target.inTransaction());
        EXPECT_EQ(rowsOf(target, "ITEMS"), itemsBefore);
        EXPECT_EQ(rowsOf(target, "STAFF"), staffBefore);
    }
}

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
    target.rollback();
}

INSTANTIATE_DATABASE_TEST(TableFilesTest);
INSTANTIATE_DATABASE_TEST(TableFilesFaults);

} // namespace
