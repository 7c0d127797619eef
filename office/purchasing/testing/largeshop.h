#pragma once

#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "platform/db/testing/benchmarksql.h"

#include <QString>

// The large shop of the purchasing benchmarks, made by SQL on any database: 200,000 products
// of 10 suppliers (20,000 each), 3 branches (every product at branch 1, half of them at branch
// 3), staff 1, and 500,000 ORDERS lines in 20,000 active orders ("PO0" to "PO19999", 25 lines
// of one supplier each, 10 ordered and 4 delivered a line).
namespace LargeShop {

constexpr int Products = 200000;
constexpr int Suppliers = 10;
constexpr int OrderLines = 500000;
constexpr int LinesPerOrder = 25;

using BenchmarkSql::pluExpression;
using BenchmarkSql::series;

// Makes the schema's tables and fills them, in one transaction.
inline void fill(DbSession &session)
{
    const bool pg = session.isPostgres();
    SchemaLoader(SchemaLoader::findSchemaFile()).createTables(session);
    session.begin();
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

} // namespace LargeShop
