// The main road's speed beside the bare engines: each case runs the system's own path and the
// raw path (sqlite3's C API or libpq, statements prepared once, the same pragmas, the same rows)
// in the same iteration and reports both times and their ratio as counters:
//
//   project_us  the system's path, mean per iteration
//   raw_us      the bare engine doing the same work
//   ratio       project_us / raw_us
//
// The PostgreSQL cases run under `bash scripts/with-postgres.sh`; without a server they are
// skipped.

#include "common/salestransfer/salelinetransfer.h"
#include "distribution/tradepump/salessync.h"
#include "distribution/tradepump/tillfolder.h"
#include "distribution/tradepump/tradepumplog.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/testdatabase.h"
#include "scenarios/rawengines.h"
#include "testsupport/programdata.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/possetupclass.h"
#include "till/sale/checkout/salerecords.h"
#include "till/sale/localqueries.h"
#include "till/sale/productrow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <map>
#include <optional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace RawEngines;
using Clock = std::chrono::steady_clock;

// Also the modulus of the look-up walk in BM_ProductLookup, so a code that plu() or barcode()
// builds there belongs to a product that fill() has stored.
constexpr int ProductCount = 200000;
// copyWithTradepump compares the last copied ID with this count, which works because the lines go
// into a newly made till table in one run, numbered from 1.
constexpr int SyncLineCount = 20000;

// The floating-point representation keeps the part below a microsecond: 1500 ns comes back as 1.5,
// where an integer count would cut it to 1.
double microseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

// Times of both paths over a benchmark's iterations.
struct SideBySide
{
    // Both fields are running sums that timed() adds to; they become means only in report().
    Clock::duration project{};
    Clock::duration raw{};

    // Call it once the iteration loop has ended. With 3 iterations, 600 us in project and 300 us
    // in raw, it reports 200, 100 and a ratio of 2.
    void report(benchmark::State &state) const
    {
        const double n = double(state.iterations());
        state.counters["project_us"] = microseconds(project) / n;
        state.counters["raw_us"] = microseconds(raw) / n;
        // The ratio comes from the two sums, as the iteration count would cancel out. A raw time
        // of zero reports 0 instead of dividing by it.
        state.counters["ratio"] = raw.count() > 0 ? double(project.count()) / double(raw.count()) : 0;
    }
};

// Adds the running time of work to total, so one total can gather many calls. The callable's own
// type is a template parameter, which lets the compiler inline the call and keeps the measuring
// overhead small. If work throws, total stays as it was.
template <typename Work>
void timed(Clock::duration &total, Work &&work)
{
    const auto start = Clock::now();
    work();
    total += Clock::now() - start;
}

// ---------------------------------------------------------------------------------------------
// A till with 200,000 products and its data modules, as POS holds them.

QString plu(int i)
{
    // Ten digits for each i in use: plu(0) is 1000000000 and plu(1234) is 1000001234. The sum
    // still fits a 32-bit int at ProductCount.
    return QStringLiteral("%1").arg(1000000000 + i);
}

// Thirteen digits, "50" and an eleven-digit number: barcode(7) is 5010000000007. The LL suffix is
// needed because the base is beyond a 32-bit int.
QString barcode(int i)
{
    return QStringLiteral("50%1").arg(10000000000LL + i);
}

