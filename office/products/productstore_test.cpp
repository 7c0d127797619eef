#include "office/products/productstore.h"

#include "office/framework/programlauncher.h"
#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"

#include <QThread>

#include <atomic>
#include <memory>

namespace {

Money m(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}

class ProductStoreTest : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        execute(QStringLiteral("INSERT INTO BRANCHES (ID, NAME) VALUES (1, 'HIGH STREET')"));
        execute(QStringLiteral("INSERT INTO BRANCHES (ID, NAME) VALUES (3, 'ARCADE')"));
    }

    // A product row with an explicit ID and PLU, as other programs or older data left it.
    void product(int id, const char *plu, int supplierId = 7)
    {
        DbQuery insert(session(), QStringLiteral("INSERT INTO PRODUCTS (ID, PLU, ROOT_PLU, DESCRIPTION, SUPPLIER_ID) "
                                                 "VALUES (:ID, :PLU, :ROOT, 'OLD', :SUPPLIER)"));
        insert.bindValue(QStringLiteral(":ID"), id);
        insert.bindValue(QStringLiteral(":PLU"), QString::fromLatin1(plu));
        insert.bindValue(QStringLiteral(":ROOT"), QString::fromLatin1(plu).left(8));
        insert.bindValue(QStringLiteral(":SUPPLIER"), supplierId);
        insert.exec();
        DbCatalog::resetAutoIncrement(session(), QStringLiteral("PRODUCTS"));
    }

    static ProductRecord jumper()
    {
        ProductRecord record;
        record.description = QStringLiteral("MERINO JUMPER");
        record.sku = QStringLiteral("VK-1");
        record.serialNo = QStringLiteral("S-9");
        record.externalBarcode = QStringLiteral("5060123401011");
        record.supplier = {7, QStringLiteral("VELLOW KNITWEAR")};
        record.category = {8, QStringLiteral("WOMENSWEAR")};
        record.department = {9, QStringLiteral("KNITWEAR")};
        record.brandLabel = {10, QStringLiteral("VELLOW")};
        record.vat = {11, QStringLiteral("STANDARD")};
        record.vatRate = m("17.5");
        record.costPrice = m("18.00");
        record.markup = m("55.92");
        record.retailPrice = m("49.99");
        record.ecommerce = true;
        return record;
    }

    qint64 count(const QString &sql)
    {
        DbQuery query(session(), sql);
        query.exec();
        return query.integer(QStringLiteral("N"));
    }

    const QDate today{2026, 12, 17};
};

TEST_P(ProductStoreTest, FirstProductOfAnEmptyTableIsNumberedOne)
{
    ProductStore store(session());
    ProductRecord record = jumper();
    const ProductSaveResult result = store.add(record, today);
    ASSERT_TRUE(result.saved());
    EXPECT_EQ(record.plu, QStringLiteral("0000000100"));
    EXPECT_EQ(record.rootPlu(), QStringLiteral("00000001"));
    EXPECT_EQ(store.load(QStringLiteral("0000000100"))->rootPlu(), QStringLiteral("00000001"));
}

TEST_P(ProductStoreTest, NumberComesFromTheRowWithTheHighestPluNotTheHighestId)
{
    product(90, "0000000500");
    product(41, "0000004000");
    ProductStore store(session());
    EXPECT_EQ(store.nextNumber(), 42);
    ProductRecord record = jumper();
    ASSERT_TRUE(store.add(record, today).saved());
    EXPECT_EQ(record.plu, QStringLiteral("0000004200"));
    EXPECT_GT(record.id, 90);  // the database's own ID, not the number
}

TEST_P(ProductStoreTest, NumbersEndAtTheEightDigitLimit)
{
    EXPECT_EQ(ProductStore::pluForNumber(99999999), QStringLiteral("9999999900"));
    EXPECT_EQ(ProductStore::pluForNumber(100000000), QString());

    product(99999999, "9999999900");
    ProductStore store(session());
    ProductRecord record = jumper();
    const ProductSaveResult result = store.add(record, today);
    EXPECT_EQ(result.outcome, ProductSaveResult::Outcome::NumbersExhausted);
    EXPECT_EQ(record, jumper());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUCTS")), 1);
}

