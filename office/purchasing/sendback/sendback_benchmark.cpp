// Speed of returns on a large shop: 200,000 products (20,000 per supplier), 3 branches with
// stock, 100,000 RETURNS lines in 4,000 returns, on every configured database (SQLite always,
// PostgreSQL under scripts/with-postgres.sh). Not run by CTest.
#include "office/purchasing/sendback/returnstore.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/benchmarksql.h"
#include "platform/db/testing/testdatabase.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int Products = 200000;
constexpr int Suppliers = 10;
constexpr int ReturnLines = 100000;
constexpr int LinesPerReturn = 25;

using BenchmarkSql::pluExpression;
using BenchmarkSql::series;

// One backend's database with the connection to it. Members are destroyed in reverse order, so the
// session goes before the database it is connected to; keep the database declared first.
struct Shop
{
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<DbSession> session;
};

void fill(DbSession &session)
{
    const bool pg = session.isPostgres();
    SchemaLoader(SchemaLoader::findSchemaFile()).createTables(session);
    // One transaction around the inserts means a single commit for some 900,000 rows instead of
    // one per statement.
    session.begin();
    const QString plu = pluExpression(pg, QStringLiteral("I"));
    session.execute(series(3) + QStringLiteral("INSERT INTO BRANCHES (ID, NAME) SELECT I, 'BRANCH ' || I FROM N"));
    session.execute(series(Suppliers) + QStringLiteral("INSERT INTO PARAMETERS (ID, TYPE, NAME) SELECT I, 'SUPPLIER', 'SUPPLIER ' || I FROM N"));
    session.execute(QStringLiteral("INSERT INTO STAFF (ID, USERNAME, FIRST_NAME, SURNAME) VALUES (1, 'CLERK', 'ANNA', 'KELBY')"));
    session.execute(series(Products)
                    + QStringLiteral("INSERT INTO PRODUCTS (PLU, ROOT_PLU, DESCRIPTION, SKU, SUPPLIER_ID, SUPPLIER_NAME, "
                                     "BRANDLABEL_NAME, CURRENT_COST_PRICE, RETAIL_PRICE) SELECT %1, SUBSTR(%1, 1, 8), "
                                     "'PRODUCT ' || I, 'SKU-' || I, 1 + I % %2, 'SUPPLIER ' || (1 + I % %2), 'BRAND', "
                                     "1.125, 23.5 FROM N")
                          .arg(plu)
                          .arg(Suppliers));
    // Each product gets a row at each of the three branches, 600,000 in all, so stock moves meet
    // existing rows.
    for (int branch = 1; branch <= 3; ++branch)
        session.execute(series(Products)
                        + QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, STOCK_QUANTITY) "
                                         "SELECT %1, SUBSTR(%1, 1, 8), %2, 50 FROM N")
                              .arg(plu)
                              .arg(branch));
    // Return n holds 25 products of supplier 1 + n % 10, from branch 1 or 3.
    session.execute(series(ReturnLines)
                    + QStringLiteral("INSERT INTO RETURNS (NO, REF, DATE, STAFF, REASON, PLU, QTY, COST, RETAIL, SUPPLIER, "
                                     "SOURCE, INV_DATE) SELECT 'SUPPLIER %3_' || ((I - 1) / %1), 'INV', '2026-01-01', 1, "
                                     "'FAULTY', %2, 1, 1.13, 23.50, 1 + ((I - 1) / %1) % %3, 1 + 2 * (((I - 1) / %1) % 2), "
                                     "'2026-01-01' FROM N")
                          .arg(LinesPerReturn)
                          .arg(pluExpression(pg, QStringLiteral("(1 + ((I - 1) / %1) % %2 + %2 * ((I - 1) % %1))")
                                                     .arg(LinesPerReturn)
                                                     .arg(Suppliers)))
                          .arg(Suppliers));
    session.commit();
    // PostgreSQL plans from table statistics, and freshly loaded tables have none until they are
    // analyzed. Without this the timings would depend on the planner's guesses.
    if (pg)
        session.execute(QStringLiteral("ANALYZE"));
}

// Keeps each filled shop for the whole run, so the fill is paid once per backend. The benchmarks
// of a backend therefore share data: returns saved by one are still there for the next.
std::map<DbBackend, Shop> shops;

DbSession &shop(DbBackend backend)
{
    // The first use makes an empty entry, and its null session is the sign that the shop must
    // still be built. The reference stays valid when another backend is added, as std::map does
    // not move its elements.
    Shop &entry = shops[backend];
    if (!entry.session) {
        entry.database = std::make_unique<TestDatabase>(backend);
        entry.session = std::make_unique<DbSession>();
        entry.session->connect(entry.database->settings());
        fill(*entry.session);
    }
    return *entry.session;
}

