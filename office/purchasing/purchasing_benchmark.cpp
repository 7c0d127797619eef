// Speed of purchase orders on a large shop: 200,000 products (20,000 per supplier), 3
// branches, 500,000 ORDERS lines in 20,000 orders, on every configured database (SQLite
// always, PostgreSQL under scripts/with-postgres.sh). Not run by CTest.
#include "office/purchasing/buyline/formstyles.h"
#include "office/purchasing/buyline/ordergrid.h"
#include "office/purchasing/orderprints.h"
#include "office/purchasing/orderstore.h"
#include "office/purchasing/suggestion.h"
#include "office/purchasing/testing/largeshop.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/testing/testdatabase.h"

#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

struct Shop
{
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<DbSession> session;
};

std::map<DbBackend, Shop> shops;

DbSession &shop(DbBackend backend)
{
    Shop &entry = shops[backend];
    if (!entry.session) {
        entry.database = std::make_unique<TestDatabase>(backend);
        entry.session = std::make_unique<DbSession>();
        entry.session->connect(entry.database->settings());
        LargeShop::fill(*entry.session);
    }
    return *entry.session;
}

// Add with a suggestion over every product of a supplier: the product list into the check
// list, all ticked, then the suggested lines into the order grid.
void SuggestionOfTwentyThousand(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    TFormStyles styles;
    QTableWidget grid(2, ColumnCount);
    for (auto _ : state) {
        Suggestion suggestion(session);
        styles.SetItems(suggestion.products(2));
        styles.SelectAll();
        QStringList ticked;
        for (const QString &line : styles.CheckedItems())
            ticked.append(line.section(QLatin1Char('='), -1));
        PurchaseOrder order;
        state.counters["lines"] = suggestion.fill(order, 2, ticked, Suggestion::Level::MaxStock);
        FillOrderGrid(&grid, order, QString());
    }
}

// A stored order of the supplier's first products.
PurchaseOrder bigOrder(DbSession &session, int lines, qint64 supplier)
{
    PurchaseOrder order;
    order.supplierId = supplier;
    order.supplierName = QStringLiteral("SUPPLIER %1").arg(supplier);
    order.reference = order.reason = QStringLiteral("BENCH");
    order.orderDate = QDate(2026, 12, 17);
    OrderStore store(session);
    DbQuery products(session);
    products.run(QStringLiteral("SELECT PLU FROM PRODUCTS WHERE SUPPLIER_ID = :ID ORDER BY PLU LIMIT %1").arg(lines),
                 {{QStringLiteral(":ID"), supplier}});
    for (; !products.eof(); products.next())
        order.addProduct(*store.product(products.text(QStringLiteral("PLU"))), 9);
    const OrderNumber proposed = store.proposeNumber(order.supplierName, QStringLiteral("1"), QStringLiteral("BUYER"));
    order.number = proposed.text();
    store.save(order, proposed, 1, QDateTime::currentDateTime());
    return order;
}

void LevelReset(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    OrderStore store(session);
    PurchaseOrder order = bigOrder(session, 20000, 3);
    for (auto _ : state) {
        store.clearLevel(order.number, Suggestion::levelColumn(Suggestion::Level::MaxStock));
        state.counters["lines"] = order.lineCount();
    }
}

void SaveFiveHundredLines(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    OrderStore store(session);
    PurchaseOrder order = bigOrder(session, 500, 4);
    for (auto _ : state) {
        if (!store.save(order, std::nullopt, 1, QDateTime::currentDateTime()).saved())
            state.SkipWithError("not saved");
    }
}

void LoadFiveHundredLines(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    OrderStore store(session);
    PurchaseOrder order = bigOrder(session, 500, 5);
    for (auto _ : state)
        state.counters["lines"] = store.load(order.number)->lineCount();
}

void SearchAll(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    OrderStore store(session);
    for (auto _ : state)
        state.counters["orders"] = store.search(SearchFilter()).size();
}

void AllOrdersLayout(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    OrderStore store(session);
    const QList<OrderSummary> orders = store.search(SearchFilter());
    for (auto _ : state) {
        AllOrdersReport report(orders);
        state.counters["pages"] = report.layout().pageCount();
    }
}

void AllOrdersToPdf(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    OrderStore store(session);
    QTemporaryDir folder;
    for (auto _ : state) {
        AllOrdersReport report(store.search(SearchFilter()));
        if (!report.writePdf(folder.filePath(QStringLiteral("orders.pdf"))))
            state.SkipWithError("no PDF");
    }
}

void registerAll()
{
    for (DbBackend backend : TestDatabase::backends()) {
        const std::string name = TestDatabase::backendName(backend).toStdString();
        auto add = [&](const std::string &what, auto function) {
            benchmark::RegisterBenchmark((what + "/" + name).c_str(), function, backend)->Unit(benchmark::kMillisecond);
        };
        add("SuggestionOfTwentyThousand", SuggestionOfTwentyThousand);
        add("LevelReset", LevelReset);
        add("SaveFiveHundredLines", SaveFiveHundredLines);
        add("LoadFiveHundredLines", LoadFiveHundredLines);
        add("SearchAll", SearchAll);
        add("AllOrdersLayout", AllOrdersLayout);
        add("AllOrdersToPdf", AllOrdersToPdf);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shops.clear();
    return 0;
}
