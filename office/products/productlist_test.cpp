#include "office/products/productlist.h"

#include "platform/db/testing/databasetest.h"

namespace {

class ProductListTest : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        execute(QStringLiteral("INSERT INTO PRODUCTS (PLU, SUPPLIER_NAME, SKU, SERIAL_NO, DESCRIPTION, EXTERNAL_BARCODE, "
                               "CATEGORY_NAME, DEPARTMENT_NAME, BRANDLABEL_NAME, VAT_RATE, CURRENT_COST_PRICE, MARKUP, "
                               "RETAIL_PRICE) VALUES ('0000000100', 'VELLOW', 'VK-1', 'S1', 'JUMPER', '501', 'WOMENSWEAR', "
                               "'KNITWEAR', 'VELLOW', 17.5, 5, 50, 11.75)"));
        execute(QStringLiteral("INSERT INTO PRODUCTS (PLU, SUPPLIER_NAME, DESCRIPTION, VAT_RATE, CURRENT_COST_PRICE, MARKUP, "
                               "RETAIL_PRICE) VALUES ('0000000200', 'ARNE', 'SCARF', 20, 6.5, 68.8, 25)"));
        execute(QStringLiteral("INSERT INTO PRODUCTS (PLU, SUPPLIER_NAME, DESCRIPTION) VALUES ('0000000300', 'VELLOW', 'CARDIGAN')"));
    }
};

TEST_P(ProductListTest, AllProductsBySupplierThenDescription)
{
    const QList<QStringList> lines = ProductList::allProducts(session());
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0).at(0), QStringLiteral("0000000200"));
    EXPECT_EQ(lines.at(1).at(0), QStringLiteral("0000000300"));
    EXPECT_EQ(lines.at(2),
              (QStringList{"0000000100", "VELLOW", "VK-1", "S1", "JUMPER", "501", "WOMENSWEAR", "KNITWEAR", "VELLOW", "17.5",
                           "5.00", "50", "11.75"}));
    EXPECT_EQ(lines.at(0).mid(9), (QStringList{"20", "6.50", "68.8", "25.00"}));
    EXPECT_EQ(lines.at(1).mid(9), (QStringList{"0", "0.00", "0", "0.00"}));
    EXPECT_EQ(ProductList::title(true, QString()), QStringLiteral("Products File"));
}

TEST_P(ProductListTest, OnlyThisProduct)
{
    EXPECT_EQ(ProductList::oneProduct(session(), QStringLiteral("0000000200")).size(), 1);
    EXPECT_TRUE(ProductList::oneProduct(session(), QString()).isEmpty());
    EXPECT_TRUE(ProductList::oneProduct(session(), QStringLiteral("0000000999")).isEmpty());
    EXPECT_EQ(ProductList::title(false, QStringLiteral("0000000200")), QStringLiteral("Product File: 0000000200"));
}

INSTANTIATE_DATABASE_TEST(ProductListTest);

} // namespace
