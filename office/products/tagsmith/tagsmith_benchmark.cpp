// Speed of the ticket printer on a large shop: 200,000 products, 50 branches, 1,000,000 branch
// stock rows of which 20,000 have tickets waiting, on every configured database (SQLite always,
// PostgreSQL under scripts/with-postgres.sh). Not run by CTest.
#include "office/products/tagsmith/queuelabels.h"
#include "office/products/tagsmith/queuemodel.h"
#include "office/products/tagsmith/ticketcsv.h"
#include "office/products/tagsmith/ticketqueue.h"
#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/benchmarksql.h"
#include "platform/db/testing/testdatabase.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int Products = 200000;
constexpr int Branches = 50;
constexpr int StockRows = 1000000;
constexpr int QueuedEvery = 50;  // 20,000 rows with tickets waiting

using BenchmarkSql::pluExpression;
using BenchmarkSql::series;

// Members are destroyed in reverse order, so the session closes before the database it is
// connected to goes away.
struct Shop
{
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<DbSession> session;
};

// Creates the tables and fills them with rows computed in SQL, so the data is the same on each run
// and no row is sent from the program.
void fill(DbSession &session)
{
    const bool pg = session.isPostgres();
    SchemaLoader(SchemaLoader::findSchemaFile()).createTables(session);
    // One transaction for all the inserts; a commit for each statement would only add to the time.
    session.begin();
    session.execute(series(Branches) + QStringLiteral("INSERT INTO BRANCHES (ID, NAME) SELECT I, 'BRANCH ' || I FROM N"));
    session.execute(series(Products)
                    + QStringLiteral("INSERT INTO PRODUCTS (PLU, ROOT_PLU, DESCRIPTION, SKU, SUPPLIER_ID, SUPPLIER_NAME, "
                                     "CATEGORY_NAME, DEPARTMENT_NAME, BRANDLABEL_NAME, CURRENT_COST_PRICE, RETAIL_PRICE, "
                                     "DATE_CREATED) SELECT %1, SUBSTR(%1, 1, 8), 'PRODUCT, ' || I, 'SKU-' || I, 1 + I % 20, "
                                     "'SUPPLIER ' || (1 + I % 20), 'CATEGORY ' || (I % 30), 'DEPARTMENT ' || (I % 40), "
                                     "'BRAND ' || (I % 60), 10 + I % 90, 23.5 + I % 50, '2026-01-01' FROM N")
                          .arg(pluExpression(pg, QStringLiteral("I"))));
    // Each run of 50 numbers is one product at branches 1 to 50, so the rows cover the first
    // 20,000 products. Number 50 is product 1 at branch 50 and, being a multiple of QueuedEvery,
    // has 1 + 50 % 9 = 6 tickets waiting. Since QueuedEvery equals Branches, the waiting rows all
    // fall on branch 50, one for each of those products. Every third row has a branch price of its
    // own, the others 0.
    session.execute(series(StockRows)
                    + QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, BRANCH_NAME, STOCK_QUANTITY, "
                                     "BARCODES_QUANTITY, BSRETAIL_PRICE) SELECT %1, SUBSTR(%1, 1, 8), 1 + (I - 1) % %2, "
                                     "'BRANCH ' || (1 + (I - 1) % %2), 5, CASE WHEN I % %3 = 0 THEN 1 + I % 9 ELSE 0 END, "
                                     "CASE WHEN I % 3 = 0 THEN 19.99 ELSE 0 END FROM N")
                          .arg(pluExpression(pg, QStringLiteral("(1 + (I - 1) / %1)").arg(Branches)))
                          .arg(Branches)
                          .arg(QueuedEvery));
    session.commit();
    // PostgreSQL's planner works from table statistics, which are gathered here so that the
    // queries are timed with plans that fit the filled tables.
    if (pg)
        session.execute(QStringLiteral("ANALYZE"));
}

// Kept between benchmarks, since filling a shop is slow and the library may call one benchmark
// function several times.
std::map<DbBackend, Shop> shops;

