#include "till/sale/dataupdate/masterdataupdate.h"

#include "common/dialogs/formloading.h"
#include "platform/db/dberror.h"
#include "platform/db/dbconnectionsettings.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbtable.h"
#include "platform/db/schemaloader.h"
#include "platform/db/tablefiles.h"
#include "platform/db/testing/databasetest.h"
#include "platform/messages/messages.h"
#include "platform/zip/ziparchive.h"
#include "till/foundation/dmhws.h"
#include "testsupport/programdata.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>

namespace {

using Rows = QList<QVariantList>;
using Snapshot = std::map<QString, Rows>;

const QString ProgramsFolder = QStringLiteral(BRISKO_PROGRAMS_FOLDER);

Rows rowsOf(DbSession &session, const QString &tableName)
{
    Rows rows;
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

// Every master table of a database, row by row.
Snapshot masterTables(DbSession &session)
{
    Snapshot snapshot;
    for (const QString &table : TMasterDataUpdate::Tables())
        snapshot[table] = rowsOf(session, table);
    return snapshot;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

bool busyWindowShown()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<TFormLoading *>(widget) && widget->isVisible())
            return true;
    return false;
}

// session() is the back office, holding the demo data; the till is set up in PROGRAMDATA with
// its own embedded database, which the delivery is applied to.
class MasterDataUpdateTest : public SchemaDatabaseTest
{
public:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(programData.isValid());
        root = programData.filePath("Quorlan/briskopos/");
        ASSERT_TRUE(QDir().mkpath(root));

        SchemaLoader(QStringLiteral(BRISKO_DEMO_FILE)).createTables(session());
        // Branch 3 sells two products at prices of its own; a negative price and a price of
        // another branch must not reach a till of branch 3.
        setBranchPrice("0000000500", 3, "12.50");
        setBranchPrice("0000000200", 3, "-5.00");
        setBranchPrice("0000000300", 1, "40.00");
    }

    void TearDown() override
    {
        till.disconnect();
        hws.reset();
        SchemaDatabaseTest::TearDown();
    }

    void setBranchPrice(const QString &plu, int branchId, const QString &price)
    {
        DbQuery query(session(), "UPDATE BRANCHSTOCK SET BSRETAIL_PRICE = :PRICE WHERE PLU = :PLU AND BRANCH_ID = :BRANCH");
        query.bindValue(":PRICE", Money::fromText(price));
        query.bindValue(":PLU", plu);
        query.bindValue(":BRANCH", branchId);
        query.exec();
        ASSERT_EQ(query.rowsAffected(), 1);
    }

    // Starts the till with these settings (an empty text: no SetupPOS.ini) and opens `till` on
    // the till's database with rows that a delivery replaces and rows it must leave alone.
    void startTill(const QByteArray &setup)
    {
        if (!setup.isEmpty())
            writeFile(root + "SetupPOS.ini", setup);
        hws = std::make_unique<TDMHWS>();
        ASSERT_TRUE(hws->InitSettings());
        hws->LoadSettings();
        makeTillDatabase(hws->Settings->GetDBDataPath(), till);
    }

    static void makeTillDatabase(const QString &folder, DbSession &session)
    {
        DbSession::createEmbeddedDatabase(folder);
        session.connect(DbConnectionSettings::embedded(folder));
        SchemaLoader(SchemaLoader::findSchemaFile()).createTables(session);
        session.execute("INSERT INTO STAFF (ID, USERNAME) VALUES (99, 'LEFT LONG AGO')");
        session.execute("INSERT INTO PRODUCTS (PLU, DESCRIPTION, RETAIL_PRICE) VALUES ('0000009900', 'OLD LINE', 1.00)");
        session.execute("INSERT INTO COMPANY (COMPANY_NAME) VALUES ('OLD NAME LTD')");
        session.execute("INSERT INTO ZREADFLOAT (AMOUNT, STAFF) VALUES (25.00, '99')");
    }

