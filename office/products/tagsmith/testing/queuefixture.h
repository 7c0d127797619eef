#pragma once

#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"

#include <QString>

// A small shop for the ticket printer's tests: branches 1 "HIGH STREET" and 3 "ARCADE", and
// helpers that add products and queue rows.
class QueueFixture : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        execute(QStringLiteral("INSERT INTO BRANCHES (ID, NAME) VALUES (1, 'HIGH STREET')"));
        execute(QStringLiteral("INSERT INTO BRANCHES (ID, NAME) VALUES (3, 'ARCADE')"));
    }

    struct Product
    {
        QString plu;
        QString supplier = QStringLiteral("VELLOW");
        QString description = QStringLiteral("JUMPER");
        QString sku = QStringLiteral("SKU");
        QString brand = QStringLiteral("BRAND");
        QString category = QStringLiteral("CATEGORY");
        QString department = QStringLiteral("DEPARTMENT");
        QString retail = QStringLiteral("10.00");
        QString cost = QStringLiteral("12.35");
        QString created = QStringLiteral("2026-03-04");
    };

    void product(const Product &p)
    {
        DbQuery insert(session());
        insert.run(QStringLiteral("INSERT INTO PRODUCTS (PLU, ROOT_PLU, SUPPLIER_NAME, DESCRIPTION, SKU, BRANDLABEL_NAME, "
                                  "CATEGORY_NAME, DEPARTMENT_NAME, RETAIL_PRICE, CURRENT_COST_PRICE, DATE_CREATED) "
                                  "VALUES (:PLU, :ROOT, :SUPPLIER, :DESCRIPTION, :SKU, :BRAND, :CATEGORY, :DEPARTMENT, "
                                  ":RETAIL, :COST, :CREATED)"),
                   {{QStringLiteral(":PLU"), p.plu},
                    {QStringLiteral(":ROOT"), p.plu.left(8)},
                    {QStringLiteral(":SUPPLIER"), p.supplier},
                    {QStringLiteral(":DESCRIPTION"), p.description},
                    {QStringLiteral(":SKU"), p.sku},
                    {QStringLiteral(":BRAND"), p.brand},
                    {QStringLiteral(":CATEGORY"), p.category},
                    {QStringLiteral(":DEPARTMENT"), p.department},
                    {QStringLiteral(":RETAIL"), p.retail.isEmpty() ? QVariant() : QVariant(p.retail.toDouble())},
                    {QStringLiteral(":COST"), p.cost.toDouble()},
                    {QStringLiteral(":CREATED"), p.created.isEmpty() ? QVariant() : QVariant(QDate::fromString(p.created, Qt::ISODate))}});
    }

    void queued(const QString &plu, int branchId, int quantity, const QString &branchPrice = QStringLiteral("0"),
                const QString &branchName = QString())
    {
        DbQuery insert(session());
        insert.run(QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, BRANCH_NAME, BARCODES_QUANTITY, BSRETAIL_PRICE) "
                                  "VALUES (:PLU, :ROOT, :BRANCH, :NAME, :QTY, :PRICE)"),
                   {{QStringLiteral(":PLU"), plu},
                    {QStringLiteral(":ROOT"), plu.left(8)},
                    {QStringLiteral(":BRANCH"), branchId},
                    {QStringLiteral(":NAME"), branchName.isEmpty() ? (branchId == 1 ? QStringLiteral("HIGH STREET") : QStringLiteral("ARCADE"))
                                                                   : branchName},
                    {QStringLiteral(":QTY"), quantity},
                    {QStringLiteral(":PRICE"), branchPrice.toDouble()}});
    }

    qint64 waiting(const QString &plu, int branchId)
    {
        DbQuery query(session());
        query.run(QStringLiteral("SELECT BARCODES_QUANTITY FROM BRANCHSTOCK WHERE PLU = :PLU AND BRANCH_ID = :BRANCH"),
                  {{QStringLiteral(":PLU"), plu}, {QStringLiteral(":BRANCH"), branchId}});
        return query.eof() ? -1 : query.integer(QStringLiteral("BARCODES_QUANTITY"));
    }

    // Makes every update of the branch rows that meet the condition (over NEW) fail, as a
    // database that refuses the write.
    void refuseUpdatesWhere(const QString &condition)
    {
        if (isPostgres()) {
            execute(QStringLiteral("CREATE FUNCTION refuse_update() RETURNS trigger AS $$ BEGIN "
                                   "RAISE EXCEPTION 'update refused'; END; $$ LANGUAGE plpgsql"));
            execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON BRANCHSTOCK FOR EACH ROW "
                                   "WHEN (%1) EXECUTE FUNCTION refuse_update()").arg(condition));
        } else {
            execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON BRANCHSTOCK WHEN %1 "
                                   "BEGIN SELECT RAISE(ABORT, 'update refused'); END").arg(condition));
        }
    }
};
