/*
 * Builds one large database per backend and lends it to the report benchmarks, along with the
 * helpers they share. The first call of shop() creates the tables and fills products, sales and
 * purchasing in that order; later calls return the same session from the shops map. The rows are
 * computed in SQL from a running number, so each build gives the same data and sales, orders and
 * returns point at products that exist. runReportBenchmarks drives it all: it sets up Qt, has the
 * cases registered, runs them and empties the map while the application still lives.
 */
#pragma once

// The report benchmarks' shop, a chain's year: 200,000 products (300 suppliers, 500 brands,
// 40 categories, 150 departments, created over five years), 600,000 branch stock rows at 3
// branches, 1,000,000 sale lines over a year (a twentieth returns, a fifth discounted), 100,000
// order lines (about 5,000 orders of one supplier each) and 20,000 returns to suppliers. Made once per database and benchmark program.

#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/testdatabase.h"
#include "reports/shell/reportshellform.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <iostream>
#include <map>
#include <memory>

namespace ReportBenchmarkShop {


// Also the modulus that folds sale, order and return lines onto P, so those lines never name a
// product beyond the last one.
inline constexpr int Products = 200000;
// Rows per INSERT, and the size of a batch of products sharing a creation date. Products has to be
// a multiple of it, since fillProducts writes whole chunks.
inline constexpr int Chunk = 10000;
inline constexpr int Days = 365;
inline constexpr int LinesPerDay = 2740;  // 1,000,100 lines in the year
// The anchor of the dates: sales run forward from it, products are created before it, and the
// order lines all carry it.
inline const QDate FirstDay(2025, 1, 1);

// The product of index P (1 ..): its PLU and its prices, as SQL over P.
inline const QString Plu = QStringLiteral("CAST(1000000000 + P AS VARCHAR(12))");
// Runs from 5.25 to 54.25. P = 7 costs 12.25 and sells at 2.5 times that, 30.625. The query that
// takes in these fragments must have a column named P.
inline const QString Cost = QStringLiteral("(CAST(5 + P % 50 AS NUMERIC(19,4)) + 0.25)");
inline const QString Retail = QStringLiteral("(CAST(5 + P % 50 AS NUMERIC(19,4)) + 0.25) * 2.5");

// Products go in first, because the stock rows are then selected from the PRODUCTS table.
inline void fillProducts(DbSession &session)
{
    DbQuery products(session);
    for (int from = 1; from <= Products; from += Chunk) {
        // The blank after each SQL modulo sign matters: without it arg() would take the sign and
        // its digits for a place marker. The category is worked out from the department number, so
        // a department has a single category: P = 190 gives department 1040 and category 4000.
        // Chunk 0 is created 1825 days before FirstDay and each later chunk 91 days after the one
        // before.
        products.run(QStringLiteral(
                         "INSERT INTO PRODUCTS (PLU, ROOT_PLU, DESCRIPTION, SKU, SUPPLIER_ID, SUPPLIER_NAME, CATEGORY_ID, "
                         "CATEGORY_NAME, DEPARTMENT_ID, DEPARTMENT_NAME, BRANDLABEL_ID, BRANDLABEL_NAME, COLOUR_ID, "
                         "COLOUR_NAME, SEASON_ID, SEASON_NAME, VAT_RATE, CURRENT_COST_PRICE, RETAIL_PRICE, DATE_CREATED) "
                         "WITH RECURSIVE N(P) AS (SELECT CAST(:FROM AS INTEGER) UNION ALL SELECT P + 1 FROM N WHERE P < :TO) "
                         "SELECT %1, SUBSTR(%1, 1, 8), 'ITEM ' || CAST(P AS VARCHAR(10)), 'SKU' || CAST(P % 977 AS VARCHAR(5)), "
                         "2000 + P % 300, 'SUPPLIER ' || CAST(P % 300 AS VARCHAR(5)), 4000 + P % 150 % 40, "
                         "'CATEGORY ' || CAST(P % 150 % 40 AS VARCHAR(5)), 1000 + P % 150, "
                         "'DEPARTMENT ' || CAST(P % 150 AS VARCHAR(5)), 3000 + P % 500, "
                         "'BRAND ' || CAST(P % 500 AS VARCHAR(5)), 5000 + P % 20, 'COLOUR ' || CAST(P % 20 AS VARCHAR(5)), "
                         "6000 + P % 10, 'SEASON ' || CAST(P % 10 AS VARCHAR(5)), 20, %2, %3, :CREATED FROM N")
                         .arg(Plu, Cost, Retail),
                     {{QStringLiteral(":FROM"), from},
                      {QStringLiteral(":TO"), from + Chunk - 1},
                      {QStringLiteral(":CREATED"), FirstDay.addDays(-1825 + (from / Chunk) * 91)}});
    }
    for (int branch = 1; branch <= 3; ++branch) {
        // Quantities run from -3 to 19, so negative and zero stock occur. Every fourth ID carries
        // the product's retail price as its branch price, the others 0.
        products.run(QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, BRANCH_NAME, STOCK_QUANTITY, "
                                    "BSRETAIL_PRICE) SELECT PLU, ROOT_PLU, :BRANCH, :NAME, (ID + :BRANCH) % 23 - 3, "
                                    "CASE WHEN ID % 4 = 0 THEN RETAIL_PRICE ELSE 0 END FROM PRODUCTS"),
                     {{QStringLiteral(":BRANCH"), branch}, {QStringLiteral(":NAME"), QStringLiteral("BRANCH %1").arg(branch)}});
    }
}

