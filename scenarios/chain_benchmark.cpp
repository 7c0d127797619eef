// A chain's tills sending their day at once: 40 tills (4 branches of 10), each with 2,000 sale
// lines, over products of which a few popular ones are sold by every till of every branch, into
// one PostgreSQL back office. The project's path is Tradepump's own cycle (TSalesSync::RunCycle,
// each till in a thread of its own with its own sessions, cycles run until every line is sent);
// the raw path is 40 libpq connections at once doing the same inserts (if absent) and stock
// upserts in batches of the same sizes, the stock rows of each batch in PLU then branch order.
//
// After each path the back office is checked: every line there once, the stock of every
// (PLU, branch) its opening stock less the lines' quantities, no other stock row. Counters:
//
//   project_lines_per_s  the chain's lines per second through Tradepump
//   raw_lines_per_s      the same through the bare engine
//   ratio                the project's time / the raw time (raw lines/s / project lines/s)
//   busy_retries         batches Tradepump tried again after a deadlock or a lock wait
//   failed_batches       batches that failed for good in a cycle (logged, sent by a later one)
//   cycles               the most cycles one till needed
//
// Runs under `bash scripts/with-postgres.sh`; without a server the case is skipped.

#include "distribution/tradepump/salessync.h"
#include "distribution/tradepump/tillfolder.h"
#include "distribution/tradepump/tradepumplog.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/benchmarksql.h"
#include "platform/db/testing/testdatabase.h"
#include "scenarios/rawengines.h"
#include "till/foundation/possetupclass.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>

#include <algorithm>
#include <chrono>
#include <functional>
#include <latch>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace RawEngines;
using Clock = std::chrono::steady_clock;

constexpr int Branches = 4;
constexpr int TillsPerBranch = 10;
constexpr int TillCount = Branches * TillsPerBranch;
constexpr int LinesPerTill = 2000;
constexpr int ChainLines = TillCount * LinesPerTill;
constexpr int ProductCount = 2000;
constexpr int PopularCount = 20;  // half of all lines, at every till of every branch
constexpr qint64 OpeningStock = 500;
// Tradepump's batches: 1, 2, 4, ... lines, then this many per transaction.
constexpr int LargestBatch = 256;
// A till still short of its lines after this many cycles has lost the race for good.
constexpr int MostCycles = 20;

// The PLU of product n (1 to ProductCount), as BenchmarkSql::pluExpression makes it.
QString plu(int product)
{
    return QStringLiteral("%1").arg(product, 8, 10, QLatin1Char('0')) + QStringLiteral("00");
}

using StockKey = std::pair<QString, int>;  // PLU, branch

// One till of the chain: its folder, settings, log and database with its day of sales.
class ChainTill
{
public:
    // Adds the stock movements of the till's lines to movements.
    ChainTill(int branch, int pos, std::map<StockKey, qint64> &movements)
    {
        m_folder.prepareTill(branch, pos);
        // The paths are read while this till's folder is PROGRAMDATA, and kept.
        if (!m_setup.InitPaths() || !m_setup.ReadSetup())
            throw std::runtime_error("no till settings");
        m_log.open(TradepumpLog::fileNameFor(m_setup.GetDataPath(), QDate::currentDate()));

        const QString file = DbSession::embeddedDatabaseFile(m_folder.tillDatabase().embeddedFolder);
        sell(file, branch, pos, movements);
        m_lines = readTillLines(file);
    }

