#include "common/search/productsearchquery.h"

#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"

#include <QStringList>

namespace {

using Build = ConditionBuilder::Build;

struct Product
{
    const char *plu;
    const char *supplier;  // nullptr: no supplier name
    int supplierId;  // 0: none
    const char *sku;
    const char *description;
    const char *department;
    const char *barcode;
    const char *serial;
};

const Product Products[] = {
    {"0000012301", "ABBOTT", 1, "AB-1", "50% OFF COAT", "MENS", "5012345678900", "S17"},
    {"0000045601", "ABC KNITS", 2, "X_1", "500 SOCKS", "MENS", "", "SN_77"},
    {"0000078901", "XAB LTD", 3, "XZ1", "JUMPER", "WOMENS", "4001234", ""},
    {"0012300001", "O'NEILL", 1, "A_B", "O'NEILL SHIRT", "WOMENS", "", ""},
    {"0000099901", nullptr, 0, "C:\\1", " SPACED", "MENS", "", ""},
};

class ProductSearchQueryTest : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        DbQuery insert(session(),
                       "INSERT INTO PRODUCTS (PLU, SUPPLIER_NAME, SUPPLIER_ID, SKU, DESCRIPTION, DEPARTMENT_NAME,"
                       " EXTERNAL_BARCODE, SERIAL_NO) VALUES (:PLU, :SUPPLIER, :SUPPLIER_ID, :SKU, :DESCRIPTION,"
                       " :DEPARTMENT, :BARCODE, :SERIAL)");
        for (const Product &p : Products) {
            insert.bindValue(":PLU", QString::fromUtf8(p.plu));
            insert.bindValue(":SUPPLIER", p.supplier ? QVariant(QString::fromUtf8(p.supplier)) : QVariant());
            insert.bindValue(":SUPPLIER_ID", p.supplierId ? QVariant(p.supplierId) : QVariant());
            insert.bindValue(":SKU", QString::fromUtf8(p.sku));
            insert.bindValue(":DESCRIPTION", QString::fromUtf8(p.description));
            insert.bindValue(":DEPARTMENT", QString::fromUtf8(p.department));
            insert.bindValue(":BARCODE", QString::fromUtf8(p.barcode));
            insert.bindValue(":SERIAL", QString::fromUtf8(p.serial));
            insert.exec();
        }
    }

    QStringList run(const SearchFilter &query, const QString &column)
    {
        DbQuery select(session(), query.text);
        for (const auto &value : query.values)
            select.bindValue(value.first, value.second);
        select.exec();
        QStringList found;
        for (; !select.eof(); select.next())
            found.append(select.text(column));
        return found;
    }

    QStringList productSearch(Build build, const SearchCriteria &criteria, const QString &supplierId = QString())
    {
        return run(ProductSearchQuery::forBackOffice(build, criteria, supplierId), QStringLiteral("PLU"));
    }
};

TEST_P(ProductSearchQueryTest, EachCriterionMatchesAsItShould)
{
    struct Case
    {
        const char *name;
        QString SearchCriteria::*field;
        const char *text;
        QStringList expected;
    } cases[] = {
        {"supplier starts with", &SearchCriteria::supplier, "AB", {"0000012301", "0000045601"}},
        {"PLU contains", &SearchCriteria::plu, "123", {"0000012301", "0012300001"}},
        {"SKU starts with, _ literal", &SearchCriteria::sku, "X_", {"0000045601"}},
        {"description, % literal", &SearchCriteria::description, "50%", {"0000012301"}},
        {"description with a quote", &SearchCriteria::description, "O'NEILL", {"0012300001"}},
        {"a blank is a criterion", &SearchCriteria::description, " ", {"0000099901"}},
        {"department starts with", &SearchCriteria::department, "WOMEN", {"0012300001", "0000078901"}},
        {"barcode contains", &SearchCriteria::externalBarcode, "1234", {"0000012301", "0000078901"}},
        {"serial contains, _ literal", &SearchCriteria::serialNo, "_7", {"0000045601"}},
        {"backslash literal", &SearchCriteria::sku, "C:\\", {"0000099901"}},
        {"capitals only", &SearchCriteria::supplier, "ab", {}},
        {"starts with, not inside", &SearchCriteria::supplier, "LTD", {}},
    };
    for (const Case &c : cases) {
        SearchCriteria criteria;
        criteria.*c.field = QString::fromUtf8(c.text);
        EXPECT_EQ(productSearch(Build::Product, criteria), c.expected) << c.name;
    }
}

