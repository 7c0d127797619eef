// The sales reports over a year of 1,000,100 sale lines at three branches with four tills each
// (reports/shell/testing/salesyear.h): each run is the query, the grid and, with argument 1,
// the print form written to a PDF file. On the embedded database always, on PostgreSQL when
// BRISKO_TEST_PG* name a server.
#include "reports/sales/analysis/analysisprintform.h"
#include "reports/sales/clockview/form1.h"
#include "reports/sales/crewtally/form2.h"
#include "reports/sales/crewtally/staffsales.h"
#include "reports/sales/crewtrend/form1.h"
#include "reports/sales/listings/drawerevents.h"
#include "reports/sales/listings/salelisting.h"
#include "reports/sales/payview/quickreport1.h"
#include "reports/sales/payview/tendersreport.h"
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

// Gives the report classes the callback they run their SQL through. It hands the text and
// parameters straight to the query object, so nothing is caught or logged in between.
ReportQueryRunner runner()
{
    return [](const QString &sql, const DbParams &params, DbQuery &query) { query.run(sql, params); };
}

// Turns the first benchmark argument into an analysis program. Values other than 0 and 1 give
// CategorySales, but Analysis also indexes its table of lengths with the argument, so only 0 to 2
// may be registered there.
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
    // Fetched before the timed loop, so the cost of getting the session stays out of the result.
    DbSession &session = SalesYear::session(backend);
    // Period lengths in days, in the order of the cases in programOf; the two must change
    // together.
    const int days[] = {91, 7, 31};
    const SalesAnalysisProgram &program = programOf(int(state.range(0)));
    const QDate start = FirstDay.addDays(120);
    QTemporaryDir folder;
    int rows = 0;
    // Grid, query and analysis are made anew in each pass, so no run finds rows left by the one
    // before, and building them is part of the measured time.
    for (auto _ : state) {
        ReportGrid grid;
        DbQuery query(session);
        SalesAnalysis analysis(program, grid, runner(), query);
        analysis.InitReportGrid();
        // The last day is the start plus the length minus one: the week runs from day offset 120
        // to 126, the quarter from 120 to 210.
        analysis.Run({start, start.addDays(days[state.range(0)] - 1), {}, {}, false, {}});
        rows = grid.rowCount();
        if (state.range(1) == 1) {
            // The form only points to the grid, which is declared first and so outlives it. The
            // title is set here because one form class serves all three programs.
            SalesAnalysisPrintForm form;
            form.Grid = &grid;
            form.setTitle(program.printTitle);
            // Each pass writes to the same file name; the folder is deleted with its contents when
            // the function ends.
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
    // The constructor asks for a grid, but neither InitReportGrid nor Run is called here, so one
    // unused grid can serve all passes.
    ReportGrid grid;
    int rows = 0;
    for (auto _ : state) {
        DbQuery query(session);
        SalesAnalysis analysis(program, grid, runner(), query);
        const SalesAnalysisFilter filter{FirstDay, FirstDay.addDays(SalesYear::Days - 1), {}, {}, false, {}};
        // The text and the parameters come from the same filter, so the placeholders and the bound
        // values agree. The query is run directly, without the runner and without filling the
        // grid.
        query.run(analysis.Sql(filter), analysis.Params(filter));
        rows = query.recordCount();
    }
    state.counters["result_rows"] = rows;
}

// The VAT report over the whole year at 100 percent; state.range(0) is 1 with the PDF.
void Taxtally(benchmark::State &state, DbBackend backend)
{
    DbSession &session = SalesYear::session(backend);
    QTemporaryDir folder;
    int rows = 0;
    for (auto _ : state) {
        ReportGrid grid;
        DbQuery query(session);
        VatSales report(grid, runner(), query);
        // Loading the rates is timed too. Every entry is passed on, as if the user had ticked them
        // all, and the list is held in its own strings because the same query object then serves
        // the report.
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
        // Seven days, from offset 200 to 206.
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

// The first day of the listing and staff runs: a Monday in the middle of the year.
const QDate RunStart = SalesYear::FirstDay.addDays(201);

// Writes the print form of a run to a PDF file when state.range(0) is 1.
template <class Form>
void printWhenAsked(benchmark::State &state, const ReportGrid &grid, const QTemporaryDir &folder, Form &form)
{
    // The caller has built its form by now, so building the form is timed with and without the
    // PDF. In Analysis, Taxtally and Drawercheck the form is built only for the PDF.
    if (state.range(0) != 1)
        return;
    form.Grid = &grid;
    form.writePdf(folder.filePath(QStringLiteral("report.pdf")));
}

// Journalview: till 3 of branch 2 over two weeks (about 3,200 lines).
void Journalview(benchmark::State &state, DbBackend backend)
{
    DbSession &session = SalesYear::session(backend);
    QTemporaryDir folder;
    int rows = 0;
    for (auto _ : state) {
        ReportGrid grid;
        DbQuery query(session);
        SaleListing listing(SaleListingProgram::Transactions(), grid, runner(), query);
        // Start plus 13 makes fourteen days. The branch comes before the till in this filter.
        listing.Run({RunStart, RunStart.addDays(13), 2, 3, false});
        rows = grid.rowCount();
        ListingPrintForm form(SaleListingProgram::Transactions().printSlots, {"Transactions:", "Items:", "Discounts:", "Total Price:"});
        printWhenAsked(state, grid, folder, form);
    }
    state.counters["grid_rows"] = rows;
}

// Cashoutview: every pay-out of a month.
void Cashoutview(benchmark::State &state, DbBackend backend)
{
    DbSession &session = SalesYear::session(backend);
    QTemporaryDir folder;
    int rows = 0;
    for (auto _ : state) {
        ReportGrid grid;
        DbQuery query(session);
        DrawerEvents events(DrawerEventProgram::Payouts(), grid, runner(), query);
        // Start plus 30 makes 31 days, offsets 201 to 231.
        events.Run({RunStart, RunStart.addDays(30), {}, false});
        rows = grid.rowCount();
        ListingPrintForm form({{0}, {1}, {2}, {3}, {4}, {5}}, DrawerEventProgram::Payouts().footerCaptions);
        printWhenAsked(state, grid, folder, form);
    }
    state.counters["grid_rows"] = rows;
}

// Payview: till 3 of branch 2 over a week (about 1,600 lines).
void Payview(benchmark::State &state, DbBackend backend)
{
    DbSession &session = SalesYear::session(backend);
    QTemporaryDir folder;
    int rows = 0;
    for (auto _ : state) {
        ReportGrid grid;
        DbQuery list(session), tenders(session), lines(session);
        TendersReport report(grid, runner(), list, tenders, lines);
        // Here the till comes before the branch, the reverse of the filter in Journalview; both
        // runs mean till 3 of branch 2.
        report.Run({RunStart, RunStart.addDays(6), 3, 2, false});
        rows = grid.rowCount();
        Payview::TQuickReport1 form;
        printWhenAsked(state, grid, folder, form);
    }
    state.counters["grid_rows"] = rows;
}

// Clockview: one week, all staff.
void Clockview(benchmark::State &state, DbBackend backend)
{
    DbSession &session = SalesYear::session(backend);
    QTemporaryDir folder;
    for (auto _ : state) {
        ReportGrid grid;
        DbQuery query(session);
        // The report object lives only for this statement. Its result stays in the grid, which the
        // print form reads afterwards. Run is given just the first day of the week, which is why
        // RunStart is a Monday.
        HourlySales(grid, runner(), query).Run(RunStart, 0, HourlySales::Mode::Price);
        Clockview::TQuickReport1 form;
        printWhenAsked(state, grid, folder, form);
    }
}

// The IDs 1 to 30, which must match the staff numbers in the test data. Crewtally and Crewtrend
// call this inside their loops.
QList<int> allStaff()
{
    QList<int> staff;
    for (int id = 1; id <= 30; ++id)
        staff << id;
    return staff;
}

// Crewtally: all 30 staff over a quarter.
void Crewtally(benchmark::State &state, DbBackend backend)
{
    DbSession &session = SalesYear::session(backend);
    QTemporaryDir folder;
    int rows = 0;
    for (auto _ : state) {
        ReportGrid grid;
        DbQuery query(session);
        // Start plus 90 makes 91 days, offsets 201 to 291.
        StaffSales(grid, runner(), query).Run(allStaff(), RunStart, RunStart.addDays(90));
        rows = grid.rowCount();
        Crewtally::TForm2 form;
        printWhenAsked(state, grid, folder, form);
    }
    state.counters["grid_rows"] = rows;
}

// Crewtrend: all 30 staff, six months back from a day in the year.
void Crewtrend(benchmark::State &state, DbBackend backend)
{
    DbSession &session = SalesYear::session(backend);
    QTemporaryDir folder;
    for (auto _ : state) {
        ReportGrid grid;
        DbQuery staff(session), sales(session);
        // Only one day is passed, and the report looks back from it. At offset 201 there are more
        // than six months of sales before it, since six months are at most 184 days.
        StaffMonths(grid, runner(), staff, sales).Run(allStaff(), RunStart);
        Crewtrend::TQuickReport1 form;
        printWhenAsked(state, grid, folder, form);
    }
}

// Registers all reports for one backend, which is bound as the extra argument of each function.
// Exactly three passes are run, however long they take. Real time is used because the work of a
// database server is not in the CPU time of this process.
void registerOn(DbBackend backend, const QString &name)
{
    // Ends each name with the backend, as in "Grossview/Quarter/Embedded", so that results of two
    // backends can be told apart.
    const std::string suffix = "/" + name.toStdString();
    // The first argument picks the program and its period, the second switches the PDF on; each
    // pair is a benchmark of its own.
    benchmark::RegisterBenchmark(("Grossview/Quarter" + suffix).c_str(), Analysis, backend)
        ->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark(("Aisleview/Week" + suffix).c_str(), Analysis, backend)
        ->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark(("Groupview/Month" + suffix).c_str(), Analysis, backend)
        ->Args({2, 0})->Args({2, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    // The argument picks the program here; there is no PDF variant.
    benchmark::RegisterBenchmark(("AnalysisQuery/Year" + suffix).c_str(), AnalysisQuery, backend)
        ->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark(("Taxtally/Year" + suffix).c_str(), Taxtally, backend)
        ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    benchmark::RegisterBenchmark(("Drawercheck/TillWeek" + suffix).c_str(), Drawercheck, backend)
        ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    // These functions share one signature and a single PDF argument, so a new report of that kind
    // needs only an entry here.
    const QList<std::pair<const char *, void (*)(benchmark::State &, DbBackend)>> listings = {
        {"Journalview/TillTwoWeeks", Journalview}, {"Cashoutview/Month", Cashoutview}, {"Payview/TillWeek", Payview},
        {"Clockview/Week", Clockview}, {"Crewtally/Quarter30Staff", Crewtally}, {"Crewtrend/30Staff", Crewtrend}};
    for (const auto &[report, run] : listings)
        benchmark::RegisterBenchmark((report + suffix).c_str(), run, backend)
            ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

} // namespace

// Registers the benchmarks, runs them and then lets the shared sessions go.
int main(int argc, char **argv)
{
    // Qt picks its platform plugin when the application object is built, so this must come first.
    // The offscreen plugin needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Built before the benchmark library reads the command line; Qt removes the options it knows
    // from argc and argv.
    QApplication application(argc, argv);
    registerOn(DbBackend::SQLite, QStringLiteral("Embedded"));
    if (TestDatabase::postgresConfigured())
        registerOn(DbBackend::PostgreSQL, QStringLiteral("PostgreSQL"));
    // Registration has to be done before the run, which covers only what is registered by then.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Comes after the last run, since the benchmarks use these sessions, and while the application
    // object still exists.
    SalesYear::release();
    return 0;
}