// Owns one till on disk under a temporary program data folder: the database that the data modules
// work on, and a twin file that only the raw path writes to. Both start with the same rows, and
// the benchmarks reach them through db() and raw().
class Till
{
public:
    explicit Till(qint64 heldLines)
    {
        const QString folder = m_programData.path() + QStringLiteral("/till");
        DbSession::createEmbeddedDatabase(folder);
        m_settings = DbConnectionSettings::embedded(folder);
        {
            // The tables must exist before fill() prepares its INSERTs. The inner block ends this
            // session before fill() opens the same file on a connection of its own.
            DbSession session;
            session.connect(m_settings);
            SchemaLoader(SchemaLoader::findSchemaFile()).createTables(session);
        }
        fill(DbSession::embeddedDatabaseFile(folder), heldLines);
        // The raw path writes into a twin of the same rows: its sale lines in the till's own
        // tables would be another writer's lines, which the till's save counts again.
        const QString twin = m_programData.path() + QStringLiteral("/twin");
        QDir().mkpath(twin);
        // Copied after fill() has committed and its connection has gone out of scope, and before
        // the till's session connects, so the twin gets the finished rows. QFile::copy does not
        // overwrite, so a file already in its place also ends in the exception.
        if (!QFile::copy(DbSession::embeddedDatabaseFile(folder), DbSession::embeddedDatabaseFile(twin)))
            throw std::runtime_error("cannot copy the till database");

        QDir().mkpath(m_programData.path() + QStringLiteral("/Quorlan/briskopos"));
        m_hws = std::make_unique<TDMHWS>();
        if (!m_hws->InitSettings())
            throw std::runtime_error("no till settings");
        // Branch 3 and till 2 are written as literals in fill() and in the raw INSERTs as well.
        // Change them together, or the held lines will belong to another till and the two paths
        // will write different rows.
        m_hws->Settings->TillBranchID = 3;
        m_hws->Settings->TillPOSID = 2;
        // The leading :: is needed: inside this class, plain Till names the class itself and not
        // the namespace that holds TDMDB.
        m_db = std::make_unique<::Till::TDMDB>(*m_hws);
        // Hands over a plain pointer to settings that m_hws owns, so m_hws has to outlive m_db.
        m_db->SetSetup(m_hws->Settings.get());
        m_db->SessionLocal.connect(m_settings);
        // The same cashier number as the 7 in the raw line and tender INSERTs.
        m_db->UserID = QStringLiteral("7");
        m_raw = std::make_unique<RawSqlite>(DbSession::embeddedDatabaseFile(twin));
    }

    ::Till::TDMDB &db() { return *m_db; }
    // One connection for the life of the till: the statements that the benchmarks prepare belong
    // to it, and successive cases share it.
    RawSqlite &raw() { return *m_raw; }

private:
    // Writes through the bare engine in a single transaction, since a commit for each of up to 1.2
    // million rows would dominate the set-up time.
    static void fill(const QString &file, qint64 heldLines)
    {
        RawSqlite raw(file);
        raw.exec("BEGIN");
        sqlite3_stmt *product = raw.prepare(QStringLiteral(
            "INSERT INTO PRODUCTS (PLU, ROOT_PLU, DESCRIPTION, EXTERNAL_BARCODE, RETAIL_PRICE, CURRENT_COST_PRICE,"
            " VAT_ID, VAT_RATE, DEPARTMENT_ID, CATEGORY_NAME, DEPARTMENT_NAME, SUPPLIER_NAME, BRANDLABEL_NAME, SKU)"
            " VALUES (?1, ?2, ?3, ?4, '19.99', '7.50', 1, 20, ?5, 'KNITWEAR', 'WOMEN', 'NORTHWOOL', 'FJELL', ?6)"));
        for (int i = 0; i < ProductCount; ++i) {
            bindText(product, 1, plu(i).toUtf8());
            // The first eight digits serve as the root, so a hundred neighbouring products share
            // one: 1000001200 to 1000001299 have root 10000012.
            bindText(product, 2, plu(i).left(8).toUtf8());
            bindText(product, 3, QStringLiteral("JUMPER %1").arg(i).toUtf8());
            bindText(product, 4, barcode(i).toUtf8());
            sqlite3_bind_int(product, 5, i % 40);
            bindText(product, 6, QStringLiteral("SKU%1").arg(i).toUtf8());
            raw.done(product, sqlite3_step(product));
        }
        sqlite3_stmt *line = raw.prepare(QStringLiteral(
            "INSERT INTO TRANSACTIONS (TRANSACTION_NO, ITEM_NO, BRANCH_ID, POS_ID, QUANTITY, TOTAL_PRICE, PLU,"
            " DESCRIPTION, DATE, TIME) VALUES (?1, ?2, 3, 2, 1, '19.99', '1000000001', 'JUMPER', '2025-06-01', '12:00:00')"));
        for (qint64 i = 0; i < heldLines; ++i) {
            bindText(line, 1, QStringLiteral("OLD%1").arg(i / 10).toUtf8());
            sqlite3_bind_int64(line, 2, i % 10);
            raw.done(line, sqlite3_step(line));
        }
        raw.exec("COMMIT");
    }