TEST_P(ProductStoreTest, NumberThatStaysTakenGivesUpWithoutWriting)
{
    // The highest PLU carries ID 41, but PLU 42 already belongs to another row.
    product(90, "0000004200");
    product(41, "0000005000");
    ProductStore store(session());
    ProductRecord record = jumper();
    const ProductSaveResult result = store.add(record, today, {BranchStockChange{1, {}}.replace("STOCK_QUANTITY", 4)});
    EXPECT_EQ(result.outcome, ProductSaveResult::Outcome::PluTaken);
    EXPECT_EQ(result.plu, QStringLiteral("0000004200"));
    EXPECT_TRUE(result.message().contains(QStringLiteral("0000004200")));
    EXPECT_EQ(record, jumper());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUCTS")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM BRANCHSTOCK")), 0);
}

// A store whose first numbering is stale: another user added the same number meanwhile.
class StaleStore : public ProductStore
{
public:
    using ProductStore::ProductStore;
    int calls = 0;
    qint64 nextNumber() override
    {
        return ++calls == 1 ? 1 : ProductStore::nextNumber();
    }
};

TEST_P(ProductStoreTest, PluTakenMeanwhileIsNumberedAfresh)
{
    product(1, "0000000100");
    StaleStore store(session());
    ProductRecord record = jumper();
    ASSERT_TRUE(store.add(record, today).saved());
    EXPECT_EQ(store.calls, 2);
    EXPECT_EQ(record.plu, QStringLiteral("0000000200"));
}

TEST_P(ProductStoreTest, TwoUsersAddingAtOnceBothSaveUnderDifferentPlus)
{
    for (int round = 0; round < 4; ++round) {
        std::atomic<int> ready{0};
        QString plus[2];
        bool saved[2] = {false, false};
        auto adder = [&](int which) {
            return QThread::create([&, which] {
                DbSession own;
                own.connect(settings());
                ProductStore store(own);
                ProductRecord record = jumper();
                ++ready;
                while (ready < 2) {}
                saved[which] = store.add(record, today).saved();
                plus[which] = record.plu;
            });
        };
        std::unique_ptr<QThread> first(adder(0)), second(adder(1));
        first->start();
        second->start();
        first->wait();
        second->wait();
        EXPECT_TRUE(saved[0] && saved[1]) << round;
        EXPECT_NE(plus[0], plus[1]) << round;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUCTS")), 8);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT PLU) AS N FROM PRODUCTS")), 8);
}

TEST_P(ProductStoreTest, AddWritesEveryColumnOfTheRecord)
{
    ProductStore store(session());
    QStringList logged;
    store.setAfterPost([&](const QString &table, const QSqlRecord &row) {
        logged.append(table + QLatin1Char(':') + row.value(QStringLiteral("PLU")).toString());
    });
    ProductRecord record = jumper();
    record.imageFileName = QStringLiteral("anything.jpg");
    ASSERT_TRUE(store.add(record, today).saved());
    EXPECT_EQ(logged, QStringList{QStringLiteral("PRODUCTS:0000000100")});

    const ProductRecord stored = *store.load(record.plu);
    EXPECT_EQ(stored, record);
    EXPECT_EQ(stored.imageFileName, QStringLiteral("0000000100.jpg"));
    EXPECT_EQ(stored.dateCreated, today);
    EXPECT_EQ(stored.dateLastDelivery, today);
    EXPECT_EQ(stored.vatRate, m("17.5"));
    EXPECT_EQ(stored.retailPrice, m("49.99"));
}

TEST_P(ProductStoreTest, EditRewritesTheProductButKeepsItsDates)
{
    ProductStore store(session());
    ProductRecord record = jumper();
    ASSERT_TRUE(store.add(record, today).saved());
    ProductRecord changed = record;
    changed.description = QStringLiteral("MERINO JUMPER NAVY");
    changed.retailPrice = m("1234567.89");
    changed.ecommerce = false;
    changed.serialNo.clear();
    changed.dateCreated = QDate(2000, 1, 1);  // not written by an edit
    ASSERT_TRUE(store.update(changed).saved());

    const ProductRecord stored = *store.load(record.plu);
    EXPECT_EQ(stored.description, QStringLiteral("MERINO JUMPER NAVY"));
    EXPECT_EQ(stored.retailPrice, m("1234567.89"));
    EXPECT_FALSE(stored.ecommerce);
    EXPECT_TRUE(stored.serialNo.isEmpty());
    EXPECT_EQ(stored.dateCreated, today);
}