// One statement per day, each writing LinesPerDay transactions of a single line.
inline void fillSales(DbSession &session)
{
    DbQuery lines(session);
    for (int day = 0; day < Days; ++day) {
        lines.run(QStringLiteral(
                      "INSERT INTO TRANSACTIONS (TRANSACTION_NO, ITEM_NO, BRANCH_ID, POS_ID, QUANTITY, TOTAL_PRICE, "
                      "COST_PRICE, DISCOUNT, VAT_RATE, PLU, DESCRIPTION, DATE, CASHIER) "
                      "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < :COUNT), "
                      "L(I, P, Q) AS (SELECT I, (:BASE + I * 7) % %1 + 1, CASE WHEN I % 20 = 0 THEN -1 ELSE 1 END FROM N) "
                      "SELECT :PREFIX || CAST(I AS VARCHAR(10)), 1, 1 + I % 3, 1, Q, Q * %3, Q * %2, "
                      "CASE WHEN I % 5 = 0 THEN 1.50 ELSE 0 END, CASE WHEN I % 10 = 0 THEN 0 ELSE 20 END, %4, 'ITEM', "
                      ":DATE, 1 FROM L")
                      .arg(Products)
                      .arg(Cost, Retail, Plu),
                  {{QStringLiteral(":COUNT"), LinesPerDay},
                   {QStringLiteral(":BASE"), day * LinesPerDay},
                   {QStringLiteral(":PREFIX"), QStringLiteral("D%1-").arg(day)},
                   {QStringLiteral(":DATE"), FirstDay.addDays(day)}});
    }
}