// Makes and fills the backend's shop on first use and returns the same session afterwards.
// Benchmarks call it before their timing loop, so the filling is not measured.
DbSession &shop(DbBackend backend)
{
    Shop &entry = shops[backend];
    if (!entry.session) {
        entry.database = std::make_unique<TestDatabase>(backend);
        entry.session = std::make_unique<DbSession>();
        entry.session->connect(entry.database->settings());
        fill(*entry.session);
    }
    return *entry.session;
}

// The queue as the window shows it: the query and the grid's rows.
void QueueAndGrid(benchmark::State &state, DbBackend backend, QueueSort sort)
{
    DbSession &session = shop(backend);
    TicketQueue queue(session, {0, true});
    QueueModel grid;
    for (auto _ : state) {
        // Both the query and the model reset are timed; no view is attached, so making the cells'
        // text is not.
        grid.setRows(queue.load(sort));
        // Keeps the compiler from dropping work whose result is not used otherwise.
        benchmark::DoNotOptimize(grid.totalTickets());
    }
    state.counters["rows"] = double(grid.rows().size());
}

// 2,000 queue rows of 5 tickets each: 10,000 labels, one product read per row.
void LabelList(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    // Loaded outside the loop: this benchmark times the making of labels, not the queue query.
    QList<QueueRow> rows = TicketQueue(session, {0, true}).load(QueueSort::Supplier).mid(0, 2000);
    for (QueueRow &row : rows)
        row.quantity = 5;
    TicketOptions options;
    // Six filled fields, so that each label does the full work of making its texts.
    options.fields = {BrandLabel, CostCode, FullPlu, DateCreated, Description, RetailPrice};
    options.costWord = QStringLiteral("MONKEYBUSINESS");
    QueueLabelSource source(session, rows, options);
    qint64 labels = 0;
    for (auto _ : state) {
        // Every pass starts at the first row again and reads each product anew, so the 2,000
        // product queries are part of the time.
        source.rewind();
        Labels::LabelRow label;
        // Reset for each pass, so the counter shows the labels of one pass, 10,000, and not their
        // sum.
        labels = 0;
        while (source.next(label))
            ++labels;
    }
    state.counters["labels"] = double(labels);
}

// 20,000 queue rows of 5 tickets each: 100,000 ticket lines.
void CsvExport(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    QList<QueueRow> rows = TicketQueue(session, {0, true}).load(QueueSort::Supplier);
    // An even count in place of the stored 1 to 9 makes the number of lines simple: 20,000 rows of
    // 5.
    for (QueueRow &row : rows)
        row.quantity = 5;
    // Removed with the file in it when the function returns.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("tickets.csv"));
    for (auto _ : state) {
        if (!TicketCsv::save(file, rows).isEmpty())
            state.SkipWithError("not written");
    }
    state.counters["lines"] = double(TicketQueue::totalTickets(rows));
}

// Only registers the benchmarks; a shop is not built until the first benchmark that needs it runs.
void registerAll()
{
    const std::pair<const char *, QueueSort> sorts[] = {
        {"Brand", QueueSort::Brand},           {"Plu", QueueSort::Plu},           {"Sku", QueueSort::Sku},
        {"Description", QueueSort::Description}, {"Department", QueueSort::Department}, {"Category", QueueSort::Category},
        {"Supplier", QueueSort::Supplier},     {"Branch", QueueSort::Branch},     {"RetailPrice", QueueSort::RetailPrice}};
    // The backend's name ends each benchmark's name, so the same work can be compared between
    // databases or picked out with a filter.
    for (DbBackend backend : TestDatabase::backends()) {
        const std::string name = TestDatabase::backendName(backend).toStdString();
        for (const auto &[sortName, sort] : sorts)
            benchmark::RegisterBenchmark(("QueueAndGrid/" + std::string(sortName) + "/" + name).c_str(), QueueAndGrid, backend, sort)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("LabelList/" + name).c_str(), LabelList, backend)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("CsvExport/" + name).c_str(), CsvExport, backend)->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Takes the library's own options out of the arguments; it has to come before the run, as the
    // registration does.
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shops.clear();  // sessions close while the application still stands
    return 0;
}