// A new return of the supplier's first products, one piece each, from branch 3.
SupplierReturn bigReturn(DbSession &session, int lines, qint64 supplier)
{
    SupplierReturn ret;
    ret.supplierId = supplier;
    ret.supplierName = QStringLiteral("SUPPLIER %1").arg(supplier);
    ret.reference = ret.reason = QStringLiteral("BENCH");
    ret.returnDate = ret.invoiceDate = QDate(2026, 12, 17);
    ret.sourceBranch = 3;
    ReturnStore store(session);
    DbQuery products(session);
    // Ordering by PLU makes every run pick the same products.
    products.run(QStringLiteral("SELECT PLU FROM PRODUCTS WHERE SUPPLIER_ID = :ID ORDER BY PLU LIMIT %1").arg(lines),
                 {{QStringLiteral(":ID"), supplier}});
    // One store lookup per product, paid before the callers enter their timed loops. The result is
    // dereferenced directly, so the store has to find every PLU the query has just listed.
    for (; !products.eof(); products.next())
        ret.addProduct(*store.product(products.text(QStringLiteral("PLU"))), 1);
    return ret;
}

// Save from OK to commit: numbering under the lock, 500 rows and 1,000 stock moves.
void SaveFiveHundredLines(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    ReturnStore store(session);
    const SupplierReturn lines = bigReturn(session, 500, 4);
    for (auto _ : state) {
        // Each iteration saves a fresh copy because save() writes into the return it is given;
        // LoadFiveHundredLines reads ret.number after it. The copy and the number proposal are
        // inside the timing.
        SupplierReturn ret = lines;
        if (!store.save(ret, store.proposeNumber(ret.supplierName), 1, QDateTime::currentDateTime()).done())
            state.SkipWithError("not saved");
    }
}

// Return to stock of a 500-line return (each iteration saves a fresh one untimed first).
void ReturnToStockFiveHundredLines(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    ReturnStore store(session);
    // The benchmarks that save use suppliers 4, 5 and 6, so each works on products of its own.
    const SupplierReturn lines = bigReturn(session, 500, 5);
    for (auto _ : state) {
        state.PauseTiming();
        SupplierReturn ret = lines;
        const ReturnOutcome saved = store.save(ret, store.proposeNumber(ret.supplierName), 1, QDateTime::currentDateTime());
        state.ResumeTiming();
        if (!store.returnToStock(saved.number).done())
            state.SkipWithError("not returned");
    }
}

// Saves one return before the loop, then times reading it back by the number save() left in ret.
// The counter puts the loaded line count in the report, where a load that is not 500 lines shows
// up.
void LoadFiveHundredLines(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    ReturnStore store(session);
    SupplierReturn ret = bigReturn(session, 500, 6);
    store.save(ret, store.proposeNumber(ret.supplierName), 1, QDateTime::currentDateTime());
    for (auto _ : state)
        state.counters["lines"] = store.load(ret.number)->lineCount();
}

// Benchmarks run in the order they are registered unless told otherwise, so the table also holds
// what the saving benchmarks added to the 4,000 seeded returns. The reported count can therefore
// differ between runs.
void SearchAll(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    ReturnStore store(session);
    for (auto _ : state)
        state.counters["returns"] = store.search(SearchFilter(), 0).size();
}

void registerAll()
{
    for (DbBackend backend : TestDatabase::backends()) {
        const std::string name = TestDatabase::backendName(backend).toStdString();
        // Google Benchmark keeps the function and the backend and passes the backend on after the
        // State argument, which is why each benchmark takes two parameters. The backend's name
        // ends the benchmark's name and keeps the registrations apart.
        auto add = [&](const std::string &what, auto function) {
            benchmark::RegisterBenchmark((what + "/" + name).c_str(), function, backend)->Unit(benchmark::kMillisecond);
        };
        add("SaveFiveHundredLines", SaveFiveHundredLines);
        add("ReturnToStockFiveHundredLines", ReturnToStockFiveHundredLines);
        add("LoadFiveHundredLines", LoadFiveHundredLines);
        add("SearchAll", SearchAll);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Takes the library's own flags out of argc and argv; it has to come before the run for
    // filters and output options to apply.
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The map is static and would otherwise be destroyed after main returns, when the application
    // object is already gone. Clearing it here closes the sessions and databases first.
    shops.clear();
    return 0;
}