    // Members are destroyed in reverse order, and this order relies on it: the raw connection and
    // the data modules go first, m_db before the m_hws it was built on, and the folder holding
    // their files last.
    ScopedProgramData m_programData;
    DbConnectionSettings m_settings;
    std::unique_ptr<TDMHWS> m_hws;
    std::unique_ptr<::Till::TDMDB> m_db;
    std::unique_ptr<RawSqlite> m_raw;
};

// Made once per run and dropped before the application ends (their sessions need it).
std::map<qint64, std::unique_ptr<Till>> tills;
// Declared ahead so that the roads map can stand beside tills; the class is complete by the time a
// road is made or dropped.
class SyncRoad;
std::map<int, std::unique_ptr<SyncRoad>> roads;

// One till per number of held sale lines, made once: filling it takes longer than the cases.
Till &tillHolding(qint64 heldLines)
{
    // operator[] adds an empty entry for a new count. If building the till throws, the entry stays
    // null and the next call tries again. The library may call a benchmark function several times
    // while it settles the iteration count, and each of those calls gets the same till.
    auto &till = tills[heldLines];
    if (!till)
        till = std::make_unique<Till>(heldLines);
    return *till;
}

// ---------------------------------------------------------------------------------------------
// Look-up by barcode (0) or by PLU (1): SaleInProgress's query and product row.

void BM_ProductLookup(benchmark::State &state)
{
    // Uses the till with no held lines, which the first BM_SaleSave case shares.
    const bool byPlu = state.range(0) == 1;
    Till &till = tillHolding(0);
    LocalQueries queries(till.db().SessionLocal);
    const QString column = byPlu ? QStringLiteral("PLU") : QStringLiteral("EXTERNAL_BARCODE");
    const QString sql = QStringLiteral("SELECT ") + ProductRow::selectList() + QStringLiteral(" FROM PRODUCTS WHERE ")
        + column + QStringLiteral(" = :CODE ORDER BY PLU");
    // The raw statement is the same SQL with only the placeholder changed, so both paths ask the
    // engine for the same columns, filter and order.
    QString rawSql = sql;
    rawSql.replace(QStringLiteral(":CODE"), QStringLiteral("?1"));
    // Prepared outside the loop, so raw_us holds binding, stepping and reading but no parsing of
    // SQL.
    sqlite3_stmt *raw = till.raw().prepare(rawSql);

    SideBySide times;
    int i = 0;
    for (auto _ : state) {
        // Jumps through the table so that successive look-ups don't hit neighbouring rows: 7919,
        // 15838 and so on up to 197975, then 5894. The step shares no factor with 200,000, so each
        // product comes up once before one repeats.
        i = (i + 7919) % ProductCount;
        const QString code = byPlu ? plu(i) : barcode(i);
        timed(times.project, [&] {
            DbQuery query(queries.session());
            // A failed query or a missing product stops the run, as the time of an empty look-up
            // would pass for a fast one.
            if (!queries.run(sql, {{QStringLiteral(":CODE"), code}}, query) || query.eof())
                throw std::runtime_error("product not found");
            // Without DoNotOptimize the compiler could drop work whose result nobody uses.
            benchmark::DoNotOptimize(ProductRow::fromFields(query));
        });
        timed(times.raw, [&] {
            bindText(raw, 1, code.toUtf8());
            const int result = sqlite3_step(raw);
            if (result != SQLITE_ROW)
                throw std::runtime_error("raw: product not found");
            // Every column read, as the product row does.
            QStringList values;
            // A NULL column gives a null pointer here, which fromUtf8 turns into a null string. It
            // also copies the text, which SQLite keeps valid only until the statement moves on.
            for (int c = 0; c < sqlite3_column_count(raw); ++c)
                values.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(raw, c))));
            benchmark::DoNotOptimize(values);
            // The first step stopped at the product's row; this second one carries the query on to
            // its end, so that work is timed too.
            till.raw().done(raw, sqlite3_step(raw));
        });
    }
    times.report(state);
}
BENCHMARK(BM_ProductLookup)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// ---------------------------------------------------------------------------------------------
// A sale of 10 lines and 2 tenders saved as POS saves it (the after-post log on), beside the
// raw transaction writing the same 26 rows; on a till with no sales yet and with a million.

