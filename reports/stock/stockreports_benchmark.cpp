// The four group-by stock reports on the report benchmarks' shop (testing/reportbenchmarkshop.h).
// Each goal is the group list, the queries, the grid and the PDF together. On the embedded
// database always, on PostgreSQL when BRISKO_TEST_PG* name a server.
#include "reports/stock/itemstand/form2.h"
#include "reports/stock/itemstand/itemstock.h"
#include "reports/stock/itemtally/form2.h"
#include "reports/stock/itemtally/itemsales.h"
#include "reports/stock/shelfworth/formreport.h"
#include "reports/stock/shelfworth/stockevaluation.h"
#include "reports/stock/vendorscore/formreport.h"
#include "reports/stock/vendorscore/supplierperformance.h"

#include "reports/stock/testing/reportbenchmarkshop.h"


namespace {

using namespace ReportBenchmarkShop;

// Every group of the item, or the first count of them.
PickedGroups allGroups(DbSession &session, GroupReport report, const QString &item, int count = -1)
{
    // The item is looked up by name to get its index. It must be one of the names GroupByItems
    // returns, since indexOf gives -1 for any other.
    const GroupByDefinition groupBy = GroupByFor(report, int(GroupByItems(report).indexOf(item)));
    QStringList items;
    DbQuery query(session);
    LoadGroupList(groupBy, items, runner(), query);
    QList<bool> ticked;
    // The ticks run parallel to the items. A count of -1 ticks them all; a count of 10 ticks
    // indexes 0 to 9, or all of them when there are fewer.
    for (int index = 0; index < items.size(); ++index)
        ticked.append(count < 0 || index < count);
    return TickedGroups(items, ticked);
}

void runVendorscore(benchmark::State &state, DbBackend backend)
{
    // Fetched before the timed loop, so that getting the shop isn't counted in the measurement.
    Shop &data = shop(backend);
    QTemporaryDir folder;
    int rows = 0;
    for (auto _ : state) {
        const GroupReport report = GroupReport::Vendorscore;
        // The index 3 and the name Supplier choose the grouping in two places and have to agree,
        // or the picked groups would not belong to the report's grouping. The dates lie 30 days
        // apart.
        Vendorscore::PerformanceSelection selection{FirstDay.addDays(150), FirstDay.addDays(180), std::nullopt,
                                                    GroupByFor(report, 3), allGroups(*data.session, report, "Supplier"), {}};
        // A new grid and query for each iteration, so that the second does the same work as the
        // first.
        ReportGrid grid;
        DbQuery query(*data.session);
        Vendorscore::SupplierPerformanceReport(grid, runner(), query).Run(selection);
        writePdf<Vendorscore::TFormReport>(grid, folder);
        rows = grid.rowCount();
    }
    // The row count of the last iteration, reported beside the time to show how large a grid it
    // covers.
    state.counters["grid_rows"] = rows;
}

void runShelfworth(benchmark::State &state, DbBackend backend)
{
    Shop &data = shop(backend);
    QTemporaryDir folder;
    int rows = 0;
    for (auto _ : state) {
        ReportGrid grid;
        DbQuery query(*data.session);
        // No branch is set and the group list stays empty, so unlike the other three this run
        // loads no groups first.
        Shelfworth::StockEvaluationReport(grid, runner(), query)
            .Run({std::nullopt, GroupByFor(GroupReport::Shelfworth, 2), {}});
        writePdf<Shelfworth::TFormReport>(grid, folder);
        rows = grid.rowCount();
    }
    state.counters["grid_rows"] = rows;
}

void runItemtally(benchmark::State &state, DbBackend backend)
{
    Shop &data = shop(backend);
    QTemporaryDir folder;
    int rows = 0;
    for (auto _ : state) {
        const GroupReport report = GroupReport::Itemtally;
        // As with the supplier report, index 3 and the name Department have to mean the same
        // grouping. The dates lie six days apart.
        Itemtally::ItemSalesSelection selection{FirstDay.addDays(150), FirstDay.addDays(156), std::nullopt,
                                                GroupByFor(report, 3), allGroups(*data.session, report, "Department")};
        ReportGrid grid;
        DbQuery query(*data.session);
        Itemtally::ItemSalesReport(grid, runner(), query).Run(selection);
        writePdf<Itemtally::TForm2>(grid, folder);
        rows = grid.rowCount();
    }
    state.counters["grid_rows"] = rows;
}

// state.range(0): 0 = one branch, ten departments, with the PDF; 1 = every department at every
// branch, query and grid.
void runItemstand(benchmark::State &state, DbBackend backend)
{
    Shop &data = shop(backend);
    QTemporaryDir folder;
    // Read once before the loop; it decides the branch, the number of departments and whether a
    // PDF is written.
    const bool all = state.range(0) == 1;
    int rows = 0;
    for (auto _ : state) {
        const GroupReport report = GroupReport::Itemstand;
        // An empty branch stands for every branch. The small case takes branch 2 and the first ten
        // departments, the large one passes -1 for all of them.
        Itemstand::ItemStockSelection selection{all ? std::optional<qint64>() : std::optional<qint64>(2),
                                                GroupByFor(report, 2),
                                                allGroups(*data.session, report, "Department", all ? -1 : 10)};
        ReportGrid grid;
        DbQuery query(*data.session);
        Itemstand::ItemStockReport(grid, runner(), query).Run(selection);
        // The large case leaves the PDF out, so its time can't be compared with the small one as a
        // whole.
        if (!all)
            writePdf<Itemstand::TForm2>(grid, folder);
        rows = grid.rowCount();
    }
    state.counters["grid_rows"] = rows;
}

// Registers the four reports for one backend. Real time is measured because waiting for a database
// server uses no CPU time in this process, and the two fixed iterations keep the slow runs short.
void registerAll(const char *backendName, DbBackend backend)
{
    // Puts the backend's name behind the report's, so that results from several backends stay
    // apart. The returned string lives to the end of the registering statement, which covers the
    // c_str() call.
    const auto name = [&](const char *report) { return std::string(report) + "/" + backendName; };
    benchmark::RegisterBenchmark(name("Vendorscore_EverySupplier_OneMonth").c_str(), runVendorscore, backend)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
    benchmark::RegisterBenchmark(name("Shelfworth_AllBranches_ByDepartment").c_str(), runShelfworth, backend)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
    benchmark::RegisterBenchmark(name("Itemtally_EveryDepartment_OneWeek").c_str(), runItemtally, backend)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
    // The two arguments run as separate benchmarks, the small case with 0 and the large one with
    // 1.
    benchmark::RegisterBenchmark(name("Itemstand").c_str(), runItemstand, backend)
        ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
}

} // namespace

int main(int argc, char **argv)
{
    // Passes registerAll on as a callback, so the shared runner supplies the backend and its name.
    return runReportBenchmarks(argc, argv, registerAll);
}
