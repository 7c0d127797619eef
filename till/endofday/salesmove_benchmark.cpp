// The Z read's move of one large period into the back office: 20,000 sale lines (most with a
// PLU, over 2,000 products), 25,000 tenders and 200 drawer events, parked in the buffers and
// sent. Beside it, the raw engine inserting the same rows with the same stock upserts in one
// transaction, prepared statements bound by position: the floor the move is measured against.
// The till is an embedded database; the back office embedded always, PostgreSQL when
// BRISKO_TEST_PG* name a server.
#include "till/endofday/salesmove.h"

#include "core/money.h"
#include "core/plu.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/testdatabase.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTime>

#include <memory>

namespace {

constexpr int Lines = 20000;
constexpr int Tenders = 25000;
constexpr int DrawerEvents = 200;
constexpr int Products = 2000;

// With 2,000 products the index wraps round: i = 0 and i = 2000 both give 1000000001, while i =
// 2001 gives 1000000101. The largest value, 1000199901, still fits an int.
QString pluOf(int i)
{
    return QStringLiteral("%1").arg(1000000000 + (i % Products) * 100 + 1);
}

// The three kinds of rows go in under one transaction, so the 45,200 inserts do not commit one by
// one. The values depend on the loop index alone, which gives both benchmarks identical periods.
void fillPeriod(DbSession &till)
{
    DbTransaction transaction(till);
    DbQuery line(till, QStringLiteral(
                           "INSERT INTO TRANSACTIONSZREAD (TRANSACTION_NO, BRANCH_ID, POS_ID, QUANTITY, TOTAL_PRICE,"
                           " EACH_SOLD_PRICE, VAT_RATE, DISCOUNT, PLU, DESCRIPTION, DATE, TIME, CASHIER, ITEM_NO, DEPT_ID)"
                           " VALUES (:NO, 1, 1, :QUANTITY, :TOTAL, :EACH, 20.0, 0, :PLU, :DESCRIPTION, :DATE, :TIME, 2,"
                           " :ITEM, 7)"));
    for (int i = 0; i < Lines; ++i) {
        const int quantity = i % 17 == 0 ? -1 : 1 + i % 3;
        // One line in ten (i = 9, 19, ...) has no PLU, leaving 18,000 lines that change the stock.
        const bool openDepartment = i % 10 == 9;
        // Four lines share a sale number: i = 4 to 7 all give 010100000001, with item numbers 1 to
        // 4 telling them apart.
        line.bindValue(QStringLiteral(":NO"), QStringLiteral("0101%1").arg(i / 4, 8, 10, QLatin1Char('0')));
        line.bindValue(QStringLiteral(":QUANTITY"), quantity);
        // The total takes the sign of the quantity: 3 pieces make 37.50, a return makes -12.50.
        line.bindValue(QStringLiteral(":TOTAL"), Money::fromText(QStringLiteral("12.50")) * quantity);
        line.bindValue(QStringLiteral(":EACH"), Money::fromText(QStringLiteral("12.50")));
        line.bindValue(QStringLiteral(":PLU"), openDepartment ? QString() : pluOf(i));
        line.bindValue(QStringLiteral(":DESCRIPTION"), openDepartment ? QStringLiteral("OPEN DEPARTMENT")
                                                                      : QStringLiteral("LINEN SHIRT"));
        line.bindValue(QStringLiteral(":DATE"), QDate(2026, 3, 14));
        line.bindValue(QStringLiteral(":TIME"), QTime(10, 0));
        line.bindValue(QStringLiteral(":ITEM"), i % 4 + 1);
        line.exec();
    }
    DbQuery tender(till, QStringLiteral("INSERT INTO TENDERSZREAD (TYPE, AMOUNT, \"transaction\", NAME, DATE, TIME,"
                                        " STAFF, TOTAL_AMOUNT, BRANCH_ID, POS_ID)"
                                        " VALUES (:TYPE, :AMOUNT, :NO, :NAME, :DATE, :TIME, 2, :AMOUNT2, 1, 1)"));
    // Five tenders to a number give 5,000 sales, the same numbers as 20,000 lines at four to a
    // sale. The first tender of the five is the card.
    for (int i = 0; i < Tenders; ++i) {
        tender.bindValue(QStringLiteral(":TYPE"), i % 5 == 0 ? QStringLiteral("CREDITCARD") : QStringLiteral("CASH"));
        tender.bindValue(QStringLiteral(":AMOUNT"), Money::fromText(QStringLiteral("25.00")));
        tender.bindValue(QStringLiteral(":NO"), QStringLiteral("0101%1").arg(i / 5, 8, 10, QLatin1Char('0')));
        tender.bindValue(QStringLiteral(":NAME"), i % 5 == 0 ? QStringLiteral("VISA") : QString());
        tender.bindValue(QStringLiteral(":DATE"), QDate(2026, 3, 14));
        tender.bindValue(QStringLiteral(":TIME"), QTime(10, 0));
        tender.bindValue(QStringLiteral(":AMOUNT2"), Money::fromText(QStringLiteral("25.00")));
        tender.exec();
    }
    DbQuery drawer(till, QStringLiteral("INSERT INTO OPENTILLZREAD (TYPE, AMOUNT, REASON_ID, REASON, STAFF, DATE, TIME,"
                                        " BRANCH_ID, POS_ID) VALUES ('PAYOUT', :AMOUNT, 1, 'MILK', 2, :DATE, :TIME, 1, 1)"));
    for (int i = 0; i < DrawerEvents; ++i) {
        drawer.bindValue(QStringLiteral(":AMOUNT"), Money::fromText(QStringLiteral("-3.00")));
        drawer.bindValue(QStringLiteral(":DATE"), QDate(2026, 3, 14));
        drawer.bindValue(QStringLiteral(":TIME"), QTime(11, 0));
        drawer.exec();
    }
    transaction.commit();
}

// A till with a full period and a back office with empty tables, built anew for one measurement
// because a move changes both sides.
struct Shop
{
    explicit Shop(DbBackend backend)
        : backOfficeDatabase(backend)
    {
        // The order matters: the database must exist before the session connects, and the tables
        // before fillPeriod inserts into them.
        const QString folder = tillFolder.filePath(QStringLiteral("DATARETAIL"));
        DbSession::createEmbeddedDatabase(folder);
        till.connect(DbConnectionSettings::embedded(folder));
        const SchemaLoader schema(SchemaLoader::findSchemaFile());
        schema.createTables(till);
        fillPeriod(till);
        backOffice.connect(backOfficeDatabase.settings());
        schema.createTables(backOffice);
    }