    TPOSSetupClass &setup() { return m_setup; }
    TradepumpLog &log() { return m_log; }
    const TillLines &lines() const { return m_lines; }
    qint64 lastLineId() const { return qint64(m_lines.rows.size()); }  // a new till numbers from 1
    qsizetype errorsLogged() const { return m_folder.logEntries().filter(QStringLiteral("ERROR: ")).size(); }

private:
    // Half of the lines sell one of the popular products, the rest any other; every 7th line
    // sells two, every 25th is a return.
    static void sell(const QString &file, int branch, int pos, std::map<StockKey, qint64> &movements)
    {
        RawSqlite till(file);
        till.exec("BEGIN");
        sqlite3_stmt *line = till.prepare(QStringLiteral(
            "INSERT INTO TRANSACTIONSZREAD (TRANSACTION_NO, ITEM_NO, BRANCH_ID, POS_ID, QUANTITY, TOTAL_PRICE,"
            " EACH_SOLD_PRICE, PLU, DESCRIPTION, DATE, TIME) VALUES (?1, ?2, ?3, ?4, ?5, '19.99', '19.99', ?6,"
            " 'JUMPER', '2026-12-17', '12:00:00')"));
        quint32 random = quint32(branch * 100 + pos) * 2654435761u;
        auto next = [&random] {
            random = random * 1664525u + 1013904223u;
            return random >> 8;
        };
        for (int i = 0; i < LinesPerTill; ++i) {
            const int product = next() % 2 ? 1 + int(next() % PopularCount)
                                           : 1 + PopularCount + int(next() % (ProductCount - PopularCount));
            const int quantity = i % 25 == 24 ? -1 : i % 7 == 6 ? 2 : 1;
            bindText(line, 1, QStringLiteral("%1%2%3")
                                  .arg(branch, 2, 10, QLatin1Char('0'))
                                  .arg(pos, 2, 10, QLatin1Char('0'))
                                  .arg(i / 4 + 1, 8, 10, QLatin1Char('0'))
                                  .toUtf8());
            sqlite3_bind_int(line, 2, i % 4 + 1);
            sqlite3_bind_int(line, 3, branch);
            sqlite3_bind_int(line, 4, pos);
            sqlite3_bind_int(line, 5, quantity);
            bindText(line, 6, plu(product).toUtf8());
            till.done(line, sqlite3_step(line));
            movements[{plu(product), branch}] -= quantity;
        }
        till.exec("COMMIT");
    }

    TillFolder m_folder;
    TPOSSetupClass m_setup;
    TradepumpLog m_log;
    TillLines m_lines;
};

// What one till's sender did in a run.
struct SenderRun
{
    int cycles = 0;
    int busyRetries = 0;
    bool complete = false;
    std::string failure;
};

