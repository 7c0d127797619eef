// One data poll over a large shop: 200,000 products with varied texts and 600,000 BRANCHSTOCK
// rows (3 branches). The steps of the package for one till, each on its own and together:
// the eight table files, Crunza packing them at its maximum compression, and the copy of the
// archive with its flag into a till root. On the embedded database always, on PostgreSQL when
// BRISKO_TEST_PG* name a server. Crunza is taken from build/bin beside the benchmarks' folder.
#include "distribution/harvester/pollrun.h"

#include "core/money.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/testdatabase.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <iostream>
#include <map>
#include <memory>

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
    for (auto _ : state) {
        PollRun run(*data.session, setup);
        bool ok = true;
        if (step == Step::Export) {
            ok = run.exportTables();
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