    DbSession &backOffice() { return session(); }
    QString pollPath() const { return hws->Settings->GetPollPath(); }
    QString archivePath() const { return pollPath() + TMasterDataUpdate::ArchiveFileName; }
    QString flagPath() const { return pollPath() + TMasterDataUpdate::FlagFileName; }
    QString pollFile(const QString &table) const { return TableFiles::fileName(pollPath(), table); }

    enum class Spoil { Nothing, LeaveOutBranchStock, DamageStaff, TextPrice, EmptyStaff, StaffAsView, StrayEntry, LargeEntry };

    // The back office's delivery: its table files packed into the archive, then the flag.
    void deliver(Spoil spoil = Spoil::Nothing)
    {
        QTemporaryDir outbox;
        ASSERT_TRUE(outbox.isValid());
        for (const QString &table : TMasterDataUpdate::Tables())
            TableFiles::writeTableFile(session(), table, outbox.path());
        if (spoil == Spoil::LeaveOutBranchStock) {
            ASSERT_TRUE(QFile::remove(TableFiles::fileName(outbox.path(), "BRANCHSTOCK")));
        }
        if (spoil == Spoil::DamageStaff) {
            QFile file(TableFiles::fileName(outbox.path(), "STAFF"));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.write(QByteArray(200, '\x5a'));
        }
        const QString staffFile = TableFiles::fileName(outbox.path(), "STAFF");
        QString failure;
        if (spoil == Spoil::TextPrice)
            failure = runOnSqliteFile(TableFiles::fileName(outbox.path(), "PRODUCTS"),
                                      {"UPDATE PRODUCTS SET RETAIL_PRICE = 'abc' WHERE PLU = '0000000500'"});
        if (spoil == Spoil::EmptyStaff)
            failure = runOnSqliteFile(staffFile, {"DELETE FROM STAFF"});
        if (spoil == Spoil::StaffAsView)
            failure = runOnSqliteFile(staffFile, {"ALTER TABLE STAFF RENAME TO STAFF_ROWS",
                                                  "CREATE VIEW STAFF AS SELECT * FROM STAFF_ROWS"});
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        if (spoil == Spoil::StrayEntry)
            writeFile(outbox.filePath("stray.bin"), QByteArray(4096, 's'));
        if (spoil == Spoil::LargeEntry) {
            // Two MiB that do not compress, beyond a limit of one.
            QByteArray noise(2 << 20, Qt::Uninitialized);
            for (char &byte : noise)
                byte = char(QRandomGenerator::global()->generate());
            writeFile(outbox.filePath("LARGE.bin"), noise);
        }
        const ZipResult packed = ZipArchive::packFolder(outbox.path(), archivePath());
        ASSERT_TRUE(packed.ok) << packed.errorText.toStdString();
        writeFile(flagPath(), "");
    }