TEST_P(ProductStoreTest, EditOfAProductDeletedMeanwhileWritesNothing)
{
    product(1, "0000000100");
    product(2, "0000000200");
    ProductStore store(session());
    ProductRecord gone = jumper();
    gone.plu = QStringLiteral("0000000150");
    const ProductSaveResult result = store.update(gone, {BranchStockChange{1, {}}.replace("STOCK_QUANTITY", 3)});
    EXPECT_EQ(result.outcome, ProductSaveResult::Outcome::NotFound);
    EXPECT_TRUE(result.message().contains(QStringLiteral("0000000150")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUCTS WHERE DESCRIPTION = 'OLD'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM BRANCHSTOCK")), 0);
}

TEST_P(ProductStoreTest, CloneIsAddedUnderItsOwnPlu)
{
    ProductStore store(session());
    ProductRecord source = jumper();
    source.imageFileName = QStringLiteral("x.jpg");
    ASSERT_TRUE(store.add(source, today).saved());
    ASSERT_TRUE(store.linkSuppliers(source.plu, {12}).isEmpty());

    ProductRecord clone = source.cloned();
    EXPECT_TRUE(clone.plu.isEmpty() && clone.sku.isEmpty() && clone.description.isEmpty());
    clone.sku = QStringLiteral("VK-2");
    clone.description = QStringLiteral("MERINO JUMPER RED");
    ASSERT_TRUE(store.add(clone, today).saved());
    EXPECT_EQ(clone.plu, QStringLiteral("0000000200"));
    EXPECT_EQ(clone.imageFileName, QStringLiteral("0000000200.jpg"));
    EXPECT_EQ(clone.retailPrice, source.retailPrice);
    EXPECT_EQ(clone.supplier, source.supplier);
    EXPECT_TRUE(store.alternativeSuppliers(clone.plu).isEmpty());
}

TEST_P(ProductStoreTest, ProductAndBranchRowsAreWrittenInOneTransaction)
{
    execute(QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, STOCK_QUANTITY, BARCODES_QUANTITY) "
                           "VALUES ('0000000100', '00000001', 1, 5, NULL)"));
    ProductStore store(session());
    ProductRecord record = jumper();
    ASSERT_TRUE(store.add(record, today).saved());

    // Branch 1 has a row: stock added to what it holds, tickets added to an empty figure,
    // minimum replaced; branch 3 has none: it is created.
    const ProductSaveResult result = store.update(
        record, {BranchStockChange{1, {}}.add("STOCK_QUANTITY", 3).add("BARCODES_QUANTITY", 2).replace("MIN_STOCK_QUANTITY", 4),
                 BranchStockChange{3, {}}.add("STOCK_QUANTITY", 6).replace("BSRETAIL_PRICE", QVariant::fromValue(m("45.50")))});
    ASSERT_TRUE(result.saved());

    DbQuery rows(session(), QStringLiteral("SELECT BRANCH_ID, BRANCH_NAME, ROOT_PLU, STOCK_QUANTITY, MIN_STOCK_QUANTITY, "
                                           "BARCODES_QUANTITY, BSRETAIL_PRICE FROM BRANCHSTOCK WHERE PLU = '0000000100' "
                                           "ORDER BY BRANCH_ID"));
    rows.exec();
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.integer(QStringLiteral("STOCK_QUANTITY")), 8);
    EXPECT_EQ(rows.integer(QStringLiteral("BARCODES_QUANTITY")), 2);
    EXPECT_EQ(rows.integer(QStringLiteral("MIN_STOCK_QUANTITY")), 4);
    rows.next();
    EXPECT_EQ(rows.text(QStringLiteral("BRANCH_NAME")), QStringLiteral("ARCADE"));
    EXPECT_EQ(rows.text(QStringLiteral("ROOT_PLU")), QStringLiteral("00000001"));
    EXPECT_EQ(rows.integer(QStringLiteral("STOCK_QUANTITY")), 6);
    EXPECT_EQ(rows.money(QStringLiteral("BSRETAIL_PRICE")), m("45.50"));
}

