// One data poll over a large shop: 200,000 products with varied texts and 600,000 BRANCHSTOCK
// rows (3 branches). The steps of the package for one till, each on its own and together:
// the eight table files, Crunza packing them at its maximum compression, and the copy of the
// archive with its flag into a till root. On the embedded database always, on PostgreSQL when
// BRISKO_TEST_PG* name a server. Crunza is taken from build/bin beside the benchmarks' folder.
// Export and Apply (the till loading the eight files) run the raw engines' same copy in the
// same iteration (sqlite3: ATTACH and INSERT ... SELECT; libpq: COPY out into a prepared
// SQLite insert) and report both times, their CPU times and the ratio.
// TaskRun/n: the Harvester program itself as the scheduler starts it ("Harvester task", no
// display) on the demo shop with n tills in Tills.txt whose shares are not there (nothing to
// copy): the cost of the run per till. It reports the run's own duration from its saved log
// (run_s) beside the program's wall time, which holds the start and the 5 s task delay.
#include "distribution/harvester/pollrun.h"
#include "distribution/harvester/testing/officefolder.h"

#include "core/masterdatadelivery.h"
#include "distribution/harvester/tilllist.h"
#include "platform/db/tablefiles.h"

#include "core/money.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/testdatabase.h"
#include "scenarios/rawengines.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

constexpr int Products = 200000;
constexpr int Branches = 3;

const QStringList Words = {
    "JUMPER", "CARDIGAN", "SHIRT", "BLOUSE", "TROUSERS", "JEANS", "SKIRT", "DRESS", "COAT", "JACKET", "SCARF",
    "GLOVES", "HAT", "SOCKS", "TIGHTS", "VEST", "TOP", "HOODIE", "FLEECE", "PARKA", "CHINOS", "SHORTS", "BELT",
    "WOOL", "COTTON", "LINEN", "SILK", "DENIM", "CORD", "KNIT", "STRIPED", "CHECKED", "PLAIN", "FLORAL", "SLIM",
    "LOOSE", "LONG", "SHORT", "SLEEVE", "NECK", "ROUND", "CREW", "POLO", "BUTTON", "ZIP", "HOOD", "LINED",
    "NAVY", "BLACK", "WHITE", "GREY", "RED", "GREEN", "BLUE", "CREAM", "CAMEL", "OLIVE", "RUST", "PINK", "TEAL"};
const QStringList Sizes = {"XS", "S", "M", "L", "XL", "XXL", "8", "10", "12", "14", "16", "18", "28R", "30R", "32L"};

QString words(QRandomGenerator &random, int count)
{
    QStringList picked;
    for (int i = 0; i < count; ++i)
        picked.append(Words.at(int(random.bounded(Words.size()))));
    return picked.join(u' ');
}

QString code(QRandomGenerator &random, int length)
{
    static const QString letters = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ0123456789");
    QString text;
    for (int i = 0; i < length; ++i)
        text.append(letters.at(int(random.bounded(letters.size()))));
    return text;
}