TEST_P(ProductSearchQueryTest, NoCriterionListsEveryProductBySupplierThenDescription)
{
    EXPECT_EQ(productSearch(Build::Product, SearchCriteria()),
              QStringList({"0000099901", "0000012301", "0000045601", "0012300001", "0000078901"}));
}

TEST_P(ProductSearchQueryTest, AllCriteriaMustHold)
{
    SearchCriteria criteria;
    criteria.supplier = QStringLiteral("AB");
    criteria.department = QStringLiteral("MENS");
    EXPECT_EQ(productSearch(Build::Product, criteria), QStringList({"0000012301", "0000045601"}));
    criteria.department = QStringLiteral("WOMENS");
    EXPECT_TRUE(productSearch(Build::Product, criteria).isEmpty());
}

TEST_P(ProductSearchQueryTest, SupplierBuildsKeepToTheirSupplier)
{
    SearchCriteria criteria;
    for (Build build : {Build::PurchaseOrder, Build::Returns}) {
        EXPECT_EQ(productSearch(build, criteria, "1"), QStringList({"0000012301", "0012300001"}));
        criteria.plu = QStringLiteral("300");
        EXPECT_EQ(productSearch(build, criteria, "1"), QStringList({"0012300001"}));
        criteria.plu.clear();
        EXPECT_TRUE(productSearch(build, criteria, "NOT A NUMBER").isEmpty());
    }
}

TEST_P(ProductSearchQueryTest, OrderStatesAreEitherWhenBothAreTicked)
{
    DbQuery insert(session(), "INSERT INTO ORDERS (NO, REF, STATUS) VALUES (:NO, :REF, :STATUS)");
    const char *orders[][3] = {{"PO1", "SPRING", "ACTIVE"}, {"PO2", "SPRING", "CANCELLED"}, {"PO3", "AUTUMN", "ACTIVE"}};
    for (const auto &order : orders) {
        insert.bindValue(":NO", QString::fromUtf8(order[0]));
        insert.bindValue(":REF", QString::fromUtf8(order[1]));
        insert.bindValue(":STATUS", QString::fromUtf8(order[2]));
        insert.exec();
    }

    struct Case
    {
        bool active;
        bool cancelled;
        const char *reference;
        QStringList expected;
    } cases[] = {
        {false, false, "", {"PO1", "PO2", "PO3"}},
        {true, false, "", {"PO1", "PO3"}},
        {false, true, "", {"PO2"}},
        {true, true, "", {"PO1", "PO2", "PO3"}},
        {true, true, "SPR", {"PO1", "PO2"}},
        {true, false, "SPR", {"PO1"}},
    };
    for (const Case &c : cases) {
        SearchCriteria criteria;
        criteria.statusActive = c.active;
        criteria.statusCancelled = c.cancelled;
        criteria.reference = QString::fromUtf8(c.reference);
        ConditionBuilder builder(Build::PurchaseOrder);
        SearchFilter query = builder.BuildFilter(criteria, true);
        query.text = QStringLiteral("select no from orders where id > 0") + query.text + QStringLiteral(" order by no");
        EXPECT_EQ(run(query, QStringLiteral("NO")), c.expected) << c.active << c.cancelled << c.reference;
    }
}

INSTANTIATE_DATABASE_TEST(ProductSearchQueryTest);

} // namespace