    // The first entry's headers (local and central) declare 2 GiB more than it holds.
    void overstateFirstEntry()
    {
        QFile file(archivePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const auto overstate = [&bytes](const QByteArray &signature, int sizeOffset) {
            const qsizetype at = bytes.indexOf(signature);
            ASSERT_GE(at, 0);
            const quint32 size = quint32(0x80000000u);
            for (int i = 0; i < 4; ++i)
                bytes[at + sizeOffset + i] = char((size >> (8 * i)) & 0xff);
        };
        overstate(QByteArray("PK\x03\x04", 4), 22);
        overstate(QByteArray("PK\x01\x02", 4), 24);
        file.seek(0);
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    void emptyPollFolder()
    {
        QDir poll(pollPath());
        for (const QString &name : poll.entryList(QDir::Files))
            poll.remove(name);
    }

    QString logText() const
    {
        QFile file(hws->LogFileName());
        // Its lines end in CR LF.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).replace("\r\n", "\n") : QString();
    }

    Money retailPrice(const QString &plu)
    {
        DbQuery query(till, "SELECT RETAIL_PRICE FROM PRODUCTS WHERE PLU = :PLU");
        query.bindValue(":PLU", plu);
        query.open();
        return query.money("RETAIL_PRICE");
    }

    int floatRows()
    {
        DbQuery query(till, "SELECT COUNT(*) AS N FROM ZREADFLOAT");
        query.open();
        return int(query.integer("N"));
    }

    ScopedProgramData programData;
    QString root;
    ScriptedMessages messages;
    std::unique_ptr<TDMHWS> hws;
    DbSession till;
};

const QByteArray LiveTill = "[Till]\r\nTillBranchID=3\r\n[GlobalFeature]\r\nGFIsBSPrice=0\r\n";
const QByteArray LiveTillWithBranchPrices = "[Till]\r\nTillBranchID=3\r\n[GlobalFeature]\r\nGFIsBSPrice=1\r\n";

TEST_P(MasterDataUpdateTest, ReplacesTheTillsMasterTablesWithTheDelivery)
{
    startTill(LiveTill);
    deliver();
    ASSERT_NE(masterTables(till), masterTables(session()));

    EXPECT_EQ(TMasterDataUpdate(*hws, ProgramsFolder).UpdateFromPoll(), TMasterDataUpdate::Result::Updated);

    EXPECT_EQ(masterTables(till), masterTables(session()));
    EXPECT_EQ(floatRows(), 1);  // the till's own tables are left alone
    EXPECT_TRUE(messages.requests().isEmpty()) << messages.texts().join("|").toStdString();
    // The delivery is used up, and none of its files is left in the poll folder.
    EXPECT_TRUE(QDir(pollPath()).entryList(QDir::Files).isEmpty())
        << QDir(pollPath()).entryList(QDir::Files).join(",").toStdString();
    EXPECT_FALSE(busyWindowShown());
}

TEST_P(MasterDataUpdateTest, WritesTheBranchsOwnPricesAboveZeroIntoTheFreshProducts)
{
    startTill(LiveTillWithBranchPrices);
    deliver();

    EXPECT_EQ(TMasterDataUpdate(*hws, ProgramsFolder).UpdateFromPoll(), TMasterDataUpdate::Result::Updated);

    const std::map<QString, QString> expected = {
        {"0000000100", "49.00"},   // branch price 0: the delivered price stays
        {"0000000200", "59.00"},   // a negative branch price is no price
        {"0000000300", "45.00"},   // only branch 1 has a price of its own
        {"0000000400", "119.00"},  // branch 3's own price
        {"0000000500", "12.50"},   // branch 3's own price
        {"0000000600", "25.00"},
    };
    for (const auto &[plu, price] : expected)
        EXPECT_EQ(retailPrice(plu), Money::fromText(price)) << plu.toStdString();
    EXPECT_FALSE(QFile::exists(flagPath()));
}

TEST_P(MasterDataUpdateTest, BranchPricesAloneTouchOnlyProductsWithAPriceAtThatBranch)
{
    // Straight on the back office's database, so the statement runs on both kinds.
    EXPECT_EQ(TMasterDataUpdate::ApplyBranchPrices(session(), 2), 0);
    EXPECT_EQ(TMasterDataUpdate::ApplyBranchPrices(session(), 3), 2);

    DbQuery query(session(), "SELECT PLU, RETAIL_PRICE FROM PRODUCTS ORDER BY PLU");
    query.open();
    QStringList prices;
    for (; !query.eof(); query.next())
        prices << query.text("PLU") + "=" + query.money("RETAIL_PRICE").toText();
    EXPECT_EQ(prices.join(", "), "0000000100=49.00, 0000000200=59.00, 0000000300=45.00, "
                                 "0000000400=119.00, 0000000500=12.50, 0000000600=25.00");
}

TEST_P(MasterDataUpdateTest, WithoutTheFlagNothingHappens)
{
    startTill(LiveTillWithBranchPrices);
    deliver();
    ASSERT_TRUE(QFile::remove(flagPath()));
    const Snapshot before = masterTables(till);

    EXPECT_EQ(TMasterDataUpdate(*hws, ProgramsFolder).UpdateFromPoll(), TMasterDataUpdate::Result::NoDelivery);

    EXPECT_EQ(masterTables(till), before);
    EXPECT_TRUE(QFile::exists(archivePath()));
    EXPECT_FALSE(QFile::exists(pollFile("COMPANY")));  // the archive was not unpacked
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST_P(MasterDataUpdateTest, WithoutSettingsNothingHappens)
{
    startTill(QByteArray());  // the root folder exists, SetupPOS.ini does not
    deliver();
    const Snapshot before = masterTables(till);

    EXPECT_EQ(TMasterDataUpdate(*hws, ProgramsFolder).UpdateFromPoll(), TMasterDataUpdate::Result::NoDelivery);

    EXPECT_EQ(masterTables(till), before);
    EXPECT_TRUE(QFile::exists(archivePath()));
    EXPECT_TRUE(QFile::exists(flagPath()));
    EXPECT_TRUE(messages.requests().isEmpty());
}

struct FailureCase
{
    const char *name;
    std::function<void(MasterDataUpdateTest &)> arrange;
    const char *logged;        // the start of the reason logged for the support person
    const char *missingTable;  // the file named after it; none: the till's database
    bool withArchive;
    bool withoutArchiveTool;
};

const QString NotAppliedDamaged = "The new prices and products from the back office were not applied: the delivery "
                                  "was damaged.\n\nThe till goes on with the data it had before.";
const QString KeptFor = "\n\nThe delivery was kept for your support person as\n";

// The damaged archives set aside in the poll folder.
QStringList setAsideArchives(const QString &pollFolder)
{
    return QDir(pollFolder).entryList({"harvester-damaged-*.zip"}, QDir::Files);
}

TEST_P(MasterDataUpdateTest, ADamagedDeliveryIsSetAsideAndTheTillGoesOnWithItsLastData)
{
    const QString notFound = "ERROR: Required data file not found.\n\n";
    const QString copyFailed = "ERROR: Required data file copy failed.\n\n";
    const QList<FailureCase> cases = {
        {"archive missing", [](MasterDataUpdateTest &t) { writeFile(t.flagPath(), ""); }, "not found", "COMPANY", false, false},
        {"archive damaged",
         [](MasterDataUpdateTest &t) {
             writeFile(t.archivePath(), QByteArray(4096, '\x17'));
             writeFile(t.flagPath(), "");
         },
         "not found", "COMPANY", true, false},
        {"archive cut short",
         [](MasterDataUpdateTest &t) {
             t.deliver();
             QFile archive(t.archivePath());
             ASSERT_TRUE(archive.resize(archive.size() / 2));
         },
         "not found", "COMPANY", true, false},
        {"table file missing", [](MasterDataUpdateTest &t) { t.deliver(Spoil::LeaveOutBranchStock); }, "not found", "BRANCHSTOCK", true, false},
        {"table file damaged", [](MasterDataUpdateTest &t) { t.deliver(Spoil::DamageStaff); }, "copy failed", nullptr, true, false},
        {"a text where a price belongs", [](MasterDataUpdateTest &t) { t.deliver(Spoil::TextPrice); }, "copy failed", nullptr, true, false},
        {"nobody on the staff", [](MasterDataUpdateTest &t) { t.deliver(Spoil::EmptyStaff); }, "copy failed", nullptr, true, false},
        {"a view in place of a table", [](MasterDataUpdateTest &t) { t.deliver(Spoil::StaffAsView); }, "copy failed", nullptr, true, false},
        {"only files of an earlier delivery",
         [](MasterDataUpdateTest &t) {
             for (const QString &table : TMasterDataUpdate::Tables())
                 TableFiles::writeTableFile(t.backOffice(), table, t.pollPath());
             writeFile(t.flagPath(), "");
         },
         "not found", "COMPANY", false, false},
    };

    startTill(LiveTillWithBranchPrices + "[Poll]\r\nPollMaxUnpackMB=1\r\n");
    const Snapshot before = masterTables(till);
    const QString databaseFile = DbSession::embeddedDatabaseFile(hws->Settings->GetDBDataPath());

    for (const FailureCase &failure : cases) {
        SCOPED_TRACE(failure.name);
        emptyPollFolder();
        messages.clear();
        failure.arrange(*this);
        if (HasFatalFailure())
            return;
        const QByteArray delivered = [this] {
            QFile archive(archivePath());
            return archive.open(QIODevice::ReadOnly) ? archive.readAll() : QByteArray();
        }();
        const QString reason = failure.missingTable ? notFound + pollFile(failure.missingTable) : copyFailed + databaseFile;
        ASSERT_TRUE(reason.contains(failure.logged));

        EXPECT_EQ(TMasterDataUpdate(*hws, ProgramsFolder).UpdateFromPoll(), TMasterDataUpdate::Result::NotApplied);

        // The till's tables are as they were, the support person finds the reason in the log and
        // the archive under a name of its own, and the next start sells on without a word.
        EXPECT_EQ(masterTables(till), before);
        EXPECT_EQ(floatRows(), 1);
        EXPECT_TRUE(logText().contains(reason)) << logText().toStdString();
        EXPECT_FALSE(QFile::exists(flagPath()));
        EXPECT_FALSE(QFile::exists(archivePath()));
        const QStringList setAside = setAsideArchives(pollPath());
        ASSERT_EQ(setAside.size(), failure.withArchive ? 1 : 0);
        QString expected = NotAppliedDamaged;
        if (failure.withArchive) {
            QFile kept(pollPath() + setAside.first());
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), delivered);
            expected += KeptFor + QDir::toNativeSeparators(kept.fileName());
        }
        ASSERT_EQ(messages.requests().size(), 1);
        EXPECT_EQ(messages.requests().first().text, expected);
        EXPECT_EQ(messages.requests().first().caption, "Message");
        EXPECT_FALSE(busyWindowShown());

        messages.clear();
        EXPECT_EQ(TMasterDataUpdate(*hws, ProgramsFolder).UpdateFromPoll(), TMasterDataUpdate::Result::NoDelivery);
        EXPECT_TRUE(messages.requests().isEmpty());
    }

    // A sound delivery at a later start goes through and leaves the one set aside alone.
    writeFile(archivePath(), QByteArray(4096, '\x17'));
    writeFile(flagPath(), "");
    EXPECT_EQ(TMasterDataUpdate(*hws, ProgramsFolder).UpdateFromPoll(), TMasterDataUpdate::Result::NotApplied);
    messages.clear();
    deliver();
    EXPECT_EQ(TMasterDataUpdate(*hws, ProgramsFolder).UpdateFromPoll(), TMasterDataUpdate::Result::Updated);
    EXPECT_EQ(masterTables(till)["STAFF"], masterTables(session())["STAFF"]);
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_EQ(setAsideArchives(pollPath()).size(), 1);
}

TEST_P(MasterDataUpdateTest, ATillWithoutItsArchiveToolKeepsTheDeliveryForTheNextStart)
{
    startTill(LiveTill);
    deliver();
    const Snapshot before = masterTables(till);
    QTemporaryDir noPrograms;

    EXPECT_EQ(TMasterDataUpdate(*hws, noPrograms.path()).UpdateFromPoll(), TMasterDataUpdate::Result::NotApplied);

    EXPECT_EQ(masterTables(till), before);
    EXPECT_TRUE(QFile::exists(flagPath()));
    EXPECT_TRUE(QFile::exists(archivePath()));
    EXPECT_TRUE(setAsideArchives(pollPath()).isEmpty());
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests().first().text,
              "The new prices and products from the back office were not applied: the archive tool Crunza could "
              "not be started.\n\nThe till goes on with the data it had before and tries again at the next start."
              "\n\nPlease tell your support person.");
    EXPECT_TRUE(logText().contains("Crunza could not be started.")) << logText().toStdString();