FinishedSale tenLineSale()
{
    // The figures have to agree with each other: 10 lines at 19.99 make the 199.90 subtotal, and
    // the tenders of 100.00 and 99.90 add up to it. The PLUs are the first ten products that
    // fill() stores.
    FinishedSale sale;
    for (int i = 0; i < 10; ++i) {
        SaleLine line;
        line.description = QStringLiteral("JUMPER %1").arg(i);
        line.quantity = 1;
        line.priceEach = Money::fromText(QStringLiteral("19.99"));
        line.retail = line.priceEach;
        line.unitCost = Money::fromText(QStringLiteral("7.50"));
        line.vatRate = Money::fromText(QStringLiteral("20"));
        line.plu = plu(i);
        line.departmentName = QStringLiteral("WOMEN");
        line.categoryName = QStringLiteral("KNITWEAR");
        sale.lines.append(line);
    }
    sale.subTotal = Money::fromText(QStringLiteral("199.90"));
    for (const QString &label : {QStringLiteral("CASH"), QStringLiteral("CHEQUE"), QStringLiteral("CREDIT NOTE"),
                                 QStringLiteral("GIFT VOUCHER"), QStringLiteral("VISA")})
        sale.tenders.append({label, Money()});
    // Set by position: entry 0 is CASH and entry 4 is VISA in the list above, so reordering the
    // labels would move the money. The other three stay at zero.
    sale.tenders[0].amount = Money::fromText(QStringLiteral("100.00"));
    sale.tenders[4].amount = Money::fromText(QStringLiteral("99.90"));
    return sale;
}

const char *const RawLineColumns =
    "(TRANSACTION_NO, BRANCH_ID, POS_ID, QUANTITY, TOTAL_PRICE, EACH_SOLD_PRICE, RETAIL_PRICE, COST_PRICE,"
    " VAT_RATE, NOVAT_PRICE, DISCOUNT, PLU, SKU, DESCRIPTION, SERIAL_NO, PRICE_SHIFT, RETURN, DATE, TIME,"
    " CASHIER, ITEM_NO, DEPT_ID, SUPP_NAME, CAT_NAME, DEPT_NAME, BRAND_NAME)"
    " VALUES (?1, 3, 2, 1, '19.99', '19.99', '19.99', '7.50', 20, '16.66', '0', ?2, '', ?3, '', '', '',"
    " '2026-12-17', '12:00:00', 7, ?4, 0, '', 'KNITWEAR', 'WOMEN', '')";
// The column name "transaction" is quoted because it is an SQL keyword.
const char *const RawTenderColumns =
    "(TYPE, AMOUNT, \"transaction\", NAME, DATE, TIME, STAFF, TOTAL_AMOUNT, BRANCH_ID, POS_ID)"
    " VALUES (?1, ?2, ?3, ?4, '2026-12-17', '12:00:00', 7, '199.90', 3, 2)";

