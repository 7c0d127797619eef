// Speed of goods in on a large shop: 200,000 products, 3 branches, 500,000 ORDERS lines in
// 20,000 active orders, on every configured database (SQLite always, PostgreSQL under
// scripts/with-postgres.sh). Not run by CTest.
#include "office/framework/testing/testdmdb.h"
#include "office/purchasing/intakebay/form1.h"
#include "office/purchasing/intakebay/goodsinstore.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/testdatabase.h"
#include "platform/messages/messages.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int Products = 200000;
constexpr int Suppliers = 10;
constexpr int OrderLines = 500000;
constexpr int LinesPerOrder = 25;
constexpr int BigOrderLines = 500;

QString pluExpression(bool postgres, const QString &n)
{
    return postgres ? QStringLiteral("LPAD(CAST(%1 AS VARCHAR(8)), 8, '0') || '00'").arg(n)
                    : QStringLiteral("SUBSTR('00000000' || %1, -8) || '00'").arg(n);
}

void fill(DbSession &session)
{
    const bool pg = session.isPostgres();
    SchemaLoader(SchemaLoader::findSchemaFile()).createTables(session);
    session.begin();
    auto series = [](int count) {
        return QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) ").arg(count);
    };
    session.execute(series(3) + QStringLiteral("INSERT INTO BRANCHES (ID, NAME) SELECT I, 'BRANCH ' || I FROM N"));
    session.execute(series(Suppliers) + QStringLiteral("INSERT INTO PARAMETERS (ID, TYPE, NAME) SELECT I, 'SUPPLIER', 'SUPPLIER ' || I FROM N"));
    session.execute(QStringLiteral("INSERT INTO STAFF (ID, USERNAME, FIRST_NAME, SURNAME) VALUES (1, 'BUYER', 'ANNA', 'KELBY')"));
    session.execute(series(Products)
                    + QStringLiteral("INSERT INTO PRODUCTS (PLU, ROOT_PLU, DESCRIPTION, SKU, SUPPLIER_ID, SUPPLIER_NAME, "
                                     "BRANDLABEL_NAME, CURRENT_COST_PRICE, RETAIL_PRICE) SELECT %1, SUBSTR(%1, 1, 8), "
                                     "'PRODUCT ' || I, 'SKU-' || I, 1 + I % %2, 'SUPPLIER ' || (1 + I % %2), 'BRAND', "
                                     "1.125, 23.5 FROM N")
                          .arg(pluExpression(pg, QStringLiteral("I")))
                          .arg(Suppliers));
    // Branch 1 holds every other product, so a booking both raises rows and creates them.
    session.execute(series(Products / 2)
                    + QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, STOCK_QUANTITY) "
                                     "SELECT %1, SUBSTR(%1, 1, 8), 1, 3 FROM N")
                          .arg(pluExpression(pg, QStringLiteral("2 * I"))));
    session.execute(series(Products / 2)
                    + QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, STOCK_QUANTITY) "
                                     "SELECT %1, SUBSTR(%1, 1, 8), 3, 2 FROM N")
                          .arg(pluExpression(pg, QStringLiteral("I"))));
    session.execute(series(OrderLines)
                    + QStringLiteral("INSERT INTO ORDERS (NO, REF, DATE, STAFF, REASON, PLU, QTY, COST, RETAIL, SUPPLIER, "
                                     "DELIVERY, STATUS) SELECT 'PO' || ((I - 1) / %1), 'REF ' || ((I - 1) / %1), "
                                     "'2026-01-01', 1, 'REASON', %2, 10, 11.25, 235.00, 1 + ((I - 1) / %1) % %3, 4, "
                                     "'ACTIVE' FROM N")
                          .arg(LinesPerOrder)
                          .arg(pluExpression(pg, QStringLiteral("(1 + ((I - 1) / %1) % %2 + %2 * ((I - 1) % %1))")
                                                     .arg(LinesPerOrder)
                                                     .arg(Suppliers)))
                          .arg(Suppliers));
    // The delivery being booked: one order of 500 lines.
    session.execute(QStringLiteral("INSERT INTO ORDERS (NO, REF, DATE, STAFF, REASON, PLU, QTY, COST, RETAIL, SUPPLIER, "
                                   "DELIVERY, STATUS) SELECT 'BIG', 'BIG', '2026-01-01', 1, 'REASON', PLU, 10, 11.25, "
                                   "235.00, 2, 0, 'ACTIVE' FROM PRODUCTS WHERE SUPPLIER_ID = 2 ORDER BY PLU LIMIT %1")
                        .arg(BigOrderLines));
    session.commit();
    if (pg)
        session.execute(QStringLiteral("ANALYZE"));
}