    messages.clear();
    EXPECT_EQ(TMasterDataUpdate(*hws, ProgramsFolder).UpdateFromPoll(), TMasterDataUpdate::Result::Updated);
    EXPECT_EQ(masterTables(till), masterTables(session()));
    EXPECT_TRUE(messages.requests().isEmpty());
}

// A sound delivery that the till itself cannot take (no room on its disk to unpack, its database
// read-only or not to be opened) is kept for the next start, which applies it once the fault is mended; the
// cashier is told why.
TEST_P(MasterDataUpdateTest, ADeliveryTheTillCannotTakeForItsOwnFaultIsKeptAndTriedAgain)
{
    using TillSide = TMasterDataUpdate::TillSide;
    const auto openedWith = [](const QString &pragma) {
        return [pragma](DbSession &session, const QString &folder) {
            session.connect(DbConnectionSettings::embedded(folder));
            session.execute(pragma);
        };
    };
    const struct
    {
        const char *name;
        TillSide tillSide;
        const char *why;
    } cases[] = {
        {"no room to unpack", {[](const QString &) { return qint64(4096); }, {}},
         "there is not enough room on the disk to unpack it ("},
        {"a read-only database", {{}, openedWith("PRAGMA query_only = 1")}, "the till's database could not be written ("},
        {"a database that cannot be opened",
         {{}, [](DbSession &, const QString &) { throw DbError(DbError::Kind::Connection, "unable to open database file"); }},
         "the till's database could not be opened (unable to open database file)"},
    };
    startTill(LiveTill);
    const Snapshot before = masterTables(till);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        emptyPollFolder();
        deliver();
        messages.clear();

        EXPECT_EQ(TMasterDataUpdate(*hws, ProgramsFolder, c.tillSide).UpdateFromPoll(),
                  TMasterDataUpdate::Result::NotApplied);
        EXPECT_EQ(masterTables(till), before);
        EXPECT_TRUE(QFile::exists(flagPath()));
        EXPECT_TRUE(QFile::exists(archivePath()));
        EXPECT_TRUE(setAsideArchives(pollPath()).isEmpty());
        ASSERT_EQ(messages.requests().size(), 1);
        const QString told = messages.requests().first().text;
        EXPECT_TRUE(told.startsWith(QStringLiteral("The new prices and products from the back office were not applied: ")
                                    + c.why))
            << told.toStdString();
        EXPECT_TRUE(told.contains("tries again at the next start.")) << told.toStdString();
    }
    // Mended: the next start applies the kept delivery.
    messages.clear();
    EXPECT_EQ(TMasterDataUpdate(*hws, ProgramsFolder).UpdateFromPoll(), TMasterDataUpdate::Result::Updated);
    EXPECT_EQ(masterTables(till), masterTables(session()));
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_FALSE(QFile::exists(flagPath()));
}

