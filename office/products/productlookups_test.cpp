#include "office/products/productlookups.h"

#include "platform/db/testing/databasetest.h"

namespace {

class ProductLookupsTest : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        for (const char *row : {"(1, 'SUPPLIER', 'VELLOW', NULL, NULL)", "(2, 'SUPPLIER', 'ARNE', NULL, NULL)",
                                "(3, 'CATEGORY', 'MENSWEAR', NULL, NULL)", "(4, 'DEPARTMENT', 'DENIM', 3, NULL)",
                                "(5, 'DEPARTMENT', 'COATS', 3, NULL)", "(6, 'DEPARTMENT', 'KNITS', 9, NULL)",
                                "(7, 'BRANDLABEL', 'ZED', 8, NULL)", "(8, 'BRANDLABEL', 'ACME', 8, NULL)",
                                "(10, 'VAT', 'STANDARD', 10, 17.5)", "(11, 'VAT', 'ZERO', 10, 0)",
                                "(12, 'VAT', 'LOW', NULL, 5)"})
            execute(QStringLiteral("INSERT INTO PARAMETERS (ID, TYPE, NAME, PARENT_ID, RATE) VALUES ") + QString::fromLatin1(row));
    }
};

TEST_P(ProductLookupsTest, SuppliersFollowTheCommandLine)
{
    ProductLookups lookups(session());
    EXPECT_EQ(lookups.suppliers().items, (QStringList{QStringLiteral("ARNE=2"), QStringLiteral("VELLOW=1")}));
    EXPECT_EQ(lookups.suppliers(QStringLiteral("1")).items, QStringList{QStringLiteral("VELLOW=1")});
    EXPECT_TRUE(lookups.suppliers(QStringLiteral("99")).items.isEmpty());
    EXPECT_TRUE(lookups.suppliers(QStringLiteral("3")).items.isEmpty());  // a category, not a supplier
    EXPECT_TRUE(lookups.suppliers(QStringLiteral("1 OR 1=1")).items.isEmpty());
    EXPECT_TRUE(lookups.suppliers(QStringLiteral("abc")).items.isEmpty());
}

TEST_P(ProductLookupsTest, DefaultBrandAndVatAreTheRowsThatNameThemselves)
{
    ProductLookups lookups(session());
    const LookupList brands = lookups.brands();
    EXPECT_EQ(brands.items, (QStringList{QStringLiteral("ACME=8"), QStringLiteral("ZED=7")}));
    EXPECT_EQ(brands.defaultIndex, 0);
    const LookupList rates = lookups.vatRates();
    EXPECT_EQ(rates.items, (QStringList{QStringLiteral("LOW=12"), QStringLiteral("STANDARD=10"), QStringLiteral("ZERO=11")}));
    EXPECT_EQ(rates.defaultIndex, 1);
    EXPECT_EQ(lookups.categories().defaultIndex, -1);
}

TEST_P(ProductLookupsTest, DepartmentsOfTheChosenCategoryAndRatesByName)
{
    ProductLookups lookups(session());
    EXPECT_EQ(lookups.departments(3).items, (QStringList{QStringLiteral("COATS=5"), QStringLiteral("DENIM=4")}));
    EXPECT_TRUE(lookups.departments(0).items.isEmpty());
    EXPECT_EQ(lookups.vatRate(QStringLiteral("STANDARD")), Money::fromText(QStringLiteral("17.5")));
    EXPECT_EQ(lookups.vatRate(QStringLiteral("ZERO")), Money());
    EXPECT_FALSE(lookups.vatRate(QStringLiteral("GONE")).has_value());
}

INSTANTIATE_DATABASE_TEST(ProductLookupsTest);

} // namespace
