/*
 * Gives each purchase-order test a freshly seeded shop and the steps most tests share: build an
 * order in memory, save it under a proposed number, and read figures back. newOrder() and
 * saveNew() work through the OrderStore the test passes in, while integer() queries the tables
 * directly over session(). book() writes over a session of the caller's choice, so a test can
 * change a saved order from outside.
 */
#pragma once

#include "office/purchasing/orderstore.h"
#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"

#include <QDate>
#include <QDateTime>

// A small shop for the purchase-order tests: supplier SUPPLY HOUSE (ID 1) with products
// 0000000100 (cost 1.125, retail 2.50), 0000000200 (cost 10.00, retail 24.99) and 0000000300
// (cost 3.3333, retail 9.99), supplier AB (ID 2) with 0000000400; staff 3 BUYER1 (KELBY, ANNA);
// branches 1 and 2.
class OrderFixture : public SchemaDatabaseTest
{
protected:
    // The base class goes first, because the inserts need the session and tables it prepares.
    // Staff 3, BUYER1, has to stay in step with newOrder() and saveNew(), which use that ID and
    // name as fixed values.
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        execute("INSERT INTO PARAMETERS (ID, TYPE, NAME) VALUES (1, 'SUPPLIER', 'SUPPLY HOUSE')");
        execute("INSERT INTO PARAMETERS (ID, TYPE, NAME) VALUES (2, 'SUPPLIER', 'AB')");
        execute("INSERT INTO STAFF (ID, USERNAME, FIRST_NAME, SURNAME, SECURITY_LEVEL) VALUES (3, 'BUYER1', 'ANNA', 'KELBY', 'MANAGER')");
        execute("INSERT INTO BRANCHES (ID, NAME) VALUES (1, 'HEAD OFFICE')");
        execute("INSERT INTO BRANCHES (ID, NAME) VALUES (2, 'HIGH STREET')");
        product("0000000100", 1, "SUPPLY HOUSE", "WOOL HAT", "VELLOW", "1.125", "2.50");
        product("0000000200", 1, "SUPPLY HOUSE", "ANORAK", "KARWICK", "10.00", "24.99");
        // A cost with four decimals gives line totals that are not whole cents, such as 3 x 3.3333
        // = 9.9999.
        product("0000000300", 1, "SUPPLY HOUSE", "SCARF", "VELLOW", "3.3333", "9.99");
        product("0000000400", 2, "AB", "BELT", "OSTRAND", "4.00", "12.00");
    }

    // The caller passes the supplier name that belongs to the ID, as nothing here looks it up. PLU
    // 0000000400 gets the root 00000004 and the SKU SKU-004. Prices are bound as Money, parsed
    // from text, so the source holds no floating-point prices.
    void product(const QString &plu, int supplierId, const QString &supplier, const QString &description,
                 const QString &brand, const QString &cost, const QString &retail)
    {
        DbQuery insert(session());
        insert.run("INSERT INTO PRODUCTS (PLU, ROOT_PLU, SUPPLIER_ID, SUPPLIER_NAME, DESCRIPTION, SKU, BRANDLABEL_NAME, "
                   "CURRENT_COST_PRICE, RETAIL_PRICE) VALUES (:PLU, :ROOT, :SID, :SNAME, :DESCRIPTION, :SKU, :BRAND, :COST, :RETAIL)",
                   {{":PLU", plu}, {":ROOT", plu.left(8)}, {":SID", supplierId}, {":SNAME", supplier},
                    {":DESCRIPTION", description}, {":SKU", "SKU-" + plu.mid(5, 3)}, {":BRAND", brand},
                    {":COST", QVariant::fromValue(Money::fromText(cost))}, {":RETAIL", QVariant::fromValue(Money::fromText(retail))}});
    }

    // A new order of SUPPLY HOUSE begun by BUYER1 with the given quantities of the products.
    PurchaseOrder newOrder(OrderStore &store, const QList<QPair<QString, qint64>> &lines)
    {
        PurchaseOrder order;
        order.supplierId = 1;
        order.supplierName = "SUPPLY HOUSE";
        order.orderDate = QDate(2025, 3, 14);
        order.deliveryStart = QDate(2025, 4, 4);
        order.deliveryEnd = QDate(2025, 4, 25);
        order.orderedBy = "BUYER1";
        // The lookup is dereferenced directly, so each PLU must already be in PRODUCTS. An empty
        // list gives an order without lines, which a test can fill by other means.
        for (const auto &[plu, quantity] : lines)
            order.addProduct(*store.product(plu), quantity);
        return order;
    }

    // Saves a new order under the number proposed now; the saved number.
    QString saveNew(OrderStore &store, PurchaseOrder &order)
    {
        const OrderNumber proposed = store.proposeNumber(order.supplierName, "3", "BUYER1");
        // The number is set first because the fallbacks build on it: an empty reference takes the
        // number, then an empty reason takes the reference. With both empty all three are equal;
        // with the reference SPRING the reason becomes SPRING too.
        order.number = proposed.text();
        if (order.reference.isEmpty())
            order.reference = order.number;
        if (order.reason.isEmpty())
            order.reason = order.reference;
        const OrderSaveResult result = store.save(order, proposed, 3, now());
        // EXPECT, since ASSERT does not compile in a function that returns a value; a failed save
        // is reported and the test goes on.
        EXPECT_TRUE(result.saved());
        return result.number;
    }

    // The same day as the order date set by newOrder().
    static QDateTime now() { return QDateTime(QDate(2025, 3, 14), QTime(10, 30, 0)); }

    // Takes the first column of the first row by position, so a query may give a SUM any alias.
    qint64 integer(const QString &sql, const DbParams &params = {})
    {
        DbQuery query(session());
        query.run(sql, params);
        return query.integer(query.fieldNames().value(0));
    }

    // Goods in booking quantity against the line, as a second program would.
    void book(DbSession &other, const QString &number, const QString &plu, qint64 quantity, const QDate &date)
    {
        // COALESCE is needed because null plus a number is null in SQL: booking 4 on a line
        // without deliveries gives 4, and 3 more give 7. The date is replaced by each booking. The
        // order must already be saved, as an unknown number or PLU updates no row.
        DbQuery query(other);
        query.run("UPDATE ORDERS SET DELIVERY = COALESCE(DELIVERY, 0) + :Q, DELIVERY_DATE = :D WHERE NO = :NO AND PLU = :PLU",
                  {{":Q", quantity}, {":D", date}, {":NO", number}, {":PLU", plu}});
    }
};