// The till's own bounds are the till's: a sound delivery larger than its PollMaxUnpackMB or
// than the room on its disk is kept, the cashier told why, and applied once the bound is
// raised; headers that overstate the entries make the delivery itself damaged, whichever bound
// they pass.
TEST_P(MasterDataUpdateTest, TheTillsOwnBoundsKeepASoundDeliveryAndOverstatedHeadersSetItAside)
{
    using TillSide = TMasterDataUpdate::TillSide;
    const TillSide noRoom{[](const QString &) { return qint64(1) << 20; }, {}};
    const QByteArray lowBound = LiveTill + "[Poll]\r\nPollMaxUnpackMB=1\r\n";
    struct Case
    {
        const char *name;
        QByteArray setup;
        TillSide tillSide;
        bool overstated;
        const char *why;  // the till's own bound told; none: set aside as damaged
    };
    const Case cases[] = {
        {"larger than PollMaxUnpackMB", lowBound, {}, false, "it unpacks to "},
        {"larger than the room on the disk", LiveTill, noRoom, false, nullptr},
        {"overstated past PollMaxUnpackMB", lowBound, {}, true, nullptr},
        {"overstated past the room on the disk", LiveTill, noRoom, true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        till.disconnect();
        QDir(root).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(root));
        startTill(c.setup);
        const Snapshot before = masterTables(till);
        deliver(c.overstated ? Spoil::Nothing : Spoil::LargeEntry);
        if (c.overstated)
            overstateFirstEntry();
        if (HasFatalFailure())
            return;
        messages.clear();

        EXPECT_EQ(TMasterDataUpdate(*hws, ProgramsFolder, c.tillSide).UpdateFromPoll(),
                  TMasterDataUpdate::Result::NotApplied);
        EXPECT_EQ(masterTables(till), before);
        ASSERT_EQ(messages.requests().size(), 1);
        const QString told = messages.requests().first().text;
        if (c.overstated) {
            EXPECT_TRUE(told.startsWith(NotAppliedDamaged)) << told.toStdString();
            EXPECT_EQ(setAsideArchives(pollPath()).size(), 1);
            EXPECT_FALSE(QFile::exists(flagPath()));
            EXPECT_TRUE(logText().contains("does not hold what it declares")) << logText().toStdString();
            continue;
        }
        const QString why = c.why ? QString::fromLatin1(c.why) : QStringLiteral("there is not enough room on the disk");
        EXPECT_TRUE(told.startsWith("The new prices and products from the back office were not applied: " + why))
            << told.toStdString();
        EXPECT_TRUE(told.contains("tries again at the next start.")) << told.toStdString();
        if (c.why) {
            EXPECT_TRUE(told.contains(" MB, more than this till allows (PollMaxUnpackMB=1 in SetupPOS.ini)."))
                << told.toStdString();
        }
        EXPECT_TRUE(setAsideArchives(pollPath()).isEmpty());
        EXPECT_TRUE(QFile::exists(flagPath()));
        EXPECT_TRUE(QFile::exists(archivePath()));

        // Mended (the bound raised, room made): the kept delivery is applied.
        writeFile(root + "SetupPOS.ini", LiveTill + "[Poll]\r\nPollMaxUnpackMB=64\r\n");
        hws->LoadSettings();
        messages.clear();
        EXPECT_EQ(TMasterDataUpdate(*hws, ProgramsFolder).UpdateFromPoll(), TMasterDataUpdate::Result::Updated);
        EXPECT_EQ(masterTables(till), masterTables(session()));
        EXPECT_TRUE(messages.requests().isEmpty());
    }
}