void fillShop(DbSession &session)
{
    QRandomGenerator random(20261217);
    DbTransaction transaction(session);
    for (int branch = 1; branch <= Branches; ++branch)
        session.execute(QStringLiteral("INSERT INTO BRANCHES (ID, NAME) VALUES (%1, 'BRANCH %1')").arg(branch));
    session.execute(QStringLiteral("INSERT INTO STAFF (ID, USERNAME) VALUES (1, 'ANNA')"));
    DbQuery insert(session, QStringLiteral(
        "INSERT INTO PRODUCTS (PLU, ROOT_PLU, DESCRIPTION, SKU, SERIAL_NO, EXTERNAL_BARCODE, SUPPLIER_ID, SUPPLIER_NAME, "
        "CATEGORY_ID, CATEGORY_NAME, DEPARTMENT_ID, DEPARTMENT_NAME, VAT_ID, VAT_NAME, VAT_RATE, CURRENT_COST_PRICE, "
        "RETAIL_PRICE, DATE_CREATED, COMMENTS, STYLE, COLOUR_ID, COLOUR_NAME, SIZE_NAME) VALUES (:PLU, :ROOT, :DESCRIPTION, "
        ":SKU, :SERIAL, :BARCODE, :SUPPLIER, :SUPPLIER_NAME, :CATEGORY, :CATEGORY_NAME, :DEPARTMENT, :DEPARTMENT_NAME, 1, "
        "'STANDARD', 20, :COST, :PRICE, :CREATED, :COMMENTS, :STYLE, :COLOUR, :COLOUR_NAME, :SIZE)"));
    const QDate firstDay(2020, 1, 1);
    for (int i = 1; i <= Products; ++i) {
        const QString plu = QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0'));
        const int supplier = int(random.bounded(120)) + 1;
        const int category = int(random.bounded(30)) + 1;
        insert.bindValue(QStringLiteral("PLU"), plu);
        insert.bindValue(QStringLiteral("ROOT"), plu.left(8));
        insert.bindValue(QStringLiteral("DESCRIPTION"), words(random, 3 + int(random.bounded(3))));
        insert.bindValue(QStringLiteral("SKU"), code(random, 10));
        insert.bindValue(QStringLiteral("SERIAL"), random.bounded(4) == 0 ? code(random, 12) : QString());
        insert.bindValue(QStringLiteral("BARCODE"), QStringLiteral("50%1").arg(random.bounded(1000000000u), 11, 10, QLatin1Char('0')));
        insert.bindValue(QStringLiteral("SUPPLIER"), supplier);
        insert.bindValue(QStringLiteral("SUPPLIER_NAME"), QStringLiteral("SUPPLIER ") + words(random, 1));
        insert.bindValue(QStringLiteral("CATEGORY"), category);
        insert.bindValue(QStringLiteral("CATEGORY_NAME"), QStringLiteral("CATEGORY %1").arg(category));
        insert.bindValue(QStringLiteral("DEPARTMENT"), category % 8);
        insert.bindValue(QStringLiteral("DEPARTMENT_NAME"), QStringLiteral("DEPARTMENT %1").arg(category % 8));
        const qint64 cost = 100 + random.bounded(9000);
        insert.bindValue(QStringLiteral("COST"), Money::fromUnits(cost * 100));
        insert.bindValue(QStringLiteral("PRICE"), Money::fromUnits(cost * 250 + 9900));
        insert.bindValue(QStringLiteral("CREATED"), firstDay.addDays(random.bounded(2500)));
        insert.bindValue(QStringLiteral("COMMENTS"), random.bounded(3) == 0 ? words(random, 8 + int(random.bounded(12))) : QString());
        insert.bindValue(QStringLiteral("STYLE"), code(random, 6));
        insert.bindValue(QStringLiteral("COLOUR"), int(random.bounded(40)));
        insert.bindValue(QStringLiteral("COLOUR_NAME"), Words.at(47 + int(random.bounded(13))));
        insert.bindValue(QStringLiteral("SIZE"), Sizes.at(int(random.bounded(Sizes.size()))));
        insert.exec();
    }
    // Each product at each branch, with varied figures and now and then a price of its own.
    session.execute(QStringLiteral(
        "INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, BRANCH_NAME, STOCK_QUANTITY, MIN_STOCK_QUANTITY, "
        "MAX_STOCK_QUANTITY, BSRETAIL_PRICE) "
        "SELECT P.PLU, P.ROOT_PLU, B.ID, B.NAME, (P.ID * 7 + B.ID * 13) % 97, (P.ID + B.ID) % 5, 20 + (P.ID * B.ID) % 30, "
        "CASE WHEN (P.ID + B.ID) % 11 = 0 THEN P.RETAIL_PRICE - 1 ELSE 0 END "
        "FROM PRODUCTS P CROSS JOIN BRANCHES B"));
    transaction.commit();
    if (session.isPostgres())
        for (const char *table : {"PRODUCTS", "BRANCHSTOCK", "BRANCHES"})
            session.execute(QStringLiteral("ANALYZE %1").arg(QLatin1String(table)));
}

struct Shop
{
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<DbSession> session;
};

// Closed by main before the application object goes: a session outliving it crashes at exit.
std::map<DbBackend, Shop> &shops()
{
    static std::map<DbBackend, Shop> made;
    return made;
}

Shop &shop(DbBackend backend)
{
    Shop &shop = shops()[backend];
    if (!shop.database) {
        QElapsedTimer timer;
        timer.start();
        shop.database = std::make_unique<TestDatabase>(backend);
        shop.session = std::make_unique<DbSession>();
        shop.session->connect(shop.database->settings());
        SchemaLoader(SchemaLoader::findSchemaFile()).createTables(*shop.session);
        fillShop(*shop.session);
        std::cerr << TestDatabase::backendName(backend).toStdString() << ": " << Products << " products and "
                  << Products * Branches << " branch stock rows made in " << timer.elapsed() / 1000.0 << " s\n";
    }
    return shop;
}

QString programsFolder()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).absolutePath();
}