TEST_P(ProductStoreTest, UnknownBranchRefusesTheWholeSave)
{
    ProductStore store(session());
    ProductRecord record = jumper();
    const ProductSaveResult added =
        store.add(record, today, {BranchStockChange{1, {}}.add("STOCK_QUANTITY", 1), BranchStockChange{2, {}}.add("STOCK_QUANTITY", 1)});
    EXPECT_EQ(added.outcome, ProductSaveResult::Outcome::UnknownBranch);
    EXPECT_EQ(added.branchId, 2);
    EXPECT_TRUE(record.plu.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUCTS")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM BRANCHSTOCK")), 0);

    ASSERT_TRUE(store.add(record, today).saved());
    ProductRecord changed = record;
    changed.description = QStringLiteral("CHANGED");
    EXPECT_EQ(store.update(changed, {BranchStockChange{9, {}}}).outcome, ProductSaveResult::Outcome::UnknownBranch);
    EXPECT_EQ(store.load(record.plu)->description, QStringLiteral("MERINO JUMPER"));
}

TEST_P(ProductStoreTest, DeletesAProductWithItsBranchStockOnly)
{
    product(1, "0000000100");
    product(2, "0000000200");
    execute(QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, BRANCH_ID, STOCK_QUANTITY) VALUES ('0000000100', 1, 5)"));
    execute(QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, BRANCH_ID, STOCK_QUANTITY) VALUES ('0000000100', 3, 5)"));
    execute(QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, BRANCH_ID, STOCK_QUANTITY) VALUES ('0000000200', 1, 5)"));
    ProductStore store(session());
    const ProductStore::Deletion first = store.deleteProduct(QStringLiteral("0000000100"));
    EXPECT_TRUE(first.deleted());
    EXPECT_EQ(first.stockRows, 2);
    EXPECT_EQ(first.productRows, 1);
    const ProductStore::Deletion again = store.deleteProduct(QStringLiteral("0000000100"));
    EXPECT_FALSE(again.deleted());
    EXPECT_EQ(again.stockRows, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUCTS")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM BRANCHSTOCK WHERE PLU = '0000000100'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM BRANCHSTOCK WHERE PLU = '0000000200'")), 1);
}

TEST_P(ProductStoreTest, TotalsMatchTheSumsOfTheRows)
{
    product(1, "0000000100");
    execute(QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, BRANCH_ID, STOCK_QUANTITY, MIN_STOCK_QUANTITY, MAX_STOCK_QUANTITY, "
                           "REORDER_QUANTITY) VALUES ('0000000100', 1, 12, 4, 20, 2.5)"));
    execute(QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, BRANCH_ID, STOCK_QUANTITY, MIN_STOCK_QUANTITY, MAX_STOCK_QUANTITY, "
                           "REORDER_QUANTITY) VALUES ('0000000100', 3, -1, NULL, 10, 1)"));
    execute(QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, BRANCH_ID, STOCK_QUANTITY) VALUES ('0000000900', 1, 100)"));
    execute(QStringLiteral("INSERT INTO ORDERS (NO, PLU, QTY, DELIVERY, DATE, DELIVERY_DATE, BOOKEDIN_DATE) "
                           "VALUES ('A', '0000000100', 10, 4, '2026-03-01', '2026-03-10', NULL)"));
    execute(QStringLiteral("INSERT INTO ORDERS (NO, PLU, QTY, DELIVERY, DATE, DELIVERY_DATE, BOOKEDIN_DATE) "
                           "VALUES ('B', '0000000100', 5, 5, '2026-05-01', '2026-05-09', '2026-05-12')"));
    execute(QStringLiteral("INSERT INTO ORDERS (NO, PLU, QTY, DELIVERY, DATE) VALUES ('C', '0000000100', 1, 0, NULL)"));
    execute(QStringLiteral("INSERT INTO ORDERS (NO, PLU, QTY, DELIVERY, DATE) VALUES ('D', '0000000900', 50, 0, '2027-01-01')"));

    ProductStore store(session());
    const ProductTotals totals = store.totals(QStringLiteral("0000000100"));
    auto sum = [&](const char *column, const char *table) {
        return count(QStringLiteral("SELECT SUM(%1) AS N FROM %2 WHERE PLU = '0000000100'")
                         .arg(QString::fromLatin1(column), QString::fromLatin1(table)));
    };
    EXPECT_EQ(totals.stock, sum("STOCK_QUANTITY", "BRANCHSTOCK"));
    EXPECT_EQ(totals.minStock, sum("MIN_STOCK_QUANTITY", "BRANCHSTOCK"));
    EXPECT_EQ(totals.maxStock, sum("MAX_STOCK_QUANTITY", "BRANCHSTOCK"));
    EXPECT_EQ(totals.reorder, m("3.5"));
    EXPECT_EQ(totals.ordered, sum("QTY", "ORDERS"));
    EXPECT_EQ(totals.bookedIn, sum("DELIVERY", "ORDERS"));
    EXPECT_EQ(totals.outstanding, sum("QTY", "ORDERS") - sum("DELIVERY", "ORDERS"));
    // The latest order line: the newest DATE, a line without a date coming last.
    EXPECT_EQ(totals.orderedDate, QDate(2026, 5, 1));
    EXPECT_EQ(totals.deliveryDate, QDate(2026, 5, 9));
    EXPECT_EQ(totals.bookedInDate, QDate(2026, 5, 12));

    const ProductTotals none = store.totals(QStringLiteral("0000000200"));
    EXPECT_EQ(none.stock, 0);
    EXPECT_EQ(none.reorder, Money());
    EXPECT_EQ(none.ordered, 0);
    EXPECT_EQ(none.outstanding, 0);
    EXPECT_FALSE(none.orderedDate.isValid());
}