// A till whose own database is damaged fails every delivery: a good one is kept, not set aside.
TEST_P(MasterDataUpdateTest, ATillWithADamagedDatabaseDoesNotSetAGoodDeliveryAside)
{
    startTill(LiveTill);
    QList<qint64> pages;
    qint64 pageSize = 4096;
    {
        DbQuery roots(till, "SELECT rootpage FROM sqlite_master WHERE tbl_name = 'STAFF'");
        roots.exec();
        for (; !roots.eof(); roots.next())
            pages << roots.integer("rootpage");
        DbQuery size(till, "PRAGMA page_size");
        size.exec();
        pageSize = size.integer("page_size");
    }
    ASSERT_FALSE(pages.isEmpty());
    const QString databaseFile = DbSession::embeddedDatabaseFile(hws->Settings->GetDBDataPath());
    till.disconnect();  // the last connection: everything is in the database file
    {
        QFile file(databaseFile);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        for (qint64 page : std::as_const(pages)) {
            file.seek((page - 1) * pageSize);
            file.write(QByteArray(int(pageSize), '\x5a'));
        }
    }
    deliver();

    EXPECT_EQ(TMasterDataUpdate(*hws, ProgramsFolder).UpdateFromPoll(), TMasterDataUpdate::Result::NotApplied);

    EXPECT_TRUE(setAsideArchives(pollPath()).isEmpty());
    EXPECT_TRUE(QFile::exists(flagPath()));
    EXPECT_TRUE(QFile::exists(archivePath()));
    ASSERT_EQ(messages.requests().size(), 1);
    const QString told = messages.requests().first().text;
    EXPECT_TRUE(told.startsWith("The new prices and products from the back office were not applied: the till's "
                                "database is damaged ("))
        << told.toStdString();
    EXPECT_TRUE(told.contains("tries again at the next start.")) << told.toStdString();
}