    // Members are destroyed in reverse order, so a session goes before the folder or test database
    // it is connected to. Keep the owners declared ahead of their sessions.
    QTemporaryDir tillFolder;
    DbSession till;
    TestDatabase backOfficeDatabase;
    DbSession backOffice;
};

// Every row read from the till and inserted into the back office by prepared statements in one
// transaction, each line with a PLU with its stock upsert.
void rawInsert(DbSession &till, DbSession &backOffice)
{
    QSqlQuery lines(till.database());
    // Forward-only spares Qt from caching rows already passed, which would otherwise add to the
    // measured floor.
    lines.setForwardOnly(true);
    const QString lineColumns = QStringLiteral(
        "TRANSACTION_NO, BRANCH_ID, POS_ID, QUANTITY, TOTAL_PRICE, EACH_SOLD_PRICE, RETAIL_PRICE, COST_PRICE, VAT_RATE,"
        " NOVAT_PRICE, DISCOUNT, PLU, SKU, DESCRIPTION, SERIAL_NO, PRICE_SHIFT, RETURN, DATE, TIME, CASHIER, ITEM_NO,"
        " DEPT_ID, SUPP_NAME, CAT_NAME, DEPT_NAME, BRAND_NAME, FULL_PLU_STRING, SUPPLIER_STYLE, COLOUR, SIZE");
    // Must match the number of names in lineColumns, since it sets both the placeholders and the
    // values bound. The positions read below depend on the same list: 1 is BRANCH_ID, 3 is
    // QUANTITY and 11 is PLU.
    const int lineCount = 30;
    QSqlDatabase target = backOffice.database();
    target.transaction();
    QSqlQuery insertLine(target);
    insertLine.prepare(QStringLiteral("INSERT INTO TRANSACTIONS (%1) VALUES (%2)")
                           .arg(lineColumns, QStringList(lineCount, QStringLiteral("?")).join(QStringLiteral(", "))));
    QSqlQuery upsert(target);
    // The first line of a PLU inserts its stock row and later ones add to it. The conflict clause
    // needs a unique key on PLU and BRANCH_ID, and COALESCE counts a null stock as zero.
    upsert.prepare(QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, STOCK_QUANTITY) VALUES (?, ?, ?, ?)"
                                  " ON CONFLICT (PLU, BRANCH_ID) DO UPDATE"
                                  " SET STOCK_QUANTITY = COALESCE(BRANCHSTOCK.STOCK_QUANTITY, 0) + excluded.STOCK_QUANTITY"));
    lines.exec(QStringLiteral("SELECT %1 FROM TRANSACTIONSZREAD ORDER BY ID").arg(lineColumns));
    while (lines.next()) {
        for (int i = 0; i < lineCount; ++i)
            insertLine.bindValue(i, lines.value(i));
        insertLine.exec();
        const QString plu = lines.value(11).toString();
        if (!plu.isEmpty()) {
            upsert.bindValue(0, plu);
            upsert.bindValue(1, Plu::rootPlu(plu));
            upsert.bindValue(2, lines.value(1));
            // A sale lowers the stock, so the quantity is negated: selling 2 adds -2, and a return
            // of -1 adds 1.
            upsert.bindValue(3, -lines.value(3).toLongLong());
            upsert.exec();
        }
    }
    // The count must equal the number of columns beside it. The source table is the target's name
    // with ZREAD added, so TENDERS is read from TENDERSZREAD.
    for (const auto &[table, columns, count] :
         {std::tuple{QStringLiteral("TENDERS"),
                     QStringLiteral("TYPE, AMOUNT, \"transaction\", NAME, DATE, TIME, STAFF, TOTAL_AMOUNT, BRANCH_ID, POS_ID"), 10},
          std::tuple{QStringLiteral("OPENTILL"),
                     QStringLiteral("TYPE, AMOUNT, REASON_ID, REASON, STAFF, DATE, TIME, BRANCH_ID, POS_ID"), 9}}) {
        QSqlQuery rows(till.database());
        rows.setForwardOnly(true);
        // ID only sets the order and is not among the copied columns, so the back office numbers
        // its own rows.
        rows.exec(QStringLiteral("SELECT %1 FROM %2ZREAD ORDER BY ID").arg(columns, table));
        QSqlQuery insert(target);
        insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table, columns, QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "))));
        while (rows.next()) {
            for (int i = 0; i < count; ++i)
                insert.bindValue(i, rows.value(i));
            insert.exec();
        }
    }
    target.commit();
}

