#include "distribution/harvester/pollrun.h"

#include "core/masterdatadelivery.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/schemaloader.h"
#include "platform/db/tablefiles.h"
#include "platform/db/testing/databasetest.h"
#include "platform/files/replacingwriter.h"
#include "platform/zip/ziparchive.h"
#include "testsupport/qstringprinter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <cstring>

namespace {

const QDateTime PictureTime(QDate(2026, 1, 5), QTime(10, 0, 0));

void writeFile(const QString &path, const QByteArray &content, const QDateTime &modified = QDateTime())
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
    file.flush();  // written now, so the time set next stays
    if (modified.isValid()) {
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The run log's texts without their time stamps.
QStringList texts(const QStringList &log)
{
    QStringList result;
    for (const QString &line : log)
        result.append(line.mid(21));
    return result;
}

// Runs one query on a table file, as a reader of the delivery would.
QVariantList column(const QString &tableFile, const QString &sql)
{
    QVariantList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pollrun-test-reader"));
        db.setDatabaseName(tableFile);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql))
                while (query.next())
                    values.append(query.value(0));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pollrun-test-reader"));
    return values;
}

// session() is the back office with the demo shop's data; a temporary folder holds the poll
// folder, the back office's pictures and the tills' root folders.
class PollRunTest : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        SchemaLoader(QStringLiteral(BRISKO_DEMO_FILE)).createTables(session());
        ASSERT_TRUE(folder.isValid());
        pollFolder = folder.filePath("BriskoBO/harvester/");
        imagesFolder = folder.filePath("backoffice/Images/");
        ASSERT_TRUE(QDir().mkpath(pollFolder));
        ASSERT_TRUE(QDir().mkpath(imagesFolder));
        writeFile(imagesFolder + "0000000100.jpg", "the jumper", PictureTime);
        writeFile(imagesFolder + "Logo.jpg", "the logo", PictureTime);
    }

    // A till root with its Images/ and HARVESTER/ folders; its share as Tills.txt names it.
    PollTill makeTill(const QString &name)
    {
        const QString root = folder.filePath("tills/" + name + "/briskoPOS");
        EXPECT_TRUE(QDir().mkpath(root + "/Images"));
        EXPECT_TRUE(QDir().mkpath(root + "/HARVESTER"));
        return {name, root + "/"};
    }
    PollTill missingTill(const QString &name) { return {name, folder.filePath("tills/" + name + "/briskoPOS") + "/"}; }
    static QString pollOf(const PollTill &till) { return till.share + "HARVESTER/"; }

    PollRun::Setup setup(const QString &programs = QStringLiteral(BRISKO_PROGRAMS_FOLDER)) const
    {
        PollRun::Setup result;
        result.pollFolder = pollFolder;
        result.imagesFolder = imagesFolder;
        result.userName = QStringLiteral("ANNA");
        result.programsFolder = programs;
        return result;
    }

    QTemporaryDir folder;
    QString pollFolder;
    QString imagesFolder;
};

