// Speed of goods in on the large shop (office/purchasing/testing/largeshop.h) with one more
// order of 500 lines, on every configured database (SQLite always, PostgreSQL under
// scripts/with-postgres.sh). Not run by CTest.
#include "office/framework/testing/testdmdb.h"
#include "office/purchasing/intakebay/form1.h"
#include "office/purchasing/intakebay/goodsinstore.h"
#include "office/purchasing/testing/largeshop.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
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

constexpr int BigOrderLines = 500;

// The large shop with the delivery being booked: one active order of 500 lines.
void fill(DbSession &session)
{
    LargeShop::fill(session);
    session.begin();
    session.execute(QStringLiteral("INSERT INTO ORDERS (NO, REF, DATE, STAFF, REASON, PLU, QTY, COST, RETAIL, SUPPLIER, "
                                   "DELIVERY, STATUS) SELECT 'BIG', 'BIG', '2026-01-01', 1, 'REASON', PLU, 10, 11.25, "
                                   "235.00, 2, 0, 'ACTIVE' FROM PRODUCTS WHERE SUPPLIER_ID = 2 ORDER BY PLU LIMIT %1")
                        .arg(BigOrderLines));
    // Half of its products have no row at branch 1 yet, so the booking creates rows too.
    session.execute(QStringLiteral("DELETE FROM BRANCHSTOCK WHERE BRANCH_ID = 1 AND PLU IN (SELECT PLU FROM ORDERS "
                                   "WHERE NO = 'BIG') AND SUBSTR(PLU, 7, 1) IN ('0', '2', '4', '6', '8')"));
    session.commit();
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