// The 26 raw rows are 10 lines and 3 tender rows, each written to two tables: 2 x (10 + 3). Each
// iteration leaves one more sale in both files, so the till and its twin grow alike.
void BM_SaleSave(benchmark::State &state)
{
    Till &till = tillHolding(state.range(0));
    RawSqlite &raw = till.raw();
    // Index 0 writes to the plain table and index 1 to its ZREAD counterpart.
    sqlite3_stmt *lines[2];
    sqlite3_stmt *tenders[2];
    for (int t = 0; t < 2; ++t) {
        lines[t] = raw.prepare(QStringLiteral("INSERT INTO %1 %2")
                                   .arg(t == 0 ? QStringLiteral("TRANSACTIONS") : QStringLiteral("TRANSACTIONSZREAD"),
                                        QLatin1String(RawLineColumns)));
        tenders[t] = raw.prepare(QStringLiteral("INSERT INTO %1 %2")
                                     .arg(t == 0 ? QStringLiteral("TENDERS") : QStringLiteral("TENDERSZREAD"),
                                          QLatin1String(RawTenderColumns)));
    }
    const FinishedSale sale = tenLineSale();
    static int rawSales = 0;  // numbers stay unique over the runs of the case

    SideBySide times;
    for (auto _ : state) {
        timed(times.project, [&] {
            // Save works on a fresh copy, so each iteration starts from the same sale. The copy is
            // counted in the project time.
            FinishedSale saved = sale;
            QString error;
            if (!SaleRecords(till.db()).Save(saved, error))
                throw std::runtime_error(error.toStdString());
        });
        timed(times.raw, [&] {
            const QByteArray number = QStringLiteral("RAW%1").arg(++rawSales).toUtf8();
            // IMMEDIATE takes the write lock at once instead of at the first INSERT.
            raw.exec("BEGIN IMMEDIATE");
            for (int t = 0; t < 2; ++t) {
                for (int i = 0; i < sale.lines.size(); ++i) {
                    bindText(lines[t], 1, number);
                    bindText(lines[t], 2, sale.lines.at(i).plu.toUtf8());
                    bindText(lines[t], 3, sale.lines.at(i).description.toUtf8());
                    sqlite3_bind_int(lines[t], 4, i);
                    raw.done(lines[t], sqlite3_step(lines[t]));
                }
            }
            // The two arrays and the name below are read by the same index r: a CASH row of 0, a
            // CASH row of 100.00 and a CREDITCARD row of 99.90 named VISA.
            const char *types[] = {"CASH", "CASH", "CREDITCARD"};
            const char *amounts[] = {"0", "100.00", "99.90"};
            for (int t = 0; t < 2; ++t) {
                for (int r = 0; r < 3; ++r) {
                    // SQLITE_STATIC spares SQLite a copy of the text, which is allowed because
                    // string literals outlive the step.
                    sqlite3_bind_text(tenders[t], 1, types[r], -1, SQLITE_STATIC);
                    sqlite3_bind_text(tenders[t], 2, amounts[r], -1, SQLITE_STATIC);
                    bindText(tenders[t], 3, number);
                    sqlite3_bind_text(tenders[t], 4, r == 2 ? "VISA" : "", -1, SQLITE_STATIC);
                    raw.done(tenders[t], sqlite3_step(tenders[t]));
                }
            }
            raw.exec("COMMIT");
        });
    }
    times.report(state);
}
BENCHMARK(BM_SaleSave)->Arg(0)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// ---------------------------------------------------------------------------------------------
// Tradepump moving 20,000 till lines to the back office (embedded: 0, PostgreSQL: 1), beside
// the bare engine inserting the same lines with their stock upserts in one transaction.

const QString StockPlu = QStringLiteral("1000012301");

