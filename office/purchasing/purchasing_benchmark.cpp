// Speed of purchase orders on a large shop: 200,000 products (20,000 per supplier), 3
// branches, 500,000 ORDERS lines in 20,000 orders, on every configured database (SQLite
// always, PostgreSQL under scripts/with-postgres.sh). Not run by CTest.
#include "office/purchasing/buyline/formstyles.h"
#include "office/purchasing/buyline/ordergrid.h"
#include "office/purchasing/orderprints.h"
#include "office/purchasing/orderstore.h"
#include "office/purchasing/suggestion.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/testdatabase.h"

#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int Products = 200000;
constexpr int Suppliers = 10;
constexpr int OrderLines = 500000;
constexpr int LinesPerOrder = 25;

QString pluExpression(bool postgres, const QString &n)
{
    return postgres ? QStringLiteral("LPAD(CAST(%1 AS VARCHAR(8)), 8, '0') || '00'").arg(n)
                    : QStringLiteral("SUBSTR('00000000' || %1, -8) || '00'").arg(n);
}

struct Shop
{
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<DbSession> session;
};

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
    session.execute(series(Products)
                    + QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, STOCK_QUANTITY, MIN_STOCK_QUANTITY, "
                                     "MAX_STOCK_QUANTITY) SELECT %1, SUBSTR(%1, 1, 8), 1, 3, 5, 12 FROM N")
                          .arg(pluExpression(pg, QStringLiteral("I"))));
    session.execute(series(Products / 2)
                    + QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, STOCK_QUANTITY) "
                                     "SELECT %1, SUBSTR(%1, 1, 8), 3, 2 FROM N")
                          .arg(pluExpression(pg, QStringLiteral("I"))));
    // Order n holds 25 products of supplier 1 + n % 10.
    session.execute(series(OrderLines)
                    + QStringLiteral("INSERT INTO ORDERS (NO, REF, DATE, STAFF, REASON, PLU, QTY, COST, RETAIL, SUPPLIER, "
                                     "DELIVERY, STATUS) SELECT 'PO' || ((I - 1) / %1), 'REF', '2026-01-01', 1, 'REASON', %2, "
                                     "10, 11.25, 235.00, 1 + ((I - 1) / %1) % %3, 4, 'ACTIVE' FROM N")
                          .arg(LinesPerOrder)
                          .arg(pluExpression(pg, QStringLiteral("(1 + ((I - 1) / %1) % %2 + %2 * ((I - 1) % %1))")
                                                     .arg(LinesPerOrder)
                                                     .arg(Suppliers)))
                          .arg(Suppliers));
    session.commit();
    if (pg)
        session.execute(QStringLiteral("ANALYZE"));
}

std::map<DbBackend, Shop> shops;

DbSession &shop(DbBackend backend)
{
    Shop &entry = shops[backend];
    if (!entry.session) {
        entry.database = std::make_unique<TestDatabase>(backend);
        entry.session = std::make_unique<DbSession>();
        entry.session->connect(entry.database->settings());
        fill(*entry.session);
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
