// The sales reports over a year of 1,000,100 sale lines at three branches with four tills each
// (reports/shell/testing/salesyear.h): each run is the query, the grid and, with argument 1,
// the print form written to a PDF file. On the embedded database always, on PostgreSQL when
// BRISKO_TEST_PG* name a server.
#include "reports/sales/analysis/analysisprintform.h"
#include "reports/sales/analysis/salesanalysis.h"
#include "reports/sales/drawercheck/formrep.h"
#include "reports/sales/drawercheck/tillaudit.h"
#include "reports/sales/taxtally/form2.h"
#include "reports/sales/taxtally/vatsales.h"
#include "reports/shell/testing/salesyear.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

using SalesYear::FirstDay;

ReportQueryRunner runner()
{
    return [](const QString &sql, const DbParams &params, DbQuery &query) { query.run(sql, params); };
}

const SalesAnalysisProgram &programOf(int index)
{
    switch (index) {
    case 0:
        return SalesAnalysisProgram::TotalSales();
    case 1:
        return SalesAnalysisProgram::DepartmentSales();
    default:
        return SalesAnalysisProgram::CategorySales();
    }
}

// state.range(0): 0 total sales (a quarter), 1 departments (a week), 2 categories (a month);
// state.range(1): 1 with the PDF.
void Analysis(benchmark::State &state, DbBackend backend)
{
    DbSession &session = SalesYear::session(backend);
    const int days[] = {91, 7, 31};
    const SalesAnalysisProgram &program = programOf(int(state.range(0)));
    const QDate start = FirstDay.addDays(120);
    QTemporaryDir folder;
    int rows = 0;
    for (auto _ : state) {
        ReportGrid grid;
        DbQuery query(session);
        SalesAnalysis analysis(program, grid, runner(), query);
        analysis.InitReportGrid();
        analysis.Run({start, start.addDays(days[state.range(0)] - 1), {}, {}, false, {}});
        rows = grid.rowCount();
        if (state.range(1) == 1) {
            SalesAnalysisPrintForm form;
            form.Grid = &grid;
            form.setTitle(program.printTitle);
            form.writePdf(folder.filePath(QStringLiteral("analysis.pdf")));
        }
    }
    state.counters["grid_rows"] = rows;
}

// Each analysis query alone over the whole year, rows read.
void AnalysisQuery(benchmark::State &state, DbBackend backend)
{
    DbSession &session = SalesYear::session(backend);
    const SalesAnalysisProgram &program = programOf(int(state.range(0)));
    ReportGrid grid;
    int rows = 0;
    for (auto _ : state) {
        DbQuery query(session);
        SalesAnalysis analysis(program, grid, runner(), query);
        const SalesAnalysisFilter filter{FirstDay, FirstDay.addDays(SalesYear::Days - 1), {}, {}, false, {}};
        query.run(analysis.Sql(filter), analysis.Params(filter));
        rows = query.recordCount();
    }
    state.counters["result_rows"] = rows;
}

void Taxtally(benchmark::State &state, DbBackend backend)
{
    DbSession &session = SalesYear::session(backend);
    QTemporaryDir folder;
    int rows = 0;
    for (auto _ : state) {
        ReportGrid grid;
        DbQuery query(session);
        VatSales report(grid, runner(), query);
        const QStringList entries = report.LoadVatRateList();
        report.Run(entries, FirstDay, FirstDay.addDays(SalesYear::Days - 1), 100);
        rows = grid.rowCount();
        if (state.range(0) == 1) {
            Taxtally::TForm2 form;
            form.Grid = &grid;
            form.writePdf(folder.filePath(QStringLiteral("taxtally.pdf")));
        }
    }
    state.counters["grid_rows"] = rows;
}

// One till of one branch over a week.
void Drawercheck(benchmark::State &state, DbBackend backend)
{
    DbSession &session = SalesYear::session(backend);
    QTemporaryDir folder;
    int rows = 0;
    const QDate start = FirstDay.addDays(200);
    for (auto _ : state) {
        ReportGrid grid;
        DbQuery lines(session), tenders(session);
        TillAudit audit(grid, runner(), lines, tenders);
        audit.SetupAuditGrid();
        audit.Run({start, start.addDays(6), 2, 3, false});
        rows = grid.rowCount();
        if (state.range(0) == 1) {
            TFormRep form;
            form.Grid = &grid;
            form.writePdf(folder.filePath(QStringLiteral("drawercheck.pdf")));
        }
    }
    state.counters["grid_rows"] = rows;
}

void registerOn(DbBackend backend, const QString &name)
{
    const std::string suffix = "/" + name.toStdString();
    benchmark::RegisterBenchmark(("Grossview/Quarter" + suffix).c_str(), Analysis, backend)
        ->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark(("Aisleview/Week" + suffix).c_str(), Analysis, backend)
        ->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark(("Groupview/Month" + suffix).c_str(), Analysis, backend)
        ->Args({2, 0})->Args({2, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark(("AnalysisQuery/Year" + suffix).c_str(), AnalysisQuery, backend)
        ->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark(("Taxtally/Year" + suffix).c_str(), Taxtally, backend)
        ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark(("Drawercheck/TillWeek" + suffix).c_str(), Drawercheck, backend)
        ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    registerOn(DbBackend::SQLite, QStringLiteral("Embedded"));
    if (TestDatabase::postgresConfigured())
        registerOn(DbBackend::PostgreSQL, QStringLiteral("PostgreSQL"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SalesYear::release();
    return 0;
}