// Holds both ends of the copy: a till folder whose 20,000 lines are written once, and a back
// office database that is emptied before each copy. Tradepump and the raw functions work on the
// same two ends, so their times can be compared.
class SyncRoad
{
public:
    // The order matters: the till folder has to be prepared before the setup is read from it, and
    // the setup supplies the data path for the log.
    explicit SyncRoad(DbBackend backOffice) : m_backOffice(backOffice)
    {
        m_folder.prepareTill(1);
        if (!m_setup.InitPaths() || !m_setup.ReadSetup())
            throw std::runtime_error("no till settings");
        m_log.open(TradepumpLog::fileNameFor(m_setup.GetDataPath(), QDate::currentDate()));
        RawSqlite till(DbSession::embeddedDatabaseFile(m_folder.tillDatabase().embeddedFolder));
        till.exec("BEGIN");
        sqlite3_stmt *line = till.prepare(QStringLiteral(
            "INSERT INTO TRANSACTIONSZREAD (TRANSACTION_NO, ITEM_NO, BRANCH_ID, POS_ID, QUANTITY, TOTAL_PRICE,"
            " EACH_SOLD_PRICE, PLU, DESCRIPTION, DATE, TIME) VALUES (?1, ?2, 1, 1, 1, '19.99', '19.99', ?3,"
            " 'JUMPER', '2026-12-17', '12:00:00')"));
        for (int i = 0; i < SyncLineCount; ++i) {
            bindText(line, 1, QStringLiteral("0101%1").arg(i / 4, 8, 10, QLatin1Char('0')).toUtf8());
            sqlite3_bind_int(line, 2, i % 4);
            // The lines go round 2,000 products, so each is sold ten times. On an emptied back
            // office the stock upsert therefore meets both a new row and an existing one.
            bindText(line, 3, plu(i % 2000).toUtf8());
            till.done(line, sqlite3_step(line));
        }
        till.exec("COMMIT");

        m_database = std::make_unique<TestDatabase>(backOffice);
        DbSession session;
        session.connect(m_database->settings());
        SchemaLoader(SchemaLoader::findSchemaFile()).createTables(session);
        // The till's lines carry branch 1. emptyBackOffice leaves this row alone, so it is written
        // only once.
        DbQuery(session).run(QStringLiteral("INSERT INTO BRANCHES (ID, NAME) VALUES (1, 'HIGH STREET')"));
    }

    DbBackend backend() const { return m_backOffice; }
    const DbConnectionSettings &backOffice() const { return m_database->settings(); }
    QString tillFile() const { return DbSession::embeddedDatabaseFile(m_folder.tillDatabase().embeddedFolder); }

    // Clears the two tables that a copy fills. It has to run before each copy, or lines left from
    // the previous one would change the work being timed.
    void emptyBackOffice()
    {
        DbSession session;
        session.connect(m_database->settings());
        DbQuery(session).run(QStringLiteral("DELETE FROM TRANSACTIONS"));
        DbQuery(session).run(QStringLiteral("DELETE FROM BRANCHSTOCK"));
    }

    // One cycle must carry the whole table. The check on the last ID keeps a partial copy from
    // being timed as a quick one.
    void copyWithTradepump()
    {
        TSalesSync sync(m_setup, m_log);
        sync.SetBackOffice(m_database->settings());
        if (!sync.RunCycle() || sync.LastCopiedId() != SyncLineCount)
            throw std::runtime_error("Tradepump did not copy every line");
    }

private:
    DbBackend m_backOffice;
    TillFolder m_folder;
    TPOSSetupClass m_setup;
    TradepumpLog m_log;
    std::unique_ptr<TestDatabase> m_database;
};