struct Shop
{
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<DbSession> session;
    std::unique_ptr<ScriptedMessages> script;
    std::unique_ptr<TestDMDB> dm;
    std::unique_ptr<Intakebay::TForm1> form;
};

std::map<DbBackend, Shop> shops;

// The shop with Intakebay's window on its own connection, as the program holds it.
Shop &shop(DbBackend backend)
{
    Shop &entry = shops[backend];
    if (!entry.session) {
        entry.database = std::make_unique<TestDatabase>(backend);
        entry.session = std::make_unique<DbSession>();
        entry.session->connect(entry.database->settings());
        fill(*entry.session);
        entry.script = std::make_unique<ScriptedMessages>();
        entry.dm = std::make_unique<TestDMDB>(entry.database->settings(), QDir::tempPath() + QStringLiteral("/Intakebay"));
        entry.dm->ConnectRemoteDB();
        entry.form = std::make_unique<Intakebay::TForm1>();
    }
    return entry;
}

// OK to commit with the list reloaded: the booking of every line of a 500-line order, then
// the order's row found again and shown.
void BookFiveHundredLines(benchmark::State &state, DbBackend backend)
{
    Shop &s = shop(backend);
    GoodsInStore store(s.dm->DBSessionRemote);
    const GoodsInOrder order = store.readOrder(QStringLiteral("BIG"));
    QList<BookIn> lines;
    for (const GoodsInLine &line : order.lines)
        lines.append(BookIn{line.plu, 1});
    for (auto _ : state) {
        if (store.book(QStringLiteral("BIG"), lines, true, QDate::currentDate()).outcome != BookingResult::Outcome::Booked)
            state.SkipWithError("not booked");
        s.form->FindOrders(OrderFilter::numberIs(QStringLiteral("BIG")));
    }
    state.counters["lines"] = lines.size();
}

void ReadFiveHundredLines(benchmark::State &state, DbBackend backend)
{
    Shop &s = shop(backend);
    GoodsInStore store(s.dm->DBSessionRemote);
    for (auto _ : state)
        state.counters["lines"] = store.readOrder(QStringLiteral("BIG")).lines.size();
}

// Every active order listed in the window: the grouped query and the grid filled.
void AllActiveOrders(benchmark::State &state, DbBackend backend)
{
    Shop &s = shop(backend);
    for (auto _ : state) {
        s.form->FindOrders(OrderFilter::numberContains(QString()));
        state.counters["orders"] = s.form->PanelFound->text().toInt();
    }
}

// The four pick lists loaded at start.
void SearchLists(benchmark::State &state, DbBackend backend)
{
    Shop &s = shop(backend);
    for (auto _ : state)
        s.form->LoadSearchLists();
}

void registerAll()
{
    for (DbBackend backend : TestDatabase::backends()) {
        const std::string name = TestDatabase::backendName(backend).toStdString();
        auto add = [&](const std::string &what, auto function) {
            benchmark::RegisterBenchmark((what + "/" + name).c_str(), function, backend)->Unit(benchmark::kMillisecond);
        };
        add("BookFiveHundredLines", BookFiveHundredLines);
        add("ReadFiveHundredLines", ReadFiveHundredLines);
        add("AllActiveOrders", AllActiveOrders);
        add("SearchLists", SearchLists);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir programData;
    qputenv("PROGRAMDATA", programData.path().toUtf8());
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto &[backend, s] : shops) {
        s.form.reset();
        s.dm.reset();
    }
    shops.clear();
    return 0;
}