void BM_ZReadMove(benchmark::State &state, DbBackend backend)
{
    for (auto _ : state) {
        // Creating the schema and filling the period take place with the clock stopped.
        state.PauseTiming();
        Shop shop(backend);
        state.ResumeTiming();
        SalesMove move(shop.till, 1, 1);
        // Send takes its rows from the buffers, so Backup has to run first; both are part of the
        // measured time.
        move.Backup();
        const SalesMove::SendResult result = move.Send(shop.backOffice);
        benchmark::DoNotOptimize(result.linesCopied);
        // A move that left rows behind would look fast, so a short count turns the run into an
        // error instead of a time.
        if (result.linesCopied != Lines || result.tendersCopied != Tenders)
            state.SkipWithError("not every row was moved");
    }
}

void BM_RawInsert(benchmark::State &state, DbBackend backend)
{
    for (auto _ : state) {
        state.PauseTiming();
        Shop shop(backend);
        state.ResumeTiming();
        // Reads the period tables directly, without the buffer step that the move has to pay for.
        rawInsert(shop.till, shop.backOffice);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Qt needs an application object before it can load its SQL driver plugins.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The backends are known only at run time, so the benchmarks are registered here in a loop and
    // not by the static macro.
    for (DbBackend backend : TestDatabase::backends()) {
        const std::string name = TestDatabase::backendName(backend).toStdString();
        // One iteration is one whole period. The three repetitions supply the mean, median and
        // deviation, which are reported in place of the single runs.
        for (auto *registered : {benchmark::RegisterBenchmark(("ZReadMove/" + name).c_str(), BM_ZReadMove, backend),
                                 benchmark::RegisterBenchmark(("RawInsert/" + name).c_str(), BM_RawInsert, backend)})
            registered->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