// Opening the connection and preparing the two statements happen inside the call, so they count
// towards raw_us.
void rawCopySqlite(SyncRoad &road, const TillLines &lines)
{
    RawSqlite backOffice(DbSession::embeddedDatabaseFile(road.backOffice().embeddedFolder));
    sqlite3_stmt *insert = backOffice.prepare(QString::fromStdString(insertSql(lines, false)));
    sqlite3_stmt *upsert = backOffice.prepare(QString::fromLatin1(RawStockUpsert).arg("?1", "?2", "?3", "?4"));
    const int pluColumn = column(lines, "PLU");
    const int branchColumn = column(lines, "BRANCH_ID");
    const int quantityColumn = column(lines, "QUANTITY");
    backOffice.exec("BEGIN IMMEDIATE");
    for (const auto &row : lines.rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (row[c])
                sqlite3_bind_text(insert, int(c + 1), row[c]->c_str(), int(row[c]->size()), SQLITE_STATIC);
            else
                sqlite3_bind_null(insert, int(c + 1));
        }
        backOffice.done(insert, sqlite3_step(insert));
        // Stock moves only for a line that was really inserted and that has a PLU, so a line the
        // INSERT passes over does not count twice.
        if (backOffice.changes() > 0 && row[pluColumn]) {
            const std::string &code = *row[pluColumn];
            sqlite3_bind_text(upsert, 1, code.c_str(), int(code.size()), SQLITE_STATIC);
            // Binds the first eight bytes as the root, as fill() does for products: 1000001234
            // gives 10000012. The code must be at least eight bytes long, which plu() ensures.
            sqlite3_bind_text(upsert, 2, code.c_str(), 8, SQLITE_STATIC);
            sqlite3_bind_int64(upsert, 3, std::stoll(*row[branchColumn]));
            // The sign is turned because a sale takes stock away: a quantity of 1 is bound as -1,
            // and a returned -2 would be bound as 2.
            sqlite3_bind_int64(upsert, 4, -std::stoll(*row[quantityColumn]));
            backOffice.done(upsert, sqlite3_step(upsert));
        }
    }
    backOffice.exec("COMMIT");
}

void rawCopyPostgres(SyncRoad &road, const TillLines &lines)
{
    PGconn *connection = connectRaw(road.backOffice());
    RawPgLineCopy copy(connection, lines);
    pgRun(connection, PQexec(connection, "BEGIN"));
    for (const auto &row : lines.rows) {
        // insertLine yields a stock change only for some results, and an empty one skips the stock
        // step, the counterpart of the changes() test in rawCopySqlite.
        if (const auto change = copy.insertLine(row))
            copy.changeStock(*change);
    }
    pgRun(connection, PQexec(connection, "COMMIT"));
    PQfinish(connection);
}

void BM_TradepumpCopy(benchmark::State &state)
{
    const DbBackend backend = state.range(0) == 1 ? DbBackend::PostgreSQL : DbBackend::SQLite;
    // Tested before a road is made, as building one for PostgreSQL connects to the server.
    if (backend == DbBackend::PostgreSQL && !TestDatabase::postgresConfigured()) {
        state.SkipWithError("PostgreSQL is not configured (run under scripts/with-postgres.sh)");
        return;
    }
    auto &road = roads[int(state.range(0))];
    if (!road)
        road = std::make_unique<SyncRoad>(backend);
    // Read into memory before the clock starts, so raw_us covers writing to the back office but
    // not reading the till's file.
    const TillLines lines = readTillLines(road->tillFile());

    SideBySide times;
    for (auto _ : state) {
        // Pausing affects only the library's own time column. The three counters come from
        // timed(), which never sees the emptying.
        state.PauseTiming();
        road->emptyBackOffice();
        state.ResumeTiming();
        timed(times.project, [&] { road->copyWithTradepump(); });
        state.PauseTiming();
        road->emptyBackOffice();
        state.ResumeTiming();
        timed(times.raw, [&] {
            if (backend == DbBackend::PostgreSQL)
                rawCopyPostgres(*road, lines);
            else
                rawCopySqlite(*road, lines);
        });
    }
    times.report(state);
}
// A fixed count, as each iteration moves the 20,000 lines twice.
BENCHMARK(BM_TradepumpCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Written out in place of the library's ready-made main because the till's data modules need a
// QApplication around the whole run.
int main(int argc, char **argv)
{
    // Must be set before the QApplication is built, which picks its platform plugin then;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Left to themselves, these globals would be destroyed after main returns, when application is
    // already gone.
    tills.clear();
    roads.clear();
    return 0;
}