TEST_P(PollRunTest, ACleanRunDeliversTheEightTablesAFlagAndTheNewerPictures)
{
    const PollTill till1 = makeTill("TILL1");
    const PollTill till2 = makeTill("TILL2");
    // TILL1 already has the jumper's picture, as new as the back office's: it is left alone.
    writeFile(till1.share + "Images/0000000100.jpg", "till's own copy", PictureTime);
    // A file an earlier run left in the work folder is not packed again.
    ASSERT_TRUE(QDir().mkpath(pollFolder + "tempdb"));
    writeFile(pollFolder + "tempdb/OLDTABLE.tbl", "stale");
    writeFile(pollOf(till1) + "updateok.txt", "an old flag\r\nwith two lines\r\n");

    PollRun run(session(), setup());
    run.run({till1, till2});

    EXPECT_EQ(run.errorCount(), 0) << texts(run.log()).join('\n').toStdString();
    QStringList tableFiles;
    for (const QString &table : MasterDataDelivery::tables())
        tableFiles.append(table + ".tbl");
    tableFiles.sort();
    for (const PollTill &till : {till1, till2}) {
        SCOPED_TRACE(till.name.toStdString());
        EXPECT_EQ(filesIn(pollOf(till)), QStringList({"harvester.zip", "updateok.txt"}));
        // The flag is one line: the time it was written.
        EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\r\n$")
                        .match(QString::fromLatin1(readFile(pollOf(till) + "updateok.txt")))
                        .hasMatch());
        QTemporaryDir unpacked;
        ASSERT_TRUE(ZipArchive::extractTo(pollOf(till) + "harvester.zip", unpacked.path()).ok);
        EXPECT_EQ(filesIn(unpacked.path()), tableFiles);
        EXPECT_EQ(filesIn(till.share + "Images"), QStringList({"0000000100.jpg", "Logo.jpg"}));
        EXPECT_EQ(QFileInfo(till.share + "Images/Logo.jpg").lastModified(), PictureTime);
    }
    EXPECT_EQ(readFile(till1.share + "Images/0000000100.jpg"), "till's own copy");
    EXPECT_EQ(readFile(till2.share + "Images/0000000100.jpg"), "the jumper");
    // The archive lives on the back office only during the run.
    EXPECT_FALSE(QFile::exists(pollFolder + "harvester.zip"));

    const QStringList log = texts(run.log());
    const QStringList expectedInOrder = {
        "Started Data Polling by: ANNA", "Polling data.", "From: " + settings().description(),
        "To: " + pollFolder + "tempdb", "Copying File: COMPANY.tbl", "Copied File: COMPANY.tbl",
        "Copied File: BRANCHSTOCK.tbl", "Compressing polling data...", "Started Polling Data To: TILL1",
        till1.share + " directory exists!", "Polling images.", "Copying File: 0000000100.jpg",
        "Copied File: 0000000100.jpg", "Finished Polling Data To: TILL1", "Started Polling Data To: TILL2",
        "Finished Polling Data To: TILL2", "Finished Data Polling by: ANNA", "Polling Errors: 0", "Found: 0 Error(s)!"};
    qsizetype at = 0;
    for (const QString &text : expectedInOrder) {
        const qsizetype found = log.indexOf(text, at);
        EXPECT_GE(found, 0) << "missing after line " << at << ": " << text.toStdString();
        at = found < 0 ? at : found + 1;
    }
    EXPECT_TRUE(log.filter(QRegularExpression("^Duration MilliSeconds: \\d+; Seconds: \\d+;  Minutes: \\d+$")).size() == 1);

    // The saved log: named by the end time, every line but its own "Saved log file:" line.
    const QStringList saved = filesIn(pollFolder + "Comms");
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d{6}\\.txt$").match(saved.first()).hasMatch());
    EXPECT_EQ(run.savedLogFile(), pollFolder + "Comms/" + saved.first());
    EXPECT_EQ(log.last(), "Saved log file: " + run.savedLogFile());
    EXPECT_EQ(readFile(run.savedLogFile()), (run.log().mid(0, run.log().size() - 1).join("\r\n") + "\r\n").toLatin1());
}

TEST_P(PollRunTest, OneMissingShareCountsThreeErrorsAndTheOtherTillsStillGetTheirFlags)
{
    const PollTill till1 = makeTill("TILL1");
    const PollTill gone = missingTill("TILL2");
    const PollTill till3 = makeTill("TILL3");

    PollRun run(session(), setup());
    run.run({till1, gone, till3});

    EXPECT_EQ(run.errorCount(), 3);
    const QStringList log = texts(run.log());
    const QString root = gone.share.chopped(1);
    EXPECT_TRUE(log.contains("ERROR: " + gone.share + " directory does not exist!"));
    EXPECT_TRUE(log.contains("ERROR: " + root + "/Images does not directory exist!"));
    EXPECT_TRUE(log.contains("ERROR: " + root + "/HARVESTER does not directory exist!"));
    EXPECT_TRUE(log.contains("Polling Errors: 3"));
    // The till left without its data is named in the summary, not only in the log.
    EXPECT_EQ(run.finalMessage(), "Finished Polling Data!  Found: 3 Error(s)!  Not delivered to: TILL2.");
    EXPECT_EQ(run.undeliveredTills(), QStringList{"TILL2"});
    EXPECT_TRUE(log.contains("Not delivered to: TILL2."));
    for (const PollTill &till : {till1, till3})
        EXPECT_EQ(filesIn(pollOf(till)), QStringList({"harvester.zip", "updateok.txt"})) << till.name.toStdString();
}