TEST(MasterDataUpdateNames, TheSetAsideArchiveIsNamedAfterItsTime)
{
    EXPECT_EQ(TMasterDataUpdate::SetAsideName(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 2))),
              "harvester-damaged-20260307-090502.zip");
}

TEST_P(MasterDataUpdateTest, TheLogTellsWhyADeliveryWasRefused)
{
    struct Case
    {
        const char *name;
        Spoil spoil;
        const char *logged;
    };
    const QList<Case> cases = {
        {"text price", Spoil::TextPrice, "holds \"abc\" in column RETAIL_PRICE of row 5"},
        {"empty staff", Spoil::EmptyStaff, "its table STAFF holds nobody"},
        {"view", Spoil::StaffAsView, "besides the table STAFF"},
        {"too large", Spoil::LargeEntry, "more than PollMaxUnpackMB=1 allows"},
    };
    startTill(LiveTill + "[Poll]\r\nPollMaxUnpackMB=1\r\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        emptyPollFolder();
        deliver(c.spoil);
        EXPECT_EQ(TMasterDataUpdate(*hws, ProgramsFolder).UpdateFromPoll(), TMasterDataUpdate::Result::NotApplied);
        EXPECT_TRUE(logText().contains(c.logged)) << logText().toStdString();
    }
}