class Chain
{
public:
    Chain()
    {
        for (int branch = 1; branch <= Branches; ++branch)
            for (int pos = 1; pos <= TillsPerBranch; ++pos)
                m_tills.push_back(std::make_unique<ChainTill>(branch, pos, m_movements));

        m_database = std::make_unique<TestDatabase>(DbBackend::PostgreSQL);
        DbSession session;
        session.connect(m_database->settings());
        SchemaLoader(SchemaLoader::findSchemaFile()).createTables(session);
        DbQuery(session).run(BenchmarkSql::series(Branches)
                             + QStringLiteral("INSERT INTO BRANCHES (ID, NAME) SELECT I, 'BRANCH ' || I FROM N"));
        // Every product has its stock row at every branch, as in a back office in use.
        DbQuery(session).run(
            BenchmarkSql::series(ProductCount)
            + QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, BRANCH_NAME, STOCK_QUANTITY)"
                             " SELECT %1, SUBSTR(%1, 1, 8), B.ID, B.NAME, 0 FROM N CROSS JOIN BRANCHES B")
                  .arg(BenchmarkSql::pluExpression(true, QStringLiteral("N.I"))));
    }

    ~Chain()
    {
        // Each till's folder set PROGRAMDATA over the one before: undone in reverse.
        while (!m_tills.empty())
            m_tills.pop_back();
    }

    // The back office as before the chain's day: no lines, the opening stock.
    void reset()
    {
        PGconn *connection = connectRaw(m_database->settings());
        pgRun(connection, PQexec(connection, "TRUNCATE TRANSACTIONS"));
        pgRun(connection, PQexec(connection, QStringLiteral("UPDATE BRANCHSTOCK SET STOCK_QUANTITY = %1")
                                                 .arg(OpeningStock).toUtf8().constData()));
        pgRun(connection, PQexec(connection, "VACUUM ANALYZE BRANCHSTOCK"));
        PQfinish(connection);
    }

    qsizetype errorsLogged() const
    {
        qsizetype errors = 0;
        for (const auto &till : m_tills)
            errors += till->errorsLogged();
        return errors;
    }

    // Every till's Tradepump cycles at once until each has sent all its lines; the wall time.
    Clock::duration sendWithTradepump(std::vector<SenderRun> &runs)
    {
        return allAtOnce(runs, [this](ChainTill &till, SenderRun &run, const std::function<void()> &go) {
            TSalesSync sync(till.setup(), till.log());
            sync.SetBackOffice(m_database->settings());
            go();
            while (run.cycles < MostCycles && sync.LastCopiedId() < till.lastLineId()) {
                sync.RunCycle();
                ++run.cycles;
            }
            run.busyRetries = sync.BusyRetries();
            run.complete = sync.LastCopiedId() == till.lastLineId();
        });
    }

    // The bare engine doing each till's inserts and upserts from a connection of its own.
    Clock::duration sendRaw(std::vector<SenderRun> &runs)
    {
        return allAtOnce(runs, [this](ChainTill &till, SenderRun &run, const std::function<void()> &go) {
            const std::unique_ptr<PGconn, decltype(&PQfinish)> connection(connectRaw(m_database->settings()), PQfinish);
            go();
            sendRawLines(connection.get(), till.lines());
            run.cycles = 1;
            run.complete = true;
        });
    }

    // Empty when the back office holds every line once and the stock they make; else the fault.
    std::string fault() const
    {
        PGconn *connection = connectRaw(m_database->settings());
        std::string found;
        PGresult *lines = PQexec(connection, "SELECT BRANCH_ID, POS_ID, COUNT(*),"
                                             " COUNT(DISTINCT TRANSACTION_NO || '/' || ITEM_NO)"
                                             " FROM TRANSACTIONS GROUP BY BRANCH_ID, POS_ID");
        if (PQntuples(lines) != TillCount)
            found = "lines of " + std::to_string(PQntuples(lines)) + " tills in the back office";
        for (int row = 0; row < PQntuples(lines) && found.empty(); ++row) {
            if (std::stoi(PQgetvalue(lines, row, 2)) != LinesPerTill || std::stoi(PQgetvalue(lines, row, 3)) != LinesPerTill)
                found = std::string("till ") + PQgetvalue(lines, row, 0) + "/" + PQgetvalue(lines, row, 1) + " has "
                    + PQgetvalue(lines, row, 2) + " lines, " + PQgetvalue(lines, row, 3) + " different";
        }
        PQclear(lines);

        PGresult *stock = PQexec(connection, "SELECT PLU, BRANCH_ID, STOCK_QUANTITY FROM BRANCHSTOCK");
        if (found.empty() && PQntuples(stock) != ProductCount * Branches)
            found = std::to_string(PQntuples(stock)) + " stock rows";
        for (int row = 0; row < PQntuples(stock) && found.empty(); ++row) {
            const StockKey key{QString::fromUtf8(PQgetvalue(stock, row, 0)), std::stoi(PQgetvalue(stock, row, 1))};
            const auto movement = m_movements.find(key);
            const qint64 expected = OpeningStock + (movement == m_movements.end() ? 0 : movement->second);
            if (PQgetisnull(stock, row, 2) || std::stoll(PQgetvalue(stock, row, 2)) != expected)
                found = "stock of " + key.first.toStdString() + " at branch " + std::to_string(key.second) + " is "
                    + PQgetvalue(stock, row, 2) + ", not " + std::to_string(expected);
        }
        PQclear(stock);
        PQfinish(connection);
        return found;
    }