// An order number belongs to one supplier: each block of 3,000 lines holds one order of about 20
// lines for each of the 150 suppliers ordered from (odd P).
inline void fillPurchasing(DbSession &session)
{
    DbQuery insert(session);
    for (int from = 1; from <= 100000; from += Chunk) {
        insert.run(QStringLiteral(
                       "INSERT INTO ORDERS (NO, PLU, QTY, COST, DELIVERY, STATUS, SUPPLIER, DATE) "
                       "WITH RECURSIVE N(I) AS (SELECT CAST(:FROM AS INTEGER) UNION ALL SELECT I + 1 FROM N WHERE I < :TO), "
                       "L(I, P, Q) AS (SELECT I, (I * 2) % %1 + 1, CASE WHEN I % 1000 = 0 THEN 0 ELSE 1 + I % 12 END FROM N) "
                       "SELECT CAST(I / 3000 * 1000 + P % 300 AS VARCHAR(10)), %2, Q, Q * %3, CASE I % 3 WHEN 0 THEN Q WHEN 1 THEN Q / 2 "
                       "ELSE Q + 1 END, CASE WHEN I % 25 = 0 THEN 'CANCELLED' ELSE 'ACTIVE' END, 2000 + P % 300, :DATE FROM L")
                       .arg(Products)
                       .arg(Plu, Cost),
                   {{QStringLiteral(":FROM"), from}, {QStringLiteral(":TO"), from + Chunk - 1}, {QStringLiteral(":DATE"), FirstDay}});
    }
    insert.run(QStringLiteral(
                   "INSERT INTO RETURNS (NO, PLU, QTY, COST, SOURCE) "
                   "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 20000), "
                   "L(I, P) AS (SELECT I, (I * 7) % %1 + 1 FROM N) "
                   "SELECT 'R' || CAST(I / 10 AS VARCHAR(10)), %2, 1 + I % 3, (1 + I % 3) * %3, 1 + I % 3 FROM L")
                   .arg(Products)
                   .arg(Plu, Cost));
}

struct Shop
{
    // Members are destroyed in reverse order, so the session goes first, while the database it is
    // connected to still exists. Keep this order.
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<DbSession> session;
};

// Closed before the application ends (a session outliving it crashes at exit).
inline std::map<DbBackend, Shop> shops;

inline Shop &shop(DbBackend backend)
{
    // Makes an empty entry on first use. References into a std::map stay valid when another
    // backend is added, so callers may hold on to the result.
    Shop &shop = shops[backend];
    if (!shop.database) {
        QElapsedTimer timer;
        timer.start();
        shop.database = std::make_unique<TestDatabase>(backend);
        shop.session = std::make_unique<DbSession>();
        shop.session->connect(shop.database->settings());
        // The tables have to exist before the three fills run.
        SchemaLoader(SchemaLoader::findSchemaFile()).createTables(*shop.session);
        fillProducts(*shop.session);
        fillSales(*shop.session);
        fillPurchasing(*shop.session);
        // Without fresh statistics after such a bulk load, PostgreSQL could plan the reports'
        // queries on wrong row counts.
        if (shop.session->isPostgres())
            shop.session->execute(QStringLiteral("ANALYZE"));
        // Goes to standard error, apart from the benchmark results on standard output.
        std::cerr << TestDatabase::backendName(backend).toStdString() << ": shop made in " << timer.elapsed() / 1000.0
                  << " s\n";
    }
    return shop;
}

// Runs a report's query directly, with no window around it; an exception from the query passes on
// to the benchmark.
inline ReportQueryRunner runner()
{
    return [](const QString &sql, const DbParams &params, DbQuery &query) { query.run(sql, params); };
}

// A print form of the grid written as a PDF into the folder.
template <class Form>
void writePdf(ReportGrid &grid, const QTemporaryDir &folder)
{
    Form form;
    // The form just points at the caller's grid, which must be filled before this call.
    form.Grid = &grid;
    form.writePdf(folder.filePath(QStringLiteral("report.pdf")));
}

// The main program of a report benchmark: the cases registered for the embedded database, and
// for PostgreSQL when configured, run; the shops closed before the application ends.
inline int runReportBenchmarks(int argc, char **argv, void (*registerAll)(const char *backendName, DbBackend backend))
{
    // Has to be set before QApplication is constructed, which picks the platform then. Offscreen
    // lets the forms work without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    registerAll("Embedded", DbBackend::SQLite);
    if (TestDatabase::postgresConfigured())
        registerAll("PostgreSQL", DbBackend::PostgreSQL);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The map is a global and would otherwise be destroyed after main has returned, later than the
    // application, which is a local here.
    shops.clear();
    return 0;
}

} // namespace ReportBenchmarkShop