// A hand-edited Tills.txt line "X=" (or a share that is no full path) would resolve against the
// folder Harvester was started from: that till is refused with one error, the others are served.
TEST_P(PollRunTest, ATillWithoutAFullSharePathIsRefusedAndTheOthersServed)
{
    struct Case
    {
        QString share;
        QString error;
    };
    const QList<Case> cases = {
        {"", "ERROR: Till X has no share path in Tills.txt!"},
        {"  ", "ERROR: Till X has no share path in Tills.txt!"},
        {"briskoPOS\\", "ERROR: The share path briskoPOS\\ of till X is not a full path!"},
        {folder.filePath("tills/TILL1/../../outside/"),
         "ERROR: The share path " + folder.filePath("tills/TILL1/../../outside/")
             + " of till X leads out of its folder through \"..\"!"},
        {folder.filePath("tills/TILL1/briskoPOS\\..\\briskoPOS\\"),
         "ERROR: The share path " + folder.filePath("tills/TILL1/briskoPOS\\..\\briskoPOS\\")
             + " of till X leads out of its folder through \"..\"!"},
    };
    QTemporaryDir startFolder;
    ASSERT_TRUE(QDir().mkpath(startFolder.filePath("Images")));
    ASSERT_TRUE(QDir().mkpath(startFolder.filePath("HARVESTER")));
    ASSERT_TRUE(QDir().mkpath(startFolder.filePath("briskoPOS/Images")));
    ASSERT_TRUE(QDir().mkpath(startFolder.filePath("briskoPOS/HARVESTER")));
    ASSERT_TRUE(QDir().mkpath(folder.filePath("outside/Images")));
    ASSERT_TRUE(QDir().mkpath(folder.filePath("outside/HARVESTER")));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(startFolder.path()));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.share.toStdString());
        QDir(folder.filePath("tills")).removeRecursively();
        const PollTill till1 = makeTill("TILL1");
        const PollTill till3 = makeTill("TILL3");

        PollRun run(session(), setup());
        run.run({till1, {"X", c.share}, till3});

        EXPECT_EQ(run.errorCount(), 1);
        const QStringList log = texts(run.log());
        const qsizetype started = log.indexOf("Started Polling Data To: X");
        ASSERT_GE(started, 0);
        EXPECT_EQ(log.mid(started, 3), (QStringList{"Started Polling Data To: X", c.error, "Finished Polling Data To: X"}));
        EXPECT_EQ(run.refusedTills(), QStringList{c.error});
        for (const PollTill &till : {till1, till3}) {
            EXPECT_EQ(filesIn(pollOf(till)), QStringList({"harvester.zip", "updateok.txt"})) << till.name.toStdString();
            EXPECT_EQ(readFile(till.share + "Images/0000000100.jpg"), "the jumper");
        }
        for (const char *sub : {"Images", "HARVESTER", "briskoPOS/Images", "briskoPOS/HARVESTER"})
            EXPECT_TRUE(filesIn(startFolder.filePath(sub)).isEmpty()) << sub;
        for (const char *sub : {"outside/Images", "outside/HARVESTER"})
            EXPECT_TRUE(filesIn(folder.filePath(sub)).isEmpty()) << sub;
    }
    QDir::setCurrent(before);
}

// Without a package no till's archive or flag is touched, but the pictures are still sent.
TEST_P(PollRunTest, AFailedPackageTouchesNoTillsArchiveOrFlag)
{
    struct Case
    {
        const char *what;
        bool withoutCrunza;
        const char *dropTable;
        int errors;
        QString logged;
    };
    const QList<Case> cases = {
        {"Crunza missing", true, nullptr, 1, "ERROR: Failed to compress data."},
        {"a table that cannot be read", false, "RECEIPT", 2, "ERROR: Copying File To: " + pollFolder + "tempdb/RECEIPT.tbl"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder.filePath("tills")).removeRecursively();
        const PollTill till = makeTill("TILL1");
        writeFile(pollOf(till) + "harvester.zip", "the last delivery");
        writeFile(pollOf(till) + "updateok.txt", "2026-01-01 08:00:00\r\n");
        if (c.dropTable)
            execute(QStringLiteral("DROP TABLE %1").arg(c.dropTable));
        QTemporaryDir noPrograms;

        PollRun run(session(), setup(c.withoutCrunza ? noPrograms.path() : QStringLiteral(BRISKO_PROGRAMS_FOLDER)));
        run.run({till});

        EXPECT_EQ(run.errorCount(), c.errors);
        EXPECT_TRUE(texts(run.log()).contains(c.logged)) << texts(run.log()).join('\n').toStdString();
        EXPECT_TRUE(texts(run.log()).contains("ERROR: Failed to compress data."));
        EXPECT_EQ(readFile(pollOf(till) + "harvester.zip"), "the last delivery");
        EXPECT_EQ(readFile(pollOf(till) + "updateok.txt"), "2026-01-01 08:00:00\r\n");
        EXPECT_EQ(readFile(till.share + "Images/0000000100.jpg"), "the jumper");
    }
}

