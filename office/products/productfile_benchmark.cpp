// Speed of the product file on a large shop: 200,000 products, 50 branches, 1,000,000 branch
// stock rows and 500,000 purchase order lines, on every configured database (SQLite always,
// PostgreSQL under scripts/with-postgres.sh). Not run by CTest.
#include "office/products/branchstockpage.h"
#include "office/products/productfinder.h"
#include "office/products/productlist.h"
#include "office/products/productlookups.h"
#include "office/products/productstore.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/benchmarksql.h"
#include "platform/db/testing/testdatabase.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int Products = 200000;
constexpr int Branches = 50;
constexpr int StockPerProduct = 5;  // 1,000,000 rows over 50 branches
constexpr int OrderLines = 500000;

using BenchmarkSql::pluExpression;
using BenchmarkSql::series;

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
    session.execute(series(Branches) + QStringLiteral("INSERT INTO BRANCHES (ID, NAME) SELECT I, 'BRANCH ' || I FROM N"));
    session.execute(series(20) + QStringLiteral("INSERT INTO PARAMETERS (TYPE, NAME) SELECT 'SUPPLIER', 'SUPPLIER ' || I FROM N"));
    session.execute(QStringLiteral("INSERT INTO PARAMETERS (TYPE, NAME, RATE) VALUES ('VAT', 'STANDARD', 17.5)"));
    session.execute(series(Products)
                    + QStringLiteral("INSERT INTO PRODUCTS (PLU, ROOT_PLU, DESCRIPTION, SKU, SUPPLIER_ID, SUPPLIER_NAME, "
                                     "CATEGORY_NAME, DEPARTMENT_NAME, BRANDLABEL_NAME, VAT_NAME, VAT_RATE, "
                                     "CURRENT_COST_PRICE, MARKUP, RETAIL_PRICE, ECOM_FLAG) SELECT %1, SUBSTR(%1, 1, 8), "
                                     "'PRODUCT ' || I, 'SKU-' || I, 1 + I % 20, 'SUPPLIER ' || (1 + I % 20), 'CATEGORY', "
                                     "'DEPARTMENT', 'BRAND', 'STANDARD', 17.5, 10, 50, 23.5, FALSE FROM N")
                          .arg(pluExpression(pg, QStringLiteral("I"))));
    session.execute(series(Products * StockPerProduct)
                    + QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, STOCK_QUANTITY, MIN_STOCK_QUANTITY) "
                                     "SELECT %1, SUBSTR(%1, 1, 8), 1 + (I - 1) % %2, 5, 1 FROM N")
                          .arg(pluExpression(pg, QStringLiteral("(1 + (I - 1) / %1)").arg(Branches)))
                          .arg(Branches));
    session.execute(series(OrderLines)
                    + QStringLiteral("INSERT INTO ORDERS (NO, PLU, QTY, DELIVERY, DATE) "
                                     "SELECT 'PO' || (I / 10), %1, 10, 4, '2026-01-01' FROM N")
                          .arg(pluExpression(pg, QStringLiteral("(1 + (I - 1) % %1)").arg(Products))));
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

const QString MiddlePlu = QStringLiteral("0000100000");

// What the form reads to show one product.
void showProduct(DbSession &session, const QString &plu)
{
    ProductStore store(session);
    ProductLookups lookups(session);
    benchmark::DoNotOptimize(store.load(plu));
    benchmark::DoNotOptimize(store.totals(plu));
    benchmark::DoNotOptimize(store.alternativeSuppliers(plu));
    benchmark::DoNotOptimize(lookups.vatRate(QStringLiteral("STANDARD")));
}

void PluLookupAndLoad(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    ProductFinder finder(session);
    for (auto _ : state) {
        benchmark::DoNotOptimize(finder.exists(MiddlePlu));
        showProduct(session, MiddlePlu);
    }
}

void NextStepAndLoad(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    ProductFinder finder(session);
    for (auto _ : state) {
        const QString plu = finder.nextPlu(MiddlePlu);
        showProduct(session, plu);
    }
}

void LastStepAndLoad(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    ProductFinder finder(session);
    for (auto _ : state) {
        const QString plu = finder.lastPlu();
        showProduct(session, plu);
    }
}

