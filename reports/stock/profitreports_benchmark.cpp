// The profit and best-seller reports (profit by category, best and worst sellers, most stock,
// profit listing) on the report benchmarks' shop (testing/reportbenchmarkshop.h), with its three
// branches named in BRANCHES. Each goal is the queries, the grid and the PDF together. On the
// embedded database always, on PostgreSQL when BRISKO_TEST_PG* name a server.
#include "reports/stock/bestworst/mainform.h"
#include "reports/stock/heapwatch/mainform.h"
#include "reports/stock/marginlist/mainform.h"
#include "reports/stock/marginmix/mainform.h"

#include "reports/stock/testing/reportbenchmarkshop.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <set>

namespace {

using namespace ReportBenchmarkShop;

// The shop with the branches the reports join.
DbSession &profitShop(DbBackend backend)
{
    static std::set<DbBackend> prepared;
    Shop &data = shop(backend);
    if (prepared.insert(backend).second) {
        DbQuery statement(*data.session);
        for (int branch = 1; branch <= 3; ++branch)
            statement.run(QStringLiteral("INSERT INTO BRANCHES (ID, NAME) VALUES (:ID, :NAME)"),
                          {{QStringLiteral(":ID"), branch}, {QStringLiteral(":NAME"), QStringLiteral("BRANCH %1").arg(branch)}});
        if (data.session->isPostgres())
            data.session->execute(QStringLiteral("ANALYZE"));
    }
    return *data.session;
}

template <class Form>
void writePdf(ReportGrid &grid, const QTemporaryDir &folder)
{
    Form form;
    form.Grid = &grid;
    form.writePdf(folder.filePath(QStringLiteral("report.pdf")));
}

void runMarginmix(benchmark::State &state, DbBackend backend)
{
    DbSession &session = profitShop(backend);
    QTemporaryDir folder;
    int rows = 0;
    for (auto _ : state) {
        ReportGrid grid;
        DbQuery query(session);
        Marginmix::ProfitByCategory report(grid, runner(), query);
        report.Run(report.LoadCategoryList(), FirstDay.addDays(150), FirstDay.addDays(180));
        writePdf<Marginmix::TForm2>(grid, folder);
        rows = grid.rowCount();
    }
    state.counters["grid_rows"] = rows;
}

void runBestworst(benchmark::State &state, DbBackend backend)
{
    DbSession &session = profitShop(backend);
    QTemporaryDir folder;
    int rows = 0;
    for (auto _ : state) {
        ReportGrid grid;
        DbQuery query(session);
        Bestworst::BestSellers(grid, runner(), query)
            .Run({FirstDay, FirstDay.addDays(Days - 1), std::nullopt, 200, state.range(0) == 1});
        writePdf<Bestworst::TFormRep>(grid, folder);
        rows = grid.rowCount();
    }
    state.counters["grid_rows"] = rows;
}

// state.range(0): 0 = every branch, else that branch.
void runHeapwatch(benchmark::State &state, DbBackend backend)
{
    DbSession &session = profitShop(backend);
    QTemporaryDir folder;
    int rows = 0;
    for (auto _ : state) {
        ReportGrid grid;
        DbQuery query(session);
        Heapwatch::MostStock(grid, runner(), query)
            .Run(state.range(0) == 0 ? std::optional<qint64>() : std::optional<qint64>(state.range(0)), 200);
        writePdf<Heapwatch::TForm2>(grid, folder);
        rows = grid.rowCount();
    }
    state.counters["grid_rows"] = rows;
}

// state.range(0): 0 = with the PDF; 1 = the query and the grid.
void runMarginlist(benchmark::State &state, DbBackend backend)
{
    DbSession &session = profitShop(backend);
    QTemporaryDir folder;
    int rows = 0;
    for (auto _ : state) {
        ReportGrid grid;
        DbQuery query(session);
        Marginlist::ProfitListing(grid, runner(), query)
            .Run({FirstDay.addDays(150), FirstDay.addDays(156), std::nullopt, std::nullopt, true});
        if (state.range(0) == 0)
            writePdf<Marginlist::TQuickReport1>(grid, folder);
        rows = grid.rowCount();
    }
    state.counters["grid_rows"] = rows;
}

void registerAll(const char *backendName, DbBackend backend)
{
    const auto name = [&](const char *report) { return std::string(report) + "/" + backendName; };
    benchmark::RegisterBenchmark(name("Marginmix_EveryCategory_OneMonth").c_str(), runMarginmix, backend)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
    benchmark::RegisterBenchmark(name("Bestworst_OneYear_200Rows").c_str(), runBestworst, backend)
        ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
    benchmark::RegisterBenchmark(name("Heapwatch_200Rows").c_str(), runHeapwatch, backend)
        ->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
    benchmark::RegisterBenchmark(name("Marginlist_OneWeek_AllBranches").c_str(), runMarginlist, backend)
        ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    registerAll("Embedded", DbBackend::SQLite);
    if (TestDatabase::postgresConfigured())
        registerAll("PostgreSQL", DbBackend::PostgreSQL);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shops.clear();
    return 0;
}