// The eight files show the database at one moment, whatever is written meanwhile.
TEST_P(PollRunTest, TheTablesAreExportedAsOneSnapshot)
{
    const auto stockTotal = [this] {
        DbQuery query(session(), "SELECT SUM(STOCK_QUANTITY) AS TOTAL FROM BRANCHSTOCK");
        query.open();
        return query.integer("TOTAL");
    };
    const qint64 totalBefore = stockTotal();
    DbQuery rows(session(), "SELECT ID FROM BRANCHSTOCK ORDER BY ID");
    rows.open();
    const qint64 from = rows.integer("ID");
    rows.next();
    const qint64 to = rows.integer("ID");
    rows.close();

    std::unique_ptr<DbSession> writer = openSession();
    const auto move = [&writer](qint64 id, int quantity) {
        DbQuery update(*writer, "UPDATE BRANCHSTOCK SET STOCK_QUANTITY = STOCK_QUANTITY + :QUANTITY WHERE ID = :ID");
        update.bindValue(":QUANTITY", quantity);
        update.bindValue(":ID", id);
        update.exec();
    };
    PollRun::Hooks hooks;
    hooks.beforeTable = [&](const QString &table) {
        if (table == "PRODUCTS") {
            // A new product with its branch stock, in one transaction, after the export began.
            DbTransaction transaction(*writer);
            writer->execute("INSERT INTO PRODUCTS (PLU, ROOT_PLU, DESCRIPTION) VALUES ('0000077700', '00000777', 'NEW')");
            writer->execute("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, STOCK_QUANTITY) VALUES ('0000077700', '00000777', 1, 9)");
            transaction.commit();
        }
        if (table == "BRANCHSTOCK")
            move(from, -5);  // the stock leaves one row now and reaches the other after the export
    };
    PollRun run(session(), setup(), hooks);
    ASSERT_TRUE(run.buildPackage()) << texts(run.log()).join('\n').toStdString();
    move(to, 5);

    // Read as the till reads them: from the archive.
    QTemporaryDir unpacked;
    ASSERT_TRUE(ZipArchive::extractTo(run.archiveFile(), unpacked.path()).ok);
    const QString branchStock = TableFiles::fileName(unpacked.path(), "BRANCHSTOCK");
    EXPECT_EQ(column(branchStock, "SELECT SUM(STOCK_QUANTITY) FROM BRANCHSTOCK").value(0).toLongLong(), totalBefore);
    EXPECT_EQ(stockTotal(), totalBefore + 9);
    const QVariantList products = column(TableFiles::fileName(unpacked.path(), "PRODUCTS"), "SELECT PLU FROM PRODUCTS");
    const QVariantList stockPlus = column(branchStock, "SELECT DISTINCT PLU FROM BRANCHSTOCK");
    ASSERT_FALSE(stockPlus.isEmpty());
    for (const QVariant &plu : stockPlus)
        EXPECT_TRUE(products.contains(plu)) << plu.toString().toStdString();
    EXPECT_FALSE(products.contains(QVariant(QStringLiteral("0000077700"))));
}

