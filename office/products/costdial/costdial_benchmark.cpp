// Speed of the prices manager on a large shop: 200,000 products, 50 branches, 1,000,000 branch
// stock rows (every product at branch 1, four more rows each over the other branches), on every
// configured database (SQLite always, PostgreSQL under scripts/with-postgres.sh). A quarter of
// the products carry the brand the searches ask for: 50,000 rows. Not run by CTest.
#include "office/products/costdial/pricegridmodel.h"
#include "office/products/costdial/pricesaver.h"
#include "office/products/costdial/pricesearch.h"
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
constexpr int StockPerProduct = 5;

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
    session.execute(QStringLiteral("INSERT INTO PARAMETERS (TYPE, NAME, RATE) VALUES ('VAT', 'STANDARD', 17.5)"));
    session.execute(QStringLiteral("INSERT INTO PARAMETERS (TYPE, NAME, RATE) VALUES ('VAT', 'REDUCED', 5)"));
    session.execute(series(Products)
                    + QStringLiteral("INSERT INTO PRODUCTS (PLU, ROOT_PLU, DESCRIPTION, SKU, SERIAL_NO, EXTERNAL_BARCODE, "
                                     "SUPPLIER_ID, SUPPLIER_NAME, CATEGORY_NAME, DEPARTMENT_NAME, BRANDLABEL_NAME, VAT_ID, "
                                     "VAT_NAME, VAT_RATE, CURRENT_COST_PRICE, MARKUP, RETAIL_PRICE, ECOM_FLAG) "
                                     "SELECT %1, SUBSTR(%1, 1, 8), 'PRODUCT ' || I, 'SKU-' || I, 'SN' || I, 'EX' || I, "
                                     "1 + I % 20, 'SUPPLIER ' || (1 + I % 20), 'CATEGORY', 'DEPARTMENT', 'BRAND ' || (I % 4), "
                                     "1, 'STANDARD', 17.5, 10, 50, 23.5, FALSE FROM N")
                          .arg(pluExpression(pg, QStringLiteral("I"))));
    // Row I: product 1 + (I - 1) / 5; its first row at branch 1, the others spread over 2..50.
    session.execute(series(Products * StockPerProduct)
                    + QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, STOCK_QUANTITY, BSRETAIL_PRICE) "
                                     "SELECT %1, SUBSTR(%1, 1, 8), CASE WHEN (I - 1) % 5 = 0 THEN 1 "
                                     "ELSE 2 + ((I - 1) / 5 + 12 * ((I - 1) % 5)) % 49 END, 5, 22.5 FROM N")
                          .arg(pluExpression(pg, QStringLiteral("(1 + (I - 1) / 5)"))));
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

SearchCriteria oneBrand()
{
    SearchCriteria criteria;
    criteria.brandLabel = QStringLiteral("BRAND 1");
    return criteria;
}

std::optional<int> branchOf(bool branch)
{
    return branch ? std::optional<int>(1) : std::nullopt;
}

// The search's query and the grid it fills.
void SearchAndGrid(benchmark::State &state, DbBackend backend, bool branch)
{
    DbSession &session = shop(backend);
    PriceGridModel grid;
    for (auto _ : state) {
        grid.setRows(PriceSearch::run(session, oneBrand(), branchOf(branch)));
        state.counters["rows"] = grid.rowCount();
    }
}

void SetAll(benchmark::State &state, DbBackend backend)
{
    PriceGridModel grid;
    grid.setRows(PriceSearch::run(shop(backend), oneBrand(), std::nullopt));
    for (auto _ : state)
        grid.applyToAll(PriceAction::AddPercent, PriceGridModel::Retail, Money::fromText(QStringLiteral("2.5")));
    state.counters["rows"] = grid.rowCount();
}

void SaveAll(benchmark::State &state, DbBackend backend, bool branch)
{
    DbSession &session = shop(backend);
    PriceGridModel grid;
    grid.setRows(PriceSearch::run(session, oneBrand(), branchOf(branch)));
    grid.applyToAll(PriceAction::Overwrite, PriceGridModel::Retail, Money::fromText(QStringLiteral("24.99")));
    PriceSaver saver(session);
    for (auto _ : state) {
        const PriceSaveOutcome outcome = branch ? saver.saveBranch(1, grid.rows()) : saver.saveProducts(grid.rows());
        if (!outcome.saved)
            state.SkipWithError(outcome.error.toStdString().c_str());
        state.counters["rows"] = outcome.written;
    }
}

void VatChange(benchmark::State &state, DbBackend backend)
{
    DbSession &session = shop(backend);
    QStringList plus;
    for (const PriceRow &row : PriceSearch::run(session, oneBrand(), std::nullopt))
        plus.append(row.plu());
    PriceSaver saver(session);
    for (auto _ : state) {
        const PriceSaveOutcome outcome = saver.changeVat(2, QStringLiteral("REDUCED"), plus);
        if (!outcome.saved)
            state.SkipWithError(outcome.error.toStdString().c_str());
        state.counters["rows"] = outcome.written;
    }
}

void registerAll()
{
    for (DbBackend backend : TestDatabase::backends()) {
        const std::string name = TestDatabase::backendName(backend).toStdString();
        auto add = [&](const std::string &what, auto function, auto... extra) {
            benchmark::RegisterBenchmark((what + "/" + name).c_str(), function, backend, extra...)
                ->Unit(benchmark::kMillisecond);
        };
        add("SearchAndGridProducts", SearchAndGrid, false);
        add("SearchAndGridBranch", SearchAndGrid, true);
        add("SetAll", SetAll);
        add("SaveAllProducts", SaveAll, false);
        add("SaveAllBranch", SaveAll, true);
        add("VatChange", VatChange);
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
    shops.clear();
    return 0;
}
