#include "office/products/productfinder.h"

#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"

namespace {

class ProductFinderTest : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        product("0000000100", "VELLOW", "MERINO JUMPER");
        product("0000012300", "OSTRAND", "JEANS");
        product("0000020000", "ARNE", "SCARF");
        product("0001230000", "VELLOW", "CARDIGAN");
    }

    void product(const char *plu, const char *supplier, const char *description)
    {
        DbQuery insert(session(), QStringLiteral("INSERT INTO PRODUCTS (PLU, SUPPLIER_NAME, DESCRIPTION, RETAIL_PRICE) "
                                                 "VALUES (:PLU, :SUPPLIER, :DESCRIPTION, 12.5)"));
        insert.bindValue(QStringLiteral(":PLU"), QString::fromLatin1(plu));
        insert.bindValue(QStringLiteral(":SUPPLIER"), QString::fromLatin1(supplier));
        insert.bindValue(QStringLiteral(":DESCRIPTION"), QString::fromLatin1(description));
        insert.exec();
    }

    static QStringList plus(const QList<FoundProduct> &found)
    {
        QStringList result;
        for (const FoundProduct &product : found)
            result.append(product.plu);
        return result;
    }
};

TEST_P(ProductFinderTest, StepsThroughProductsInPluOrder)
{
    ProductFinder finder(session());
    EXPECT_EQ(finder.firstPlu(), QStringLiteral("0000000100"));
    EXPECT_EQ(finder.lastPlu(), QStringLiteral("0001230000"));
    EXPECT_EQ(finder.nextPlu(QStringLiteral("0000000100")), QStringLiteral("0000012300"));
    EXPECT_EQ(finder.priorPlu(QStringLiteral("0000020000")), QStringLiteral("0000012300"));
    // At either end the step stays put.
    EXPECT_EQ(finder.nextPlu(QStringLiteral("0001230000")), QStringLiteral("0001230000"));
    EXPECT_EQ(finder.priorPlu(QStringLiteral("0000000100")), QStringLiteral("0000000100"));
    // From a PLU that is not there: Next gives the last, Prior the one before the last.
    EXPECT_EQ(finder.nextPlu(QStringLiteral("0000000150")), QStringLiteral("0001230000"));
    EXPECT_EQ(finder.priorPlu(QStringLiteral("0000000150")), QStringLiteral("0000020000"));
    EXPECT_EQ(finder.priorPlu(QString()), QStringLiteral("0000020000"));
}

TEST_P(ProductFinderTest, EmptyTableGivesNoPlu)
{
    execute(QStringLiteral("DELETE FROM PRODUCTS"));
    ProductFinder finder(session());
    EXPECT_EQ(finder.firstPlu(), QString());
    EXPECT_EQ(finder.lastPlu(), QString());
    EXPECT_EQ(finder.nextPlu(QStringLiteral("0000000100")), QString());
}

TEST_P(ProductFinderTest, SearchesByCriteria)
{
    ProductFinder finder(session());
    EXPECT_TRUE(finder.exists(QStringLiteral("0000012300")));
    EXPECT_FALSE(finder.exists(QStringLiteral("123")));

    SearchCriteria contains;
    contains.plu = QStringLiteral("123");
    EXPECT_EQ(plus(finder.search(contains)), (QStringList{QStringLiteral("0000012300"), QStringLiteral("0001230000")}));

    // No criteria: every product, by supplier name and description.
    EXPECT_EQ(plus(finder.search(SearchCriteria())),
              (QStringList{QStringLiteral("0000020000"), QStringLiteral("0000012300"), QStringLiteral("0001230000"),
                           QStringLiteral("0000000100")}));

    SearchCriteria prefix;
    prefix.supplier = QStringLiteral("VEL");
    prefix.description = QStringLiteral("MER");
    const QList<FoundProduct> found = finder.search(prefix);
    ASSERT_EQ(plus(found), QStringList{QStringLiteral("0000000100")});
    EXPECT_EQ(found.first().retailPrice, Money::fromText(QStringLiteral("12.5")));

    SearchCriteria none;
    none.plu = QStringLiteral("%");  // taken literally
    EXPECT_TRUE(finder.search(none).isEmpty());
}

INSTANTIATE_DATABASE_TEST(ProductFinderTest);

} // namespace