// A link put in a till's folder in place of the archive, the flag or a picture is never written
// through: the file it points to stays as it was, and that till counts an error and gets no flag.
TEST_P(PollRunTest, ALinkInATillsFolderIsNeverWrittenThrough)
{
    const QString precious = folder.filePath("precious.txt");
    for (const char *linked : {"HARVESTER/harvester.zip", "Images/Logo.jpg"}) {
        SCOPED_TRACE(linked);
        QDir(folder.filePath("tills")).removeRecursively();
        writeFile(precious, "not the tills' business");
        const PollTill till1 = makeTill("TILL1");
        const PollTill till2 = makeTill("TILL2");
        ASSERT_TRUE(QFile::link(precious, till1.share + linked));

        PollRun run(session(), setup());
        run.run({till1, till2});

        EXPECT_EQ(run.errorCount(), 1) << texts(run.log()).join('\n').toStdString();
        EXPECT_EQ(readFile(precious), "not the tills' business");
        EXPECT_TRUE(QFileInfo(till1.share + linked).isSymLink());
        EXPECT_FALSE(QFile::exists(pollOf(till1) + "updateok.txt"));
        EXPECT_EQ(filesIn(pollOf(till2)), QStringList({"harvester.zip", "updateok.txt"}));
    }
}

// A till whose share, HARVESTER or Images folder is a link to a folder elsewhere: nothing is
// written into the link's target, the refused folder counts an error and that till gets no
// flag; the other till is served.
TEST_P(PollRunTest, ALinkedShareOrFolderIsRefusedAndNothingIsWrittenThroughIt)
{
    const struct
    {
        const char *linked;  // below the till's root; empty: the root itself
        int errors;
    } cases[] = {{"HARVESTER", 1}, {"Images", 1}, {"", 3}};
    const QString elsewhere = folder.filePath("elsewhere");
    for (const auto &test : cases) {
        SCOPED_TRACE(test.linked);
        QDir(folder.filePath("tills")).removeRecursively();
        QDir(elsewhere).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(elsewhere + "/HARVESTER"));
        ASSERT_TRUE(QDir().mkpath(elsewhere + "/Images"));
        const PollTill till1 = makeTill("TILL1");
        const PollTill till2 = makeTill("TILL2");
        const QString linked = till1.share.chopped(1) + (*test.linked ? "/" + QString(test.linked) : QString());
        ASSERT_TRUE(QDir(linked).removeRecursively());
        ASSERT_TRUE(QFile::link(*test.linked ? elsewhere + "/" + test.linked : elsewhere, linked));

        PollRun run(session(), setup());
        run.run({till1, till2});

        EXPECT_EQ(run.errorCount(), test.errors) << texts(run.log()).join('\n').toStdString();
        EXPECT_TRUE(texts(run.log()).contains("ERROR: " + linked + ": a link, not a folder: nothing is written into it!"))
            << texts(run.log()).join('\n').toStdString();
        EXPECT_TRUE(filesIn(elsewhere + "/HARVESTER").isEmpty());
        EXPECT_TRUE(filesIn(elsewhere + "/Images").isEmpty());
        EXPECT_EQ(filesIn(pollOf(till2)), QStringList({"harvester.zip", "updateok.txt"}));
    }
}

// The archive and the work tables hold the staff's passwords: on the till the archive is its
// owner's only (also over an older one readable by all), the work tables are the poll's account's
// only while they exist, and neither they nor the back office's archive outlive the run. The
// pictures stay readable by every account.
TEST_P(PollRunTest, TheStaffsPasswordsAreLeftReadableNowhere)
{
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    const PollTill till = makeTill("TILL1");
    writeFile(pollOf(till) + "harvester.zip", "last week's");
    ASSERT_TRUE(QFile::setPermissions(pollOf(till) + "harvester.zip", QFile::permissions(pollOf(till) + "harvester.zip") | others));
    PollRun::Hooks hooks;
    QFileDevice::Permissions workFolderRights;
    hooks.beforeTable = [&](const QString &) { workFolderRights = QFileInfo(pollFolder + "tempdb").permissions(); };

    PollRun run(session(), setup(), hooks);
    run.run({till});

    EXPECT_EQ(run.errorCount(), 0) << texts(run.log()).join('\n').toStdString();
    EXPECT_EQ(workFolderRights & (others | QFileDevice::ExeGroup | QFileDevice::ExeOther), QFileDevice::Permissions());
    EXPECT_FALSE(QFileInfo::exists(pollFolder + "tempdb"));
    EXPECT_FALSE(QFileInfo::exists(pollFolder + "harvester.zip"));
    EXPECT_NE(readFile(pollOf(till) + "harvester.zip"), "last week's");
    EXPECT_EQ(QFileInfo(pollOf(till) + "harvester.zip").permissions() & others, QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo(till.share + "Images/Logo.jpg").permissions() & QFileDevice::ReadOther);
}

