#include "office/purchasing/orderdocument.h"
#include "office/purchasing/ordernumber.h"

#include <gtest/gtest.h>

namespace {

struct NumberCase
{
    const char *supplier;
    const char *staffId;
    const char *userName;
    qint64 count;
    const char *expected;
};

TEST(OrderNumberTest, IsMadeOfSupplierStaffUserAndCount)
{
    const NumberCase cases[] = {
        {"SUPPLY HOUSE", "3", "BUYER1", 1234, "SUPPL03BUYER001234"},
        {"AB", "12", "ZZ", 7, "AB12ZZ000007"},
        {"VELLOW KNITWEAR", "1", "ANNA", 0, "VELLO01ANNA000000"},
        {"OSTRAND", "105", "TOMASINA", 1234567, "OSTRA105TOMAS1234567"},
    };
    for (const NumberCase &c : cases) {
        const OrderNumber number = OrderNumber::make(c.supplier, c.staffId, c.userName, c.count);
        EXPECT_EQ(number.text(), QString::fromLatin1(c.expected)) << c.supplier;
    }
    EXPECT_EQ(OrderNumber::make("AB", "12", "ZZ", 7).next().text(), "AB12ZZ000008");
}

OrderProduct product(const QString &plu, const char *cost, const char *retail)
{
    return OrderProduct{plu, "DESCRIPTION", "SKU", "BRAND", Money::fromText(cost), Money::fromText(retail)};
}

struct MoneyCase
{
    qint64 quantity;
    const char *unit;
    const char *total;
};

TEST(OrderLineTest, LineTotalIsRoundedOnceHalvesAwayFromZero)
{
    const MoneyCase cases[] = {
        {3, "1.125", "3.38"},            // 3.375
        {1, "0.005", "0.01"},            // a half penny
        {2, "0.0025", "0.01"},           // 0.005
        {7, "3.3333", "23.33"},          // 23.3331
        {500, "99999.9999", "49999999.95"},
        {250000, "123456.7891", "30864197275.00"},
        {0, "12.34", "0.00"},
    };
    for (const MoneyCase &c : cases)
        EXPECT_EQ(OrderLine::lineTotal(c.quantity, Money::fromText(c.unit)).toText(), QString::fromLatin1(c.total))
            << c.quantity << " x " << c.unit;
}

TEST(OrderLineTest, TotalsAreExactSumsOfTheLines)
{
    PurchaseOrder order;
    order.addProduct(product("0000000100", "1.125", "2.50"), 3);   // 3.38, 7.50
    order.addProduct(product("0000000200", "0.1", "0.2"), 3);      // 0.30, 0.60
    order.addProduct(product("0000000300", "3.3333", "9.99"), 7);  // 23.33, 69.93
    EXPECT_EQ(order.totalQuantity(), 13);
    EXPECT_EQ(order.totalCost().toText(), "27.01");
    EXPECT_EQ(order.totalRetail().toText(), "78.03");
}

TEST(OrderLineTest, AStoredLineKeepsItsTotalsUntilItsQuantityChanges)
{
    PurchaseOrder order;
    OrderLine stored;
    stored.product = product("0000000100", "0", "0");
    stored.ordered = 3;
    stored.cost = Money::fromText("3.38");    // 3 x 1.125 when it was saved
    stored.retail = Money::fromText("10.00");
    stored.product.unitCost = stored.cost / 3;
    stored.product.unitRetail = stored.retail / 3;
    order.appendStoredLine(stored);

    EXPECT_EQ(order.setQuantityText(0, "3"), PurchaseOrder::Change::Done);
    EXPECT_EQ(order.line(0).cost.toText(), "3.38");  // not 3 x "1.13" = 3.39
    EXPECT_EQ(order.line(0).retail.toText(), "10.00");

    EXPECT_EQ(order.setQuantityText(0, "6"), PurchaseOrder::Change::Done);
    EXPECT_EQ(order.line(0).cost.toText(), "6.76");  // 6 x 1.1267
    EXPECT_EQ(order.line(0).retail.toText(), "20.00");
}

TEST(PurchaseOrderTest, AddingAPluAlreadyOnTheOrderAddsToItsLine)
{
    PurchaseOrder order;
    order.addProduct(product("0000000100", "1.00", "2.00"), 3);
    order.addProduct(product("0000000200", "1.00", "2.00"), 1);
    EXPECT_EQ(order.addProduct(product("0000000100", "1.00", "2.00"), 2), 0);
    ASSERT_EQ(order.lineCount(), 2);
    EXPECT_EQ(order.line(0).ordered, 5);
    EXPECT_EQ(order.line(0).outstanding(), -5);
    EXPECT_EQ(order.line(0).cost.toText(), "5.00");
    EXPECT_EQ(order.indexOf("0000000200"), 1);
}

TEST(PurchaseOrderTest, EditLineTakesWholeNumbersAndNeverDropsABookedLine)
{
    struct Case
    {
        const char *typed;
        qint64 delivered;
        PurchaseOrder::Change expected;
        qint64 orderedAfter;
    };
    const Case cases[] = {
        {"7", 0, PurchaseOrder::Change::Done, 7},
        {" 4 ", 0, PurchaseOrder::Change::Done, 4},
        {"0", 0, PurchaseOrder::Change::Done, 0},
        {"", 0, PurchaseOrder::Change::NotANumber, 5},
        {"ABC", 0, PurchaseOrder::Change::NotANumber, 5},
        {"-2", 0, PurchaseOrder::Change::NotANumber, 5},
        {"2.5", 0, PurchaseOrder::Change::NotANumber, 5},
        {"99999", 0, PurchaseOrder::Change::Done, 99999},
        {"100000", 0, PurchaseOrder::Change::NotANumber, 5},
        {"999999999", 0, PurchaseOrder::Change::NotANumber, 5},
        {"0", 4, PurchaseOrder::Change::BookedIn, 5},
        {"3", 4, PurchaseOrder::Change::Done, 3},
    };
    for (const Case &c : cases) {
        PurchaseOrder order;
        OrderLine line;
        line.product = product("0000000100", "1.00", "2.00");
        line.setOrdered(5);
        line.delivered = c.delivered;
        order.appendStoredLine(line);
        EXPECT_EQ(order.setQuantityText(0, c.typed), c.expected) << c.typed;
        EXPECT_EQ(order.line(0).ordered, c.orderedAfter) << c.typed;
    }
}

TEST(PurchaseOrderTest, DeletingKeepsLinesWithStockBookedIn)
{
    PurchaseOrder order;
    order.addProduct(product("0000000100", "1.00", "2.00"), 3);
    order.addProduct(product("0000000200", "1.00", "2.00"), 4);
    order.addProduct(product("0000000300", "1.00", "2.00"), 5);
    OrderLine booked = order.line(1);
    booked.delivered = 2;
    PurchaseOrder withBooking;
    withBooking.appendStoredLine(order.line(0));
    withBooking.appendStoredLine(booked);

    EXPECT_EQ(withBooking.removeLine(1), PurchaseOrder::Change::BookedIn);
    QString plu;
    EXPECT_FALSE(withBooking.removeAllLines(&plu));
    EXPECT_EQ(plu, "0000000200");
    EXPECT_EQ(withBooking.lineCount(), 2);

    EXPECT_EQ(order.removeLine(0), PurchaseOrder::Change::Done);
    EXPECT_EQ(order.indexOf("0000000300"), 1);
    EXPECT_EQ(order.indexOf("0000000100"), -1);
    EXPECT_TRUE(order.removeAllLines());
    EXPECT_EQ(order.lineCount(), 0);
    EXPECT_EQ(PurchaseOrder::bookedInMessage("0000000200"),
              "Unable to delete the selected order line\n\nPLU: 0000000200\n\n"
              "Because there is already stock booked in against it.");
}

} // namespace
