// The supply reports (sell-through, orders by supplier, re-order advice, aged items) on the
// report benchmarks' shop (testing/reportbenchmarkshop.h), with its 300 suppliers listed in
// PARAMETERS and minimum and maximum stock at branch 1. On the embedded database always, on
// PostgreSQL when BRISKO_TEST_PG* name a server.
#include "reports/stock/buydigest/ordersbysupplier.h"
#include "reports/stock/buydigest/quickreport1.h"
#include "reports/stock/flowrate/quickreport1.h"
#include "reports/stock/flowrate/sellthrough.h"
#include "reports/stock/restockadvisor/reorderadvice.h"
#include "reports/stock/staleseek/ageditems.h"
#include "reports/stock/staleseek/quickreport1.h"

#include "reports/stock/testing/reportbenchmarkshop.h"


#include <set>

namespace {

using namespace ReportBenchmarkShop;

// The shop with what the supply reports read besides: the suppliers and the branch-1 levels.
DbSession &supplyShop(DbBackend backend)
{
    // Remembers which databases already hold the extra rows: shop() hands back the same filled
    // database on each call, so a second insert would double the suppliers. The insert's second is
    // true just the first time a backend is seen.
    static std::set<DbBackend> prepared;
    Shop &data = shop(backend);
    if (prepared.insert(backend).second) {
        DbQuery statement(*data.session);
        statement.run(QStringLiteral(
            "INSERT INTO PARAMETERS (ID, TYPE, NAME) WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N "
            "WHERE I < 299) SELECT 2000 + I, 'SUPPLIER', 'SUPPLIER ' || CAST(I AS VARCHAR(5)) FROM N"));
        // The minimum falls in 0 to 6 and the maximum 12 above it: ID 10 gets 3 and 15. The other
        // two branches keep no levels.
        statement.run(QStringLiteral("UPDATE BRANCHSTOCK SET MIN_STOCK_QUANTITY = ID % 7, MAX_STOCK_QUANTITY = ID % 7 + 12 "
                                     "WHERE BRANCH_ID = 1"));
        // Refreshes PostgreSQL's planner statistics, since the ones gathered in shop() predate
        // these changes.
        if (data.session->isPostgres())
            data.session->execute(QStringLiteral("ANALYZE"));
    }
    return *data.session;
}

// Takes the place of the pick dialog with everything ticked. The callers use it inside their timed
// loops, so loading the suppliers counts in their figures.
QList<PickedSupplier> everySupplier(DbSession &session)
{
    DbQuery query(session);
    return LoadSuppliers(runner(), query);
}

// state.range(0): 0 = by supplier with the PDF; 5 = by PLU, the queries and the grid.
void runFlowrate(benchmark::State &state, DbBackend backend)
{
    // Fetched ahead of the loop so that making the shop, done on the first call, stays out of the
    // measured time.
    DbSession &session = supplyShop(backend);
    QTemporaryDir folder;
    const int grouping = int(state.range(0));
    int rows = 0;
    for (auto _ : state) {
        Flowrate::SellThroughSelection selection;
        // The benchmark's argument is an index into Groupings(), so reordering that list changes
        // what the registered 0 and 5 measure.
        selection.grouping = Flowrate::Groupings().at(grouping);
        ReportGrid grid;
        DbQuery query(session);
        Flowrate::SellThroughReport report(grid, runner(), query);
        // OrderSummary runs first, as its result is an argument of Fill; both are timed.
        report.Fill(selection, report.OrderSummary(selection));
        if (grouping == 0)
            writePdf<Flowrate::TQuickReport1>(grid, folder);
        // Overwritten on each pass, so the counter shows the grid of the last one. It tells
        // whether two runs compared like with like.
        rows = grid.rowCount();
    }
    state.counters["grid_rows"] = rows;
}

void runBuydigest(benchmark::State &state, DbBackend backend)
{
    DbSession &session = supplyShop(backend);
    QTemporaryDir folder;
    int rows = 0;
    for (auto _ : state) {
        // Day 364 after the first is 31 December, so the range covers the 365 days. The order
        // lines are all dated FirstDay and therefore fall inside it.
        const Buydigest::OrdersSelection selection{FirstDay, FirstDay.addDays(364), false, everySupplier(session)};
        ReportGrid grid;
        DbQuery query(session);
        Buydigest::OrdersBySupplierReport(grid, runner(), query).Run(selection);
        writePdf<Buydigest::TQuickReport1>(grid, folder);
        rows = grid.rowCount();
    }
    state.counters["grid_rows"] = rows;
}

void runRestockadvisor(benchmark::State &state, DbBackend backend)
{
    DbSession &session = supplyShop(backend);
    int rows = 0;
    for (auto _ : state) {
        ReportGrid grid;
        DbQuery query(session);
        // Measures the queries and the grid alone; no PDF is written here.
        Restockadvisor::ReorderAdviceReport(grid, runner(), query)
            .Run(everySupplier(session), Restockadvisor::ReorderTo::MaxStock);
        rows = grid.rowCount();
    }
    state.counters["grid_rows"] = rows;
}

// A month of creation dates that holds one batch of 10,000 products.
void runStaleseek(benchmark::State &state, DbBackend backend)
{
    DbSession &session = supplyShop(backend);
    QTemporaryDir folder;
    int rows = 0;
    for (auto _ : state) {
        // Repeats the creation date formula of fillProducts for its last chunk, number 19: -1825 +
        // 1729 is 96 days before FirstDay, 27 September 2024. Batches lie 91 days apart, so 15
        // days either side take in just this one.
        const QDate batch = FirstDay.addDays(-1825 + 19 * 91);
        const Staleseek::AgedItemsSelection selection{batch.addDays(-15), batch.addDays(15), everySupplier(session)};
        ReportGrid grid;
        DbQuery query(session);
        // A fixed moment is passed instead of the clock's, so the run does not depend on the day
        // it is made.
        Staleseek::AgedItemsReport(grid, runner(), query).Run(selection, QDateTime(FirstDay, QTime(12, 0)));
        writePdf<Staleseek::TQuickReport1>(grid, folder);
        rows = grid.rowCount();
    }
    state.counters["grid_rows"] = rows;
}

void registerAll(const char *backendName, DbBackend backend)
{
    const auto name = [&](const char *report) { return std::string(report) + "/" + backendName; };
    // The backend is passed on as the function's second argument, and each Arg makes a case of its
    // own, read through state.range(0). Two fixed iterations keep these slow cases from being
    // repeated until the library has its usual minimum time.
    benchmark::RegisterBenchmark(name("Flowrate").c_str(), runFlowrate, backend)
        ->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
    benchmark::RegisterBenchmark(name("Buydigest_EverySupplier_OneYear").c_str(), runBuydigest, backend)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
    benchmark::RegisterBenchmark(name("Restockadvisor_AllProducts").c_str(), runRestockadvisor, backend)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
    benchmark::RegisterBenchmark(name("Staleseek_EverySupplier_OneMonth").c_str(), runStaleseek, backend)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
}

} // namespace

int main(int argc, char **argv)
{
    // registerAll is called back once for each backend to be measured.
    return runReportBenchmarks(argc, argv, registerAll);
}