private:
    // go() tells the sender is ready and returns once every sender is.
    using Sender = std::function<void(ChainTill &, SenderRun &, const std::function<void()> &go)>;

    // Starts a sender per till in a thread of its own, lets them all go at once once each is
    // ready, and returns the time until the last one finished.
    Clock::duration allAtOnce(std::vector<SenderRun> &runs, const Sender &sender)
    {
        runs.assign(m_tills.size(), SenderRun());
        std::latch ready(std::ptrdiff_t(m_tills.size()));
        std::latch start(1);
        std::vector<std::thread> threads;
        for (size_t i = 0; i < m_tills.size(); ++i) {
            threads.emplace_back([&, i] {
                bool counted = false;
                const std::function<void()> go = [&] {
                    counted = true;
                    ready.count_down();
                    start.wait();
                };
                try {
                    sender(*m_tills[i], runs[i], go);
                } catch (const std::exception &error) {
                    runs[i].failure = error.what();
                }
                // A sender that failed before it was ready still counts, so the start comes.
                if (!counted)
                    ready.count_down();
            });
        }
        ready.wait();
        const Clock::time_point begun = Clock::now();
        start.count_down();
        for (std::thread &thread : threads)
            thread.join();
        return Clock::now() - begun;
    }

    static void sendRawLines(PGconn *connection, const TillLines &lines)
    {
        RawPgLineCopy copy(connection, lines);
        size_t at = 0;
        for (size_t batch = 1; at < lines.rows.size(); batch = std::min<size_t>(batch * 2, LargestBatch)) {
            const size_t end = std::min(at + batch, lines.rows.size());
            std::vector<RawPgLineCopy::StockChange> changes;
            pgRun(connection, PQexec(connection, "BEGIN"));
            for (; at < end; ++at) {
                if (auto change = copy.insertLine(lines.rows[at]))
                    changes.push_back(*change);
            }
            std::stable_sort(changes.begin(), changes.end(), [](const auto &a, const auto &b) {
                return a.plu != b.plu ? a.plu < b.plu : a.branch < b.branch;
            });
            for (const auto &change : changes)
                copy.changeStock(change);
            pgRun(connection, PQexec(connection, "COMMIT"));
        }
    }

    std::vector<std::unique_ptr<ChainTill>> m_tills;
    std::map<StockKey, qint64> m_movements;
    std::unique_ptr<TestDatabase> m_database;
};

// Made once per run and dropped before the application ends (its sessions need it).
std::unique_ptr<Chain> chain;

// Empty when every sender finished with all its lines; else what went wrong first.
std::string senderFault(const std::vector<SenderRun> &runs)
{
    for (size_t i = 0; i < runs.size(); ++i) {
        if (!runs[i].failure.empty())
            return "till " + std::to_string(i + 1) + ": " + runs[i].failure;
        if (!runs[i].complete)
            return "till " + std::to_string(i + 1) + " did not send every line in " + std::to_string(runs[i].cycles)
                + " cycles";
    }
    return {};
}

void BM_Chain(benchmark::State &state)
{
    if (!TestDatabase::postgresConfigured()) {
        state.SkipWithError("PostgreSQL is not configured (run under scripts/with-postgres.sh)");
        return;
    }
    if (!chain)
        chain = std::make_unique<Chain>();

    Clock::duration project{};
    Clock::duration raw{};
    int busyRetries = 0;
    qsizetype failedBatches = 0;
    int cycles = 0;
    for (auto _ : state) {
        std::vector<SenderRun> runs;
        chain->reset();
        const qsizetype errorsBefore = chain->errorsLogged();
        project += chain->sendWithTradepump(runs);
        failedBatches += chain->errorsLogged() - errorsBefore;
        for (const SenderRun &run : runs) {
            busyRetries += run.busyRetries;
            cycles = std::max(cycles, run.cycles);
        }
        std::string fault = senderFault(runs);
        if (fault.empty())
            fault = chain->fault();
        if (!fault.empty()) {
            state.SkipWithError(("Tradepump: " + fault).c_str());
            break;
        }

        chain->reset();
        raw += chain->sendRaw(runs);
        fault = senderFault(runs);
        if (fault.empty())
            fault = chain->fault();
        if (!fault.empty()) {
            state.SkipWithError(("raw: " + fault).c_str());
            break;
        }
    }
    const double n = double(state.iterations());
    const double projectSeconds = std::chrono::duration<double>(project).count() / n;
    const double rawSeconds = std::chrono::duration<double>(raw).count() / n;
    state.counters["project_lines_per_s"] = ChainLines / projectSeconds;
    state.counters["raw_lines_per_s"] = ChainLines / rawSeconds;
    state.counters["ratio"] = projectSeconds / rawSeconds;
    state.counters["busy_retries"] = busyRetries;
    state.counters["failed_batches"] = double(failedBatches);
    state.counters["cycles"] = cycles;
}
BENCHMARK(BM_Chain)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    chain.reset();
    return 0;
}