// Wall and CPU seconds of this process for one part of an iteration.
class Stopwatch
{
public:
    Stopwatch() : m_cpu(cpuSeconds()) { m_wall.start(); }
    double wall() const { return double(m_wall.nsecsElapsed()) / 1e9; }
    double cpu() const { return cpuSeconds() - m_cpu; }

private:
    static double cpuSeconds()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
             + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    QElapsedTimer m_wall;
    double m_cpu;
};

// The bare engines doing the same copies, every statement prepared once.
namespace raw {

class Sqlite
{
public:
    explicit Sqlite(const QString &path)
    {
        if (sqlite3_open(QFile::encodeName(path).constData(), &m_db) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        exec("PRAGMA busy_timeout = 10000");
    }
    ~Sqlite() { sqlite3_close(m_db); }
    Sqlite(const Sqlite &) = delete;
    Sqlite &operator=(const Sqlite &) = delete;
    sqlite3 *get() const { return m_db; }
    void exec(const QString &sql)
    {
        char *error = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "failed";
            sqlite3_free(error);
            throw std::runtime_error(message + " in " + sql.toStdString());
        }
    }
    QString text(const QString &sql)
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr);
        QString result;
        if (statement && sqlite3_step(statement) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3 *m_db = nullptr;
};

// The table file's definition as the project wrote it, so both write the same tables.
QString createStatement(const QString &projectFile, const QString &table)
{
    Sqlite file(projectFile);
    return file.text(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '%1'").arg(table));
}

QString attachedCreate(const QString &create, const QString &table)
{
    QString sql = create;
    return sql.replace(QStringLiteral("CREATE TABLE \"%1\"").arg(table), QStringLiteral("CREATE TABLE f.\"%1\"").arg(table));
}

void exportSqlite(const QString &backOfficeFile, const QString &projectFolder, const QString &rawFolder)
{
    Sqlite backOffice(backOfficeFile);
    for (const QString &table : MasterDataDelivery::tables()) {
        const QString target = TableFiles::fileName(rawFolder, table);
        QFile::remove(target);
        backOffice.exec(QStringLiteral("ATTACH DATABASE '%1' AS f").arg(target));
        backOffice.exec(QStringLiteral("PRAGMA f.journal_mode = OFF"));
        backOffice.exec(attachedCreate(createStatement(TableFiles::fileName(projectFolder, table), table), table));
        backOffice.exec(QStringLiteral("INSERT INTO f.\"%1\" SELECT * FROM main.\"%1\"").arg(table));
        backOffice.exec(QStringLiteral("DETACH DATABASE f"));
    }
}

void pgCheck(PGconn *connection, PGresult *result, ExecStatusType expected)
{
    const bool ok = PQresultStatus(result) == expected;
    PQclear(result);
    if (!ok)
        throw std::runtime_error(PQerrorMessage(connection));
}

void exportPostgres(const DbConnectionSettings &settings, const QString &projectFolder, const QString &rawFolder)
{
    PGconn *connection = RawEngines::connectRaw(settings);
    std::unique_ptr<PGconn, void (*)(PGconn *)> closer(connection, PQfinish);
    pgCheck(connection, PQexec(connection, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"), PGRES_COMMAND_OK);
    for (const QString &table : MasterDataDelivery::tables()) {
        const QString target = TableFiles::fileName(rawFolder, table);
        QFile::remove(target);
        Sqlite file(target);
        file.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
        file.exec(createStatement(TableFiles::fileName(projectFolder, table), table));
        int columns = 0;
        {
            sqlite3_stmt *probe = nullptr;
            sqlite3_prepare_v2(file.get(), QStringLiteral("SELECT * FROM \"%1\"").arg(table).toUtf8().constData(), -1, &probe, nullptr);
            columns = sqlite3_column_count(probe);
            sqlite3_finalize(probe);
        }
        QStringList marks;
        for (int i = 0; i < columns; ++i)
            marks.append(QStringLiteral("?"));
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(file.get(), QStringLiteral("INSERT INTO \"%1\" VALUES (%2)").arg(table, marks.join(u',')).toUtf8().constData(),
                           -1, &insert, nullptr);
        file.exec(QStringLiteral("BEGIN"));
        pgCheck(connection, PQexec(connection, QStringLiteral("COPY %1 TO STDOUT").arg(table.toLower()).toUtf8().constData()),
                PGRES_COPY_OUT);
        char *row = nullptr;
        int length = 0;
        while ((length = PQgetCopyData(connection, &row, 0)) > 0) {
            const char *end = row + length - 1;  // without the line end
            const char *field = row;
            for (int i = 0; i < columns; ++i) {
                const char *fieldEnd = static_cast<const char *>(memchr(field, '\t', size_t(end - field)));
                if (!fieldEnd)
                    fieldEnd = end;
                if (fieldEnd - field == 2 && field[0] == '\\' && field[1] == 'N')
                    sqlite3_bind_null(insert, i + 1);
                else
                    sqlite3_bind_text(insert, i + 1, field, int(fieldEnd - field), SQLITE_STATIC);
                field = fieldEnd < end ? fieldEnd + 1 : end;
            }
            sqlite3_step(insert);
            sqlite3_reset(insert);
            PQfreemem(row);
        }
        while (PGresult *result = PQgetResult(connection))
            PQclear(result);
        sqlite3_finalize(insert);
        file.exec(QStringLiteral("COMMIT"));
    }
    pgCheck(connection, PQexec(connection, "COMMIT"), PGRES_COMMAND_OK);
}

void apply(const QString &tillFile, const QString &filesFolder)
{
    Sqlite till(tillFile);
    const QStringList &tables = MasterDataDelivery::tables();
    for (int i = 0; i < tables.size(); ++i)
        till.exec(QStringLiteral("ATTACH DATABASE '%1' AS f%2").arg(TableFiles::fileName(filesFolder, tables.at(i))).arg(i));
    till.exec(QStringLiteral("BEGIN IMMEDIATE"));
    for (int i = 0; i < tables.size(); ++i) {
        till.exec(QStringLiteral("DELETE FROM main.\"%1\"").arg(tables.at(i)));
        till.exec(QStringLiteral("INSERT INTO main.\"%1\" SELECT * FROM f%2.\"%1\"").arg(tables.at(i)).arg(i));
    }
    till.exec(QStringLiteral("COMMIT"));
    for (int i = 0; i < tables.size(); ++i)
        till.exec(QStringLiteral("DETACH DATABASE f%1").arg(i));
}

} // namespace raw

void reportAgainstRaw(benchmark::State &state, double projectWall, double projectCpu, double rawWall, double rawCpu)
{
    state.counters["project_s"] = projectWall;
    state.counters["project_cpu_s"] = projectCpu;
    state.counters["raw_s"] = rawWall;
    state.counters["raw_cpu_s"] = rawCpu;
    state.counters["ratio"] = rawWall > 0 ? projectWall / rawWall : 0;
}

// The till applying the eight table files (TMasterDataUpdate's load) into a till database that
// already holds the same data, beside the raw ATTACH and INSERT ... SELECT into a twin till.
void Apply(benchmark::State &state)
{
    Shop &data = shop(DbBackend::SQLite);
    QTemporaryDir folder;
    const QString files = folder.filePath(QStringLiteral("files"));
    {
        DbTransaction snapshot(*data.session, DbTransaction::Mode::ReadOnly);
        for (const QString &table : MasterDataDelivery::tables())
            TableFiles::writeTableFile(*data.session, table, files);
    }
    std::vector<std::unique_ptr<DbSession>> tills;
    QStringList tillFiles;
    for (const QString &name : {QStringLiteral("till"), QStringLiteral("raw-till")}) {
        const QString tillFolder = folder.filePath(name);
        DbSession::createEmbeddedDatabase(tillFolder);
        tills.push_back(std::make_unique<DbSession>());
        tills.back()->connect(DbConnectionSettings::embedded(tillFolder));
        SchemaLoader(SchemaLoader::findSchemaFile()).createTables(*tills.back());
        TableFiles::replaceTables(*tills.back(), MasterDataDelivery::tables(), files);
        tillFiles.append(DbSession::embeddedDatabaseFile(tillFolder));
    }
    tills.back()->disconnect();
    double projectWall = 0, projectCpu = 0, rawWall = 0, rawCpu = 0;
    for (auto _ : state) {
        Stopwatch project;
        TableFiles::replaceTables(*tills.front(), MasterDataDelivery::tables(), files);
        projectWall += project.wall();
        projectCpu += project.cpu();
        state.PauseTiming();
        Stopwatch bare;
        raw::apply(tillFiles.back(), files);
        rawWall += bare.wall();
        rawCpu += bare.cpu();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    reportAgainstRaw(state, projectWall / n, projectCpu / n, rawWall / n, rawCpu / n);
}

enum class Step { Export, Package, WholeForOneTill };

// Export: the eight table files; Package: export and Crunza; WholeForOneTill: the package, then
// the archive and flag copied into one till root (no pictures).
void Poll(benchmark::State &state, DbBackend backend, Step step)
{
    Shop &data = shop(backend);
    QTemporaryDir folder;
    const QString till = folder.filePath(QStringLiteral("till/"));
    QDir().mkpath(till + QStringLiteral("Images"));
    QDir().mkpath(till + QStringLiteral("HARVESTER"));
    PollRun::Setup setup;
    setup.pollFolder = folder.filePath(QStringLiteral("poll"));
    setup.imagesFolder = folder.filePath(QStringLiteral("no-images"));
    setup.programsFolder = programsFolder();
    QDir().mkpath(setup.pollFolder);
    qint64 archiveBytes = 0;
    double projectWall = 0, projectCpu = 0, rawWall = 0, rawCpu = 0;
    const QString rawFolder = folder.filePath(QStringLiteral("raw"));
    QDir().mkpath(rawFolder);
    for (auto _ : state) {
        PollRun run(*data.session, setup);
        bool ok = true;
        if (step == Step::Export) {
            Stopwatch project;
            ok = run.exportTables();
            projectWall += project.wall();
            projectCpu += project.cpu();
            state.PauseTiming();
            Stopwatch bare;
            if (backend == DbBackend::SQLite)
                raw::exportSqlite(data.session->database().databaseName(), run.workFolder(), rawFolder);
            else
                raw::exportPostgres(data.database->settings(), run.workFolder(), rawFolder);
            rawWall += bare.wall();
            rawCpu += bare.cpu();
            state.ResumeTiming();
        } else {
            ok = run.buildPackage();
            archiveBytes = QFileInfo(run.archiveFile()).size();
            if (ok && step == Step::WholeForOneTill) {
                run.serveTill({QStringLiteral("TILL1"), till}, true);
                ok = run.errorCount() == 0;
            }
        }
        if (!ok) {
            state.SkipWithError("the run failed");
            break;
        }
    }
    state.counters["archive_MB"] = double(archiveBytes) / (1 << 20);
    if (step == Step::Export && state.iterations() > 0) {
        const double n = double(state.iterations());
        reportAgainstRaw(state, projectWall / n, projectCpu / n, rawWall / n, rawCpu / n);
    }
}

void TaskRun(benchmark::State &state)
{
    const int tills = int(state.range(0));
    QTemporaryDir folder;
    const QString pollFolder = makeOfficeFolder(folder.path(), QStringLiteral(BRISKO_DEMO_FILE)) + QStringLiteral("harvester/");
    QByteArray lines;
    for (int i = 1; i <= tills; ++i)
        lines += QStringLiteral("TILL%1=%2/tills/TILL%1/briskoPOS/\r\n").arg(i).arg(folder.path()).toUtf8();
    QFile list(pollFolder + TillList::FileName);
    list.open(QIODevice::WriteOnly);
    list.write(lines);
    list.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("PROGRAMDATA"), folder.filePath(QStringLiteral("programdata")));
    double runSeconds = 0;
    for (auto _ : state) {
        QDir(pollFolder + PollRun::LogFolderName).removeRecursively();
        QProcess harvester;
        harvester.setProcessEnvironment(environment);
        harvester.start(programsFolder() + QStringLiteral("/Harvester"), {QStringLiteral("task")});
        if (!harvester.waitForFinished(-1) || harvester.exitCode() != 1) {
            state.SkipWithError("the run did not end with its errors counted");
            break;
        }
        const QStringList saved = QDir(pollFolder + PollRun::LogFolderName).entryList(QDir::Files);
        QFile log(pollFolder + PollRun::LogFolderName + QLatin1Char('/') + saved.value(0));
        log.open(QIODevice::ReadOnly);
        const QRegularExpressionMatch duration =
            QRegularExpression(QStringLiteral("Duration MilliSeconds: (\\d+);")).match(QString::fromLatin1(log.readAll()));
        runSeconds += duration.captured(1).toDouble() / 1000;
    }
    if (state.iterations() > 0)
        state.counters["run_s"] = runSeconds / double(state.iterations());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const auto add = [](const char *name, DbBackend backend, Step step) {
        benchmark::RegisterBenchmark(name, Poll, backend, step)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    };
    add("Export/Embedded", DbBackend::SQLite, Step::Export);
    add("Package/Embedded", DbBackend::SQLite, Step::Package);
    add("WholeForOneTill/Embedded", DbBackend::SQLite, Step::WholeForOneTill);
    benchmark::RegisterBenchmark("Apply", Apply)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark("TaskRun", TaskRun)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    if (TestDatabase::postgresConfigured()) {
        add("Export/PostgreSQL", DbBackend::PostgreSQL, Step::Export);
        add("Package/PostgreSQL", DbBackend::PostgreSQL, Step::Package);
        add("WholeForOneTill/PostgreSQL", DbBackend::PostgreSQL, Step::WholeForOneTill);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shops().clear();
}
