/*
 * Gives each returns test a freshly seeded shop and helpers for the usual course of a test: set
 * stock, build a return in memory, save it, then look at the tables. newReturn() and saveNew()
 * work through the ReturnStore the test passes in, while setStock(), stock() and integer() go
 * straight to the tables over session(), so a test can check the store's writes without asking the
 * store. Fixed dates and a fixed now() keep the results the same on every run.
 */
#pragma once

#include "office/purchasing/sendback/returnstore.h"
#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"

#include <QDate>
#include <QDateTime>

// A small shop for the returns tests: suppliers SUPPLY HOUSE (ID 1) with products 0000000100
// (WOOL HAT, cost 1.125, retail 2.50) and 0000000200 (ANORAK, cost 10.00, retail 24.99), ACME
// (ID 2) with 0000000300 (BELT, cost 4.00, retail 12.00); staff 3 CLERK1; branches 1 HEAD
// OFFICE, 2 RETURNS HOLD and 3 HIGH STREET; no branch stock.
class ReturnFixture : public SchemaDatabaseTest
{
protected:
    // The base class goes first, because the inserts need the session and the tables it prepares.
    // The IDs are written out so that tests can name supplier 1, staff 3 or branch 2 directly.
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        execute("INSERT INTO PARAMETERS (ID, TYPE, NAME) VALUES (1, 'SUPPLIER', 'SUPPLY HOUSE')");
        execute("INSERT INTO PARAMETERS (ID, TYPE, NAME) VALUES (2, 'SUPPLIER', 'ACME')");
        execute("INSERT INTO STAFF (ID, USERNAME, FIRST_NAME, SURNAME, SECURITY_LEVEL) VALUES (3, 'CLERK1', 'ANNA', 'KELBY', 'MANAGER')");
        execute("INSERT INTO BRANCHES (ID, NAME) VALUES (1, 'HEAD OFFICE')");
        execute("INSERT INTO BRANCHES (ID, NAME) VALUES (2, 'RETURNS HOLD')");
        execute("INSERT INTO BRANCHES (ID, NAME) VALUES (3, 'HIGH STREET')");
        product("0000000100", 1, "SUPPLY HOUSE", "WOOL HAT", "1.125", "2.50");
        product("0000000200", 1, "SUPPLY HOUSE", "ANORAK", "10.00", "24.99");
        product("0000000300", 2, "ACME", "BELT", "4.00", "12.00");
    }

    // The supplier's name is stored beside its ID and not looked up, so the caller must pass the
    // name that belongs to the ID. For PLU 0000000100 the root is its first eight characters,
    // 00000001, and the SKU takes three characters from position 5, giving SKU-001.
    void product(const QString &plu, int supplierId, const QString &supplier, const QString &description,
                 const QString &cost, const QString &retail)
    {
        DbQuery insert(session());
        insert.run("INSERT INTO PRODUCTS (PLU, ROOT_PLU, SUPPLIER_ID, SUPPLIER_NAME, DESCRIPTION, SKU, CATEGORY_NAME, "
                   "DEPARTMENT_NAME, BRANDLABEL_NAME, CURRENT_COST_PRICE, RETAIL_PRICE) "
                   "VALUES (:PLU, :ROOT, :SID, :SNAME, :DESCRIPTION, :SKU, 'WINTER', 'LADIES', 'VELLOW', :COST, :RETAIL)",
                   {{":PLU", plu}, {":ROOT", plu.left(8)}, {":SID", supplierId}, {":SNAME", supplier},
                    {":DESCRIPTION", description}, {":SKU", "SKU-" + plu.mid(5, 3)},
                    {":COST", QVariant::fromValue(Money::fromText(cost))},
                    {":RETAIL", QVariant::fromValue(Money::fromText(retail))}});
    }

    // A new return to SUPPLY HOUSE (or the given supplier) from the source branch.
    SupplierReturn newReturn(ReturnStore &store, qint64 source, const QList<QPair<QString, qint64>> &lines,
                             qint64 supplierId = 1, const QString &supplierName = "SUPPLY HOUSE")
    {
        // Fills the return in memory only; nothing reaches the database before it is saved.
        SupplierReturn ret;
        ret.supplierId = supplierId;
        ret.supplierName = supplierName;
        ret.reference = "INV 42";
        ret.reason = "FAULTY";
        ret.returnDate = QDate(2025, 5, 31);
        ret.invoiceDate = QDate(2025, 5, 2);
        ret.sourceBranch = source;
        ret.returnedBy = "CLERK1";
        // Lines are added in the order given. The lookup is dereferenced directly, so each PLU
        // must already be in PRODUCTS.
        for (const auto &[plu, quantity] : lines)
            ret.addProduct(*store.product(plu), quantity);
        return ret;
    }

    // Saves a new return under the number proposed now; the saved number.
    QString saveNew(ReturnStore &store, SupplierReturn &ret)
    {
        const ReturnNumber proposed = store.proposeNumber(ret.supplierName);
        const ReturnOutcome outcome = store.save(ret, proposed, 3, now());
        // EXPECT and not ASSERT, because Google Test's ASSERT macros cannot be used in a function
        // that returns a value. After a failure the test carries on with the outcome's number.
        EXPECT_TRUE(outcome.done()) << outcome.message().toStdString();
        return outcome.number;
    }

    // The same day as the return date set by newReturn().
    static QDateTime now() { return QDateTime(QDate(2025, 5, 31), QTime(10, 30, 0)); }

    // Reads the first column of the first row under whatever name the database reports, so the
    // query may use any alias.
    qint64 integer(const QString &sql, const DbParams &params = {})
    {
        DbQuery query(session());
        query.run(sql, params);
        return query.integer(query.fieldNames().value(0));
    }

    // STOCK_QUANTITY of the PLU at the branch; null when there is no row.
    QVariant stock(const QString &plu, qint64 branch)
    {
        DbQuery query(session());
        query.run("SELECT STOCK_QUANTITY FROM BRANCHSTOCK WHERE PLU = :PLU AND BRANCH_ID = :B",
                  {{":PLU", plu}, {":B", branch}});
        // The null keeps a missing row apart from a row that holds a quantity of 0.
        return query.eof() ? QVariant() : QVariant(query.integer("STOCK_QUANTITY"));
    }

    // A plain insert: it creates the row and does not change one that is already there, so call it
    // once for each PLU and branch.
    void setStock(const QString &plu, qint64 branch, qint64 quantity)
    {
        DbQuery query(session());
        query.run("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, STOCK_QUANTITY) VALUES (:PLU, :ROOT, :B, :Q)",
                  {{":PLU", plu}, {":ROOT", plu.left(8)}, {":B", branch}, {":Q", quantity}});
    }
};