TEST_P(ProductStoreTest, AlternativeSuppliersAreLinkedOnceAndUnlinked)
{
    execute(QStringLiteral("INSERT INTO PARAMETERS (ID, TYPE, NAME) VALUES (21, 'SUPPLIER', 'OSTRAND')"));
    execute(QStringLiteral("INSERT INTO PARAMETERS (ID, TYPE, NAME) VALUES (22, 'SUPPLIER', 'KARWICK')"));
    execute(QStringLiteral("INSERT INTO PARAMETERS (ID, TYPE, NAME) VALUES (23, 'CATEGORY', 'NOT A SUPPLIER')"));
    product(1, "0000000100");
    ProductStore store(session());
    EXPECT_TRUE(store.linkSuppliers(QStringLiteral("0000000100"), {21, 22, 23}).isEmpty());
    // One already linked is skipped; the others still go in.
    EXPECT_TRUE(store.linkSuppliers(QStringLiteral("0000000100"), {21, 7}).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUCTSUPPLIERS")), 4);
    EXPECT_EQ(store.alternativeSuppliers(QStringLiteral("0000000100")),
              (QList<LinkedSupplier>{{QStringLiteral("KARWICK"), 22}, {QStringLiteral("OSTRAND"), 21}}));

    store.unlinkSupplier(QStringLiteral("0000000100"), 22);
    EXPECT_EQ(store.alternativeSuppliers(QStringLiteral("0000000100")),
              (QList<LinkedSupplier>{{QStringLiteral("OSTRAND"), 21}}));

    // A PLU no product has gets no link.
    for (const QString &missing : {QStringLiteral("0000099900"), QString()}) {
        const QStringList failures = store.linkSuppliers(missing, {21});
        ASSERT_EQ(failures.size(), 1) << missing.toStdString();
        EXPECT_TRUE(failures.first().contains(QStringLiteral("no longer exists"))) << failures.first().toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUCTSUPPLIERS WHERE PLU <> '0000000100'")), 0);
}

TEST_P(ProductStoreTest, CreateProductsFindsTheProductItembookAddedForTheSupplier)
{
    product(5, "0000000500", 7);
    product(6, "0000000600", 8);
    ScriptedLauncher launcher({QStringLiteral("Itembook")});
    launcher.setWhileWaiting([&](const ScriptedLauncher::Start &start) {
        // What Itembook does meanwhile: the user adds a product of the supplier it was given.
        ProductStore itembook(session());
        ProductRecord record = jumper();
        record.supplier.id = start.commandLine.section(QLatin1Char(' '), 1, 1).toLongLong();
        ASSERT_TRUE(itembook.add(record, today).saved());
    });
    ASSERT_TRUE(ProgramLauncher::current().runProgram(QStringLiteral("Itembook 7"), QStringLiteral("0"), true));
    ProductStore buyline(session());
    EXPECT_EQ(buyline.newestProductOfSupplier(7), QStringLiteral("0000000700"));
    EXPECT_EQ(buyline.newestProductOfSupplier(8), QStringLiteral("0000000600"));
    EXPECT_EQ(buyline.newestProductOfSupplier(99), QString());
}

INSTANTIATE_DATABASE_TEST(ProductStoreTest);

} // namespace
