#include "till/sale/salegrid.h"

#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

SaleLine shirt()
{
    SaleLine line;
    line.plu = "0000012301";
    line.description = "BLUE SHIRT";
    line.quantity = 1;
    line.priceEach = Money::fromText("18.00");
    line.retail = Money::fromText("18.00");
    line.unitCost = Money::fromText("8.00");
    line.vatId = 5;
    line.vatRate = Money::fromText("17.5");
    line.departmentId = 12;
    line.sku = "SKU1";
    line.serialNo = "SN1";
    line.supplierName = "VELLOW";
    line.categoryName = "MENSWEAR";
    line.departmentName = "SHIRTS";
    line.brandLabelName = "KARWICK";
    return line;
}

TEST(SaleLine, TotalsFollowQuantityAndPrices)
{
    struct Case
    {
        const char *name;
        int quantity;
        const char *each;
        const char *retail;
        const char *cost;
        const char *returnReason;
        const char *total;
        const char *lineCost;
        const char *discount;
        int stored;
    } cases[] = {
        {"one at list price", 1, "18.00", "18.00", "8.00", "", "18.00", "8.00", "0.00", 1},
        {"three on promotion", 3, "15.75", "17.50", "8.00", "", "47.25", "24.00", "5.25", 3},
        {"two returned", 2, "-30.00", "-30.00", "-12.00", "FAULTY", "-60.00", "-24.00", "0.00", -2},
        {"returned below list", 1, "-4.00", "-5.00", "-2.00", "DAMAGED", "-4.00", "-2.00", "-1.00", -1},
    };
    for (const Case &c : cases) {
        SaleLine line = shirt();
        line.quantity = c.quantity;
        line.priceEach = Money::fromText(c.each);
        line.retail = Money::fromText(c.retail);
        line.unitCost = Money::fromText(c.cost);
        line.returnReason = c.returnReason;
        EXPECT_EQ(line.lineTotal(), Money::fromText(c.total)) << c.name;
        EXPECT_EQ(line.lineCost(), Money::fromText(c.lineCost)) << c.name;
        EXPECT_EQ(line.lineDiscount(), Money::fromText(c.discount)) << c.name;
        EXPECT_EQ(line.storedQuantity(), c.stored) << c.name;
        EXPECT_EQ(line.isReturn(), *c.returnReason != 0) << c.name;
    }
}

TEST(SaleGrid, EveryKindOfLineInItsTwentyOneColumns)
{
    SaleLine promoted = shirt();
    promoted.quantity = 2;
    promoted.priceEach = Money::fromText("8.74");
    promoted.retail = Money::fromText("9.99");
    promoted.promotionRef = "TODAY";

    // The whole line's discount: both units' promotion and the line's share of a sale discount.
    SaleLine promotedInADiscountedSale = promoted;
    promotedInADiscountedSale.saleDiscount = Money::fromText("0.52");

    SaleLine shifted = shirt();
    shifted.priceEach = Money::fromText("15.00");
    shifted.retail = Money::fromText("20.00");
    shifted.promotionRef = "SPRING";
    shifted.priceShiftReason = "DAMAGED";

    SaleLine returned = shirt();
    returned.priceEach = Money::fromText("-18.00");
    returned.retail = Money::fromText("-18.00");
    returned.unitCost = Money::fromText("-8.00");
    returned.returnReason = "FAULTY";

    SaleLine voucher;
    voucher.kind = SaleLine::Kind::GiftVoucher;
    voucher.description = "GIFT VOUCHER";
    voucher.priceEach = Money::fromText("25");
    voucher.retail = Money::fromText("25");

    SaleLine department;
    department.kind = SaleLine::Kind::OpenDepartment;
    department.description = "KNITWEAR";
    department.priceEach = Money::fromText("12.5");
    department.retail = Money::fromText("12.5");
    department.vatRate = Money::fromText("20");
    department.departmentId = 4;

    struct Case
    {
        const char *name;
        SaleLine line;
        QStringList cells;
    } cases[] = {
        {"product", shirt(),
         {" ", "BLUE SHIRT", "1", "18.00", "0000012301", "5", "17.5", "18.00", "0.000", "18.00", "8.00", "8.00", "",
          "", "12", "SKU1", "SN1", "VELLOW", "MENSWEAR", "SHIRTS", "KARWICK"}},
        {"promoted, two", promoted,
         {" ", "BLUE SHIRT", "2", "17.48", "0000012301", "5", "17.5", "8.74", "2.500", "9.99", "16.00", "8.00",
          "TODAY", "", "12", "SKU1", "SN1", "VELLOW", "MENSWEAR", "SHIRTS", "KARWICK"}},
        {"promoted, two, in a discounted sale", promotedInADiscountedSale,
         {" ", "BLUE SHIRT", "2", "16.96", "0000012301", "5", "17.5", "8.74", "3.020", "9.99", "16.00", "8.00",
          "TODAY", "", "12", "SKU1", "SN1", "VELLOW", "MENSWEAR", "SHIRTS", "KARWICK"}},
        {"price shift over a promotion", shifted,
         {" ", "BLUE SHIRT", "1", "15.00", "0000012301", "5", "17.5", "15.00", "5.000", "20.00", "8.00", "8.00",
          "DAMAGED", "", "12", "SKU1", "SN1", "VELLOW", "MENSWEAR", "SHIRTS", "KARWICK"}},
        {"returned", returned,
         {" ", "BLUE SHIRT", "1", "-18.00", "0000012301", "5", "17.5", "-18.00", "0.000", "-18.00", "-8.00",
          "-8.00", "", "FAULTY", "12", "SKU1", "SN1", "VELLOW", "MENSWEAR", "SHIRTS", "KARWICK"}},
        {"gift voucher", voucher,
         {"", "GIFT VOUCHER", "1", "25.00", "", "0", "0", "25.00", "0.000", "25.00", "0.00", "0.00", "", "", "0", "",
          "", "", "", "", ""}},
        {"open department", department,
         {" ", "KNITWEAR", "1", "12.50", "", "0", "20", "12.50", "0.000", "12.50", "0.00", "0.00", "", "", "4", "",
          "", "", "", "", ""}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SaleGrid::cells(c.line), c.cells) << c.name;
        EXPECT_EQ(SaleGrid::cells(c.line).size(), SaleGrid::ColumnCount) << c.name;
    }
}

TEST(SaleGrid, AnEmptySaleShowsOneEmptyRow)
{
    EXPECT_EQ(SaleGrid::rows({}), QList<QStringList>{QStringList(SaleGrid::ColumnCount)});
    const QList<QStringList> two = SaleGrid::rows({shirt(), shirt()});
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[1][SaleGrid::Description], "BLUE SHIRT");
}

} // namespace
