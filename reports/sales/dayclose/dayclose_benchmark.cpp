// Dayclose over a year of 1,000,000 sale lines of one branch and till, with their tenders and
// drawer events: the queries and the grid, and the print form to a PDF file. On the embedded
// database always, on PostgreSQL when BRISKO_TEST_PG* name a server.
#include "reports/sales/dayclose/quickreport1.h"
#include "reports/sales/dayclose/ztakings.h"

#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/testdatabase.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <iostream>
#include <map>
#include <memory>

namespace {

constexpr int Days = 365;
constexpr int LinesPerDay = 2740;  // 1,000,100 lines in the year
constexpr int TendersPerDay = 900;
const QDate FirstDay(2025, 1, 1);

// Fills one day with a recursive row source; each statement binds its day and counts.
void fillYear(DbSession &session)
{
    session.execute(QStringLiteral("INSERT INTO STAFF (ID, SURNAME, FIRST_NAME) VALUES (1, 'ASHBERY', 'TOM')"));
    session.execute(QStringLiteral("INSERT INTO STAFF (ID, SURNAME, FIRST_NAME) VALUES (2, 'KELBY', 'ANNA')"));
    for (int id = 10; id < 15; ++id) {
        DbQuery department(session, QStringLiteral("INSERT INTO PARAMETERS (ID, TYPE, NAME, PARENT_NAME) VALUES "
                                                   "(:ID, :TYPE, :NAME, :PARENT)"));
        department.bindValue(QStringLiteral("ID"), id);
        department.bindValue(QStringLiteral("TYPE"), QStringLiteral("DEPARTMENT"));
        department.bindValue(QStringLiteral("NAME"), QStringLiteral("DEPARTMENT %1").arg(id));
        department.bindValue(QStringLiteral("PARENT"), QStringLiteral("CATEGORY %1").arg(id % 2));
        department.exec();
    }
    DbQuery lines(session, QStringLiteral(
        "INSERT INTO TRANSACTIONS (TRANSACTION_NO, ITEM_NO, BRANCH_ID, POS_ID, QUANTITY, TOTAL_PRICE, DISCOUNT, PLU, "
        "DESCRIPTION, RETURN, DATE, CASHIER, DEPT_ID) "
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < :COUNT) "
        "SELECT CAST(:PREFIX AS VARCHAR(10)) || CAST(I AS VARCHAR(10)), 1, 1, 1, "
        "CASE WHEN I % 20 = 0 THEN -1 ELSE 1 END, "
        "CASE WHEN I % 20 = 0 THEN -1 ELSE 1 END * (CAST(I % 50 AS NUMERIC(19,4)) + 0.99), "
        "CASE WHEN I % 10 = 0 THEN 1.50 ELSE 0 END, "
        "CASE WHEN I % 25 = 0 THEN NULL ELSE '00000001' || CAST(I % 7 AS VARCHAR(2)) END, "
        "CASE WHEN I % 100 = 0 THEN 'GIFT VOUCHER' ELSE 'ITEM' END, "
        "CASE WHEN I % 20 = 0 THEN 'FAULTY' ELSE NULL END, "
        ":DATE, 1 + I % 3, 10 + I % 6 FROM N"));
    DbQuery tenders(session, QStringLiteral(
        "INSERT INTO TENDERS (TYPE, AMOUNT, NAME, DATE, BRANCH_ID, POS_ID) "
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < :COUNT) "
        "SELECT CASE I % 5 WHEN 0 THEN 'CASH' WHEN 1 THEN 'CREDITCARD' WHEN 2 THEN 'CREDITCARD' WHEN 3 THEN 'CHEQUE' "
        "ELSE 'CREDITNOTE' END, "
        "CASE WHEN I % 5 = 4 AND I % 2 = 0 THEN -5.00 ELSE CAST(I % 90 AS NUMERIC(19,4)) + 0.50 END, "
        "CASE I % 5 WHEN 1 THEN 'VISA' WHEN 2 THEN 'MASTERCARD' ELSE NULL END, :DATE, 1, 1 FROM N"));
    DbQuery drawer(session, QStringLiteral(
        "INSERT INTO OPENTILL (TYPE, AMOUNT, STAFF, DATE, BRANCH_ID, POS_ID) VALUES (:TYPE, :AMOUNT, 1, :DATE, 1, 1)"));
    for (int day = 0; day < Days; ++day) {
        const QDate date = FirstDay.addDays(day);
        lines.bindValue(QStringLiteral("COUNT"), LinesPerDay);
        lines.bindValue(QStringLiteral("PREFIX"), QStringLiteral("D%1-").arg(day));
        lines.bindValue(QStringLiteral("DATE"), date);
        lines.exec();
        tenders.bindValue(QStringLiteral("COUNT"), TendersPerDay);
        tenders.bindValue(QStringLiteral("DATE"), date);
        tenders.exec();
        for (const auto &[type, amount] : {std::pair{"PAYOUT", "-4.60"}, std::pair{"PAYIN", "20.00"}, std::pair{"NOSALE", "0"}}) {
            drawer.bindValue(QStringLiteral("TYPE"), QString::fromLatin1(type));
            drawer.bindValue(QStringLiteral("AMOUNT"), Money::fromText(QString::fromLatin1(amount)));
            drawer.bindValue(QStringLiteral("DATE"), date);
            drawer.exec();
        }
    }
    if (session.isPostgres())
        session.execute(QStringLiteral("ANALYZE"));
}

struct Year
{
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<DbSession> session;
};

// The years made so far; emptied before the application ends, so that no database session
// outlives it.
std::map<DbBackend, Year> &years()
{
    static std::map<DbBackend, Year> made;
    return made;
}

Year &year(DbBackend backend)
{
    Year &year = years()[backend];
    if (!year.database) {
        QElapsedTimer timer;
        timer.start();
        year.database = std::make_unique<TestDatabase>(backend);
        year.session = std::make_unique<DbSession>();
        year.session->connect(year.database->settings());
        SchemaLoader(SchemaLoader::findSchemaFile()).createTables(*year.session);
        fillYear(*year.session);
        std::cerr << TestDatabase::backendName(backend).toStdString() << ": " << Days * LinesPerDay
                  << " lines made in " << timer.elapsed() / 1000.0 << " s\n";
    }
    return year;
}

ReportQueryRunner runner()
{
    return [](const QString &sql, const DbParams &params, DbQuery &query) { query.run(sql, params); };
}

// state.range(0): 0 = queries and grid, 1 = queries, grid and PDF.
void Dayclose(benchmark::State &state, DbBackend backend)
{
    Year &data = year(backend);
    QTemporaryDir folder;
    const ZTakingsFilter filter{FirstDay, FirstDay.addDays(Days - 1), 1, 1};
    int rows = 0;
    for (auto _ : state) {
        ReportGrid grid;
        DbQuery query(*data.session);
        ZTakingsReport report(grid, runner(), query);
        report.InitReportGrid();
        report.Run(filter);
        rows = grid.rowCount();
        if (state.range(0) == 1) {
            TQuickReport1 form;
            form.Grid = &grid;
            form.writePdf(folder.filePath(QStringLiteral("dayclose.pdf")));
        }
    }
    state.counters["grid_rows"] = rows;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::RegisterBenchmark("Dayclose/Embedded", Dayclose, DbBackend::SQLite)
        ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    if (TestDatabase::postgresConfigured()) {
        benchmark::RegisterBenchmark("Dayclose/PostgreSQL", Dayclose, DbBackend::PostgreSQL)
            ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    years().clear();
    return 0;
}