void Search(benchmark::State &state, DbBackend backend, SearchCriteria criteria)
{
    DbSession &session = shop(backend);
    ProductFinder finder(session);
    for (auto _ : state) {
        DbQuery query(session);
        finder.runSearch(criteria, query);
        state.counters["rows"] = query.recordCount();
    }
}

ProductRecord newProduct()
{
    ProductRecord record;
    record.description = QStringLiteral("BENCH PRODUCT");
    record.sku = QStringLiteral("BENCH");
    record.supplier = {1, QStringLiteral("SUPPLIER 1")};
    record.retailPrice = Money::fromText(QStringLiteral("23.50"));
    return record;
}

void AddProduct(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    ProductStore store(session);
    for (auto _ : state) {
        ProductRecord record = newProduct();
        if (!store.add(record, QDate(2026, 12, 17)).saved())
            state.SkipWithError("not added");
    }
}

void SaveWithFiftyBranches(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    ProductStore store(session);
    ProductRecord record = *store.load(MiddlePlu);
    QList<BranchStockChange> branches;
    for (int branch = 1; branch <= Branches; ++branch)
        branches.append(BranchStockChange{branch, {}}.add(QStringLiteral("STOCK_QUANTITY"), 1).replace(QStringLiteral("MAX_STOCK_QUANTITY"), 9));
    for (auto _ : state) {
        if (!store.update(record, branches).saved())
            state.SkipWithError("not saved");
    }
}

// The product's rows at every branch, so the stock page shows 50 filled rows.
void stockAtEveryBranch(DbSession &session)
{
    QList<BranchStockChange> branches;
    for (int branch = 1; branch <= Branches; ++branch)
        branches.append(BranchStockChange{branch, {}}.replace(QStringLiteral("STOCK_QUANTITY"), branch).replace(QStringLiteral("BSRETAIL_PRICE"), QVariant::fromValue(Money::fromText(QStringLiteral("9.99")))));
    ProductStore(session).writeBranches(MiddlePlu, branches);
}

// What the Stock button reads: every branch with the product's figures.
void StockPageLoad(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    stockAtEveryBranch(session);
    BranchStockPage page(session);
    for (auto _ : state) {
        const QList<BranchStockLine> lines = page.load(MiddlePlu);
        if (lines.size() != Branches)
            state.SkipWithError("not every branch");
        benchmark::DoNotOptimize(BranchStockPage::totals(lines));
    }
}

// Apply of the stock page in Add mode: all 50 branch rows in one transaction.
void StockPageApply(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    stockAtEveryBranch(session);
    BranchStockPage page(session);
    QList<BranchStockLine> lines = page.load(MiddlePlu);
    for (BranchStockLine &line : lines) {
        line.stock = QStringLiteral("1");
        line.price = QStringLiteral("0");
    }
    for (auto _ : state) {
        if (!page.apply(MiddlePlu, lines, BranchStockPage::How::Add).saved)
            state.SkipWithError("not saved");
    }
}

void ProductListOfAll(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    for (auto _ : state)
        state.counters["rows"] = ProductList::allProducts(session).size();
}

void registerAll()
{
    for (DbBackend backend : TestDatabase::backends()) {
        const std::string name = TestDatabase::backendName(backend).toStdString();
        auto add = [&](const std::string &what, auto function, auto... extra) {
            benchmark::RegisterBenchmark((what + "/" + name).c_str(), function, backend, extra...)
                ->Unit(benchmark::kMillisecond);
        };
        SearchCriteria prefix;
        prefix.description = QStringLiteral("PRODUCT 1999");
        SearchCriteria pluContains;
        pluContains.plu = QStringLiteral("1234");
        add("PluLookupAndLoad", PluLookupAndLoad);
        add("NextStepAndLoad", NextStepAndLoad);
        add("LastStepAndLoad", LastStepAndLoad);
        add("SearchPrefix", Search, prefix);
        add("SearchPluContains", Search, pluContains);
        add("SearchAll", Search, SearchCriteria());
        add("AddProduct", AddProduct);
        add("SaveWithFiftyBranches", SaveWithFiftyBranches);
        add("ProductListOfAll", ProductListOfAll);
        add("StockPageLoad", StockPageLoad);
        add("StockPageApply", StockPageApply);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shops.clear();  // sessions close while the application still stands
    return 0;
}