TEST_P(MasterDataUpdateTest, OnlyTheExpectedTableFilesAreTakenFromTheArchive)
{
    startTill(LiveTill);
    writeFile(pollPath() + "stray-from-before.bin", "left by an older till program");
    deliver(Spoil::StrayEntry);

    EXPECT_EQ(TMasterDataUpdate(*hws, ProgramsFolder).UpdateFromPoll(), TMasterDataUpdate::Result::Updated);

    EXPECT_EQ(masterTables(till), masterTables(session()));
    const QStringList left = QDir(pollPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, QStringList({"stray-from-before.bin"}));
}

TEST_P(MasterDataUpdateTest, TheLogTellsWhichTableFileIsDamaged)
{
    startTill(LiveTill);
    deliver(Spoil::DamageStaff);
    EXPECT_EQ(TMasterDataUpdate(*hws, ProgramsFolder).UpdateFromPoll(), TMasterDataUpdate::Result::NotApplied);
    EXPECT_TRUE(logText().contains("STAFF.tbl")) << logText().toStdString();
}

TEST_P(MasterDataUpdateTest, InTrainingTheTrainingDatabaseIsUpdated)
{
    DbSession live;
    makeTillDatabase(root + "DATARETAIL/", live);
    const Snapshot liveBefore = masterTables(live);

    startTill("[Till]\r\nTillBranchID=3\r\nTillIsTrain=1\r\n[GlobalFeature]\r\nGFIsBSPrice=0\r\n");
    ASSERT_EQ(hws->Settings->GetDBDataPath(), root + "DATARETAILTRAIN/");
    ASSERT_EQ(pollPath(), root + "HARVESTER/");
    deliver();

    EXPECT_EQ(TMasterDataUpdate(*hws, ProgramsFolder).UpdateFromPoll(), TMasterDataUpdate::Result::Updated);

    EXPECT_EQ(masterTables(till), masterTables(session()));
    EXPECT_EQ(masterTables(live), liveBefore);
    EXPECT_FALSE(QFile::exists(flagPath()));
    EXPECT_FALSE(QFile::exists(archivePath()));
}

INSTANTIATE_DATABASE_TEST(MasterDataUpdateTest);

} // namespace
