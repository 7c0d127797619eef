// How long the journal takes to find sales in a till's TRANSACTIONS of 1,000,000 lines (250,000
// sales of four lines over 500 days) with their 500,000 TENDERS rows: by transaction number and
// for one day, each with the first sale's lines and tenders as the journal shows them. The
// till's database is SQLite. Run in a Release build: build-release/benchmarks/journal_benchmark.
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/testdatabase.h"
#include "till/journal/journalsearch.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>

namespace {

constexpr int Sales = 250000;
constexpr int LinesPerSale = 4;
constexpr int SalesPerDay = 500;

// The till's database, made once for every case.
struct Till
{
    TestDatabase database{DbBackend::SQLite};
    DbSession session;

    Till()
    {
        session.connect(database.settings());
        SchemaLoader(SchemaLoader::findSchemaFile()).createTables(session);
        DbTransaction transaction(session);
        // Sale n (0-based) is on day n / SalesPerDay after 2024-01-01, a minute after the one before.
        // The counts are put in the text (they are the benchmark's own), the printf patterns stay.
        const QString lines = QString::number(LinesPerSale);
        const QString perDay = QString::number(SalesPerDay);
        session.execute(
            "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < " + QString::number(Sales * LinesPerSale - 1)
            + ") INSERT INTO TRANSACTIONS (TRANSACTION_NO, ITEM_NO, BRANCH_ID, POS_ID, QUANTITY, TOTAL_PRICE, DISCOUNT, PLU, "
              "DESCRIPTION, DATE, TIME, CASHIER) "
              "SELECT printf('0102%08d', I / " + lines + " + 1), I % " + lines
            + ", 1, 2, 1, 10.5, 0.5, printf('%010d', 1000000000 + I % 5000), 'SHIRT', "
              "date('2024-01-01', '+' || (I / " + lines + " / " + perDay + ") || ' days'), "
              "printf('%02d:%02d:00', 8 + (I / " + lines + " % " + perDay + ") / 60, (I / " + lines + " % " + perDay
            + ") % 60), 1 + I % 3 FROM N");
        session.execute(
            "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < " + QString::number(Sales * 2 - 1)
            + ") INSERT INTO TENDERS (\"transaction\", TYPE, AMOUNT, NAME, DATE, STAFF, BRANCH_ID, POS_ID) "
              "SELECT printf('0102%08d', I / 2 + 1), 'CASH', CASE WHEN I % 2 = 0 THEN -8.0 ELSE 50.0 END, NULL, "
              "date('2024-01-01', '+' || (I / 2 / " + perDay + ") || ' days'), 1, 1, 2 FROM N");
        session.execute(QStringLiteral("INSERT INTO STAFF (ID, FIRST_NAME, SURNAME) VALUES (1, 'Anna', 'Berg')"));
        session.execute(QStringLiteral("INSERT INTO STAFF (ID, FIRST_NAME, SURNAME) VALUES (2, 'Tom', 'Hale')"));
        transaction.commit();
        session.execute(QStringLiteral("ANALYZE"));
    }
};

Till &till()
{
    static Till shared;
    return shared;
}

// What one search does on the screen: the sales, then the first one's lines and tenders.
void search(benchmark::State &state, const JournalSearch::Filter &filter, int expectedSales)
{
    JournalSearch journal(till().session);
    for (auto _ : state) {
        const QList<JournalSearch::Sale> sales = journal.Find(filter);
        if (sales.size() != expectedSales) {
            state.SkipWithError("unexpected number of sales");
            return;
        }
        benchmark::DoNotOptimize(journal.Lines(sales.first().transactionNo));
        benchmark::DoNotOptimize(journal.Tenders(sales.first().transactionNo));
    }
}

void ByNumber(benchmark::State &state)
{
    search(state, JournalSearch::FilterFor(QStringLiteral("010200123457"), QDate(), QDate(), 12), 1);
}

void OneDay(benchmark::State &state)
{
    const QDate day = QDate(2024, 1, 1).addDays(300);
    search(state, JournalSearch::FilterFor(QString(), day, day, 12), SalesPerDay);
}

BENCHMARK(ByNumber)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(OneDay)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    till();  // the data is made before the clock runs
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