// A disk that fills up while a till's archive or flag is written: that till counts an error,
// has no flag (so it never applies a broken archive), and keeps its last archive when the new
// one could not be written whole.
TEST_P(PollRunTest, ADeliveryNotWrittenWholeIsAnErrorAndWritesNoFlag)
{
    // A disk with room for the blocks that fit, as fits says.
    class FullDisk : public ReplacingWriter
    {
    public:
        explicit FullDisk(std::function<bool(qint64)> fits) : m_fits(std::move(fits)) {}

    protected:
        qint64 writeBlock(int fd, const char *data, qint64 size) override
        {
            if (!m_fits(size)) {
                errno = ENOSPC;
                return -1;
            }
            return ReplacingWriter::writeBlock(fd, data, size);
        }

    private:
        std::function<bool(qint64)> m_fits;
    };
    const qint64 flagSize = qint64(sizeof("2026-01-01 08:00:00\r\n")) - 1;
    struct Case
    {
        const char *what;
        std::function<bool(qint64)> fits;
        bool lastArchiveKept;
    };
    const QList<Case> cases = {
        {"while the archive is written", [](qint64) { return false; }, true},
        {"while the flag is written", [flagSize](qint64 size) { return size != flagSize; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder.filePath("tills")).removeRecursively();
        const PollTill till = makeTill("TILL1");
        // The pictures are there already: only the archive and the flag are written.
        writeFile(till.share + "Images/0000000100.jpg", "the jumper", PictureTime);
        writeFile(till.share + "Images/Logo.jpg", "the logo", PictureTime);
        writeFile(pollOf(till) + "harvester.zip", "the last delivery");
        writeFile(pollOf(till) + "updateok.txt", "2026-01-01 08:00:00\r\n");
        FullDisk disk(c.fits);
        PollRun::Setup full = setup();
        full.writer = &disk;

        PollRun run(session(), full);
        run.run({till});

        EXPECT_EQ(run.errorCount(), 1) << texts(run.log()).join('\n').toStdString();
        EXPECT_TRUE(texts(run.log()).join('\n').contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));
        EXPECT_FALSE(QFile::exists(pollOf(till) + "updateok.txt"));
        EXPECT_EQ(readFile(pollOf(till) + "harvester.zip") == "the last delivery", c.lastArchiveKept);
        EXPECT_EQ(filesIn(pollOf(till)), QStringList({"harvester.zip"}));
    }
}

// The log goes to Comms/ line by line while the run works, so a run stopped part way leaves
// what it did; at the end the file takes the run's end time as its name.
TEST_P(PollRunTest, TheRunLogIsWrittenAsTheRunGoes)
{
    const PollTill till = makeTill("TILL1");
    QStringList seenFiles;
    QByteArray seenContent;
    QStringList logSoFar;
    PollRun *running = nullptr;
    PollRun::Hooks hooks;
    hooks.beforeTable = [&](const QString &table) {
        if (table != "PRODUCTS")
            return;
        seenFiles = filesIn(pollFolder + "Comms");
        if (seenFiles.size() == 1)
            seenContent = readFile(pollFolder + "Comms/" + seenFiles.first());
        logSoFar = running->log();
    };
    PollRun run(session(), setup(), hooks);
    running = &run;
    run.run({till});

    ASSERT_EQ(seenFiles.size(), 1);
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d{6} unfinished\\.txt$").match(seenFiles.first()).hasMatch())
        << seenFiles.first().toStdString();
    ASSERT_GT(logSoFar.size(), 3);
    EXPECT_EQ(seenContent, (logSoFar.join("\r\n") + "\r\n").toLatin1());
    // Renamed at the end: one saved log, nothing unfinished left.
    const QStringList saved = filesIn(pollFolder + "Comms");
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(pollFolder + "Comms/" + saved.first(), run.savedLogFile());
    EXPECT_TRUE(readFile(run.savedLogFile()).startsWith(seenContent));
}

// The window's Files list names everything a delivery carries, so the user sees what is sent.
TEST(PollRunKinds, NameEveryTableOfADeliveryAndThePictures)
{
    for (const QString &table : MasterDataDelivery::tables())
        EXPECT_TRUE(PollRun::Kinds().contains(table)) << table.toStdString();
    EXPECT_TRUE(PollRun::Kinds().contains("IMAGES"));
}

INSTANTIATE_DATABASE_TEST(PollRunTest);

} // namespace
