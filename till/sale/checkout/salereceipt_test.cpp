#include "till/sale/checkout/salereceipt.h"

#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// A sale line as the sale screen holds it; the price each is the total over the quantity.
struct Line
{
    QString description{};
    int quantity = 1;
    QString total{};
    QString plu{};
    QString vatRate = QStringLiteral("20");
    QString retail{};
    QString priceShift{};
    QString returnReason{};
};

SaleLine saleLine(const Line &line)
{
    SaleLine sold;
    sold.description = line.description;
    sold.quantity = line.quantity;
    sold.priceEach = Money::fromText(line.total) / line.quantity;
    sold.plu = line.plu;
    sold.vatRate = Money::fromText(line.vatRate);
    sold.retail = line.retail.isEmpty() ? sold.priceEach : Money::fromText(line.retail);
    sold.priceShiftReason = line.priceShift;
    sold.returnReason = line.returnReason;
    return sold;
}

FinishedSale shirtSale()
{
    FinishedSale sale;
    sale.lines = {saleLine({.description = "Shirt", .total = "20.00", .plu = "0000012301"})};
    sale.subTotal = Money::fromText("20.00");
    sale.euro = Money::fromText("23.00");
    sale.items = 1;
    sale.discount = Money();
    sale.tenders = {{"CASH", Money::fromText("20")}, {"CHEQUE", Money()}, {"CREDIT NOTE", Money()},
                    {"GIFT VOUCHER", Money()}, {"VISA", Money()}};
    sale.changeType = "CASH";
    sale.change = Money();
    sale.transactionNo = "030200000041";
    return sale;
}

// One body line of the file: text, quantity and amount in columns 0, 39 and 49, 56 wide (for
// figures that fit their columns).
QString body(const QString &text, const QString &quantity = QString(), const QString &amount = QString())
{
    QString line = text.left(38).leftJustified(39, u' ');
    if (!quantity.isEmpty())
        line += quantity;
    line = line.leftJustified(49, u' ');
    if (!amount.isEmpty())
        line += amount;
    return line.leftJustified(56, u' ');
}

QStringList bodyLines(const SaleReceipt &receipt)
{
    QStringList lines;
    for (const ReceiptRow &row : receipt.Rows())
        lines << SaleReceipt::BodyLine(row);
    return lines;
}

TEST(SaleReceipt, FileOfAOneLineCashSale)
{
    const FinishedSale sale = shirtSale();
    SaleReceipt receipt(sale);
    receipt.BuildReceipt();

    ReceiptFrame frame;
    frame.headerLines = {"THANK YOU FOR SHOPPING", "AT QUORLAN"};
    const QString dashes(56, u'-');
    frame.titleLines = {dashes, "01/02/2026 10:00:00 B3 T2 ", dashes};
    frame.servedBy = "Anna";
    frame.footerLines = {"EXCHANGES WITHIN 28 DAYS"};

    const QStringList expected = {
        "THANK YOU FOR SHOPPING",
        "AT QUORLAN",
        dashes,
        "01/02/2026 10:00:00 B3 T2 ",
        dashes,
        "                    Sales Receipt",
        dashes,
        "DESCRIPTION:                           QTY:      PRICE: ",
        dashes,
        "Shirt                                  1         20.00  ",
        QString(56, u' '),
        QString(56, u' '),
        "SUBTOTAL:                                        20.00  ",
        "EURO:                                            23.00  ",
        "ITEMS:                                           1      ",
        "CHANGE: CASH                                     0.00   ",
        QString(56, u' '),
        "TENDERED:                                               ",
        "CASH                                             20.00  ",
        dashes,
        "YOU WERE SERVED BY: Anna",
        dashes,
        "EXCHANGES WITHIN 28 DAYS",
        "030200000041",
    };
    const QStringList lines = receipt.FileLines(frame);
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i;
    EXPECT_EQ(expected[7].size(), 56);
    EXPECT_EQ(expected[7].indexOf("QTY:"), 39);
    EXPECT_EQ(expected[7].indexOf("PRICE:"), 49);
}

TEST(SaleReceipt, LongDescriptionsAreCutAndEveryBodyLineIs56WideWithItsFiguresWhole)
{
    FinishedSale sale = shirtSale();
    sale.lines = {saleLine({.description = QString(45, u'D'), .quantity = 1234567890, .total = "1234567.89"}),
                  saleLine({.description = QString(40, u'E'), .quantity = 99999, .total = "-9999899000.01"})};
    sale.subTotal = Money::fromText("-9998664998.12");
    sale.items = 999999;
    SaleReceipt receipt(sale);
    receipt.BuildReceipt();
    const QStringList lines = bodyLines(receipt);
    EXPECT_EQ(lines.at(0), QString(34, u'D') + " 1234567890 1234567.89");
    EXPECT_EQ(lines.at(1), QString(35, u'E') + " 99999 -9999899000.01");
    EXPECT_TRUE(lines.contains("SUBTOTAL:" + QString(33, u' ') + "-9998664998.12")) << lines.join('\n').toStdString();
    for (const QString &line : lines)
        EXPECT_EQ(line.size(), 56) << line.toStdString();
}

TEST(SaleReceipt, RefundWithPriceShiftReturnAndDiscount)
{
    FinishedSale sale;
    sale.lines = {
        saleLine({.description = "Jeans", .total = "-30.00", .plu = "0000045601", .returnReason = "FAULTY"}),
        saleLine({.description = "Scarf", .total = "15.00", .plu = "0000078901", .retail = "20.00",
                 .priceShift = "DAMAGED"}),
    };
    sale.subTotal = Money::fromText("-15.00");
    sale.euro = Money();
    sale.items = 2;
    sale.discount = Money::fromText("5.00");
    sale.tenders = {{"CASH", Money::fromText("-20")}, {"CHEQUE", Money()}};
    sale.changeType = "CASH";
    sale.change = Money::fromText("5");
    sale.transactionNo = "030200000043";

    SaleReceipt receipt(sale);
    receipt.BuildReceipt();
    const QStringList expected = {
        body("Jeans", "1", "-30.00"),
        body("Return:FAULTY"),
        body("Scarf", "1", "15.00"),
        body("Each Sold @ 20.00 Discount 5.00"),
        body("P/Shift:DAMAGED"),
        body(""),
        body(""),
        body("SUBTOTAL:", "", "-15.00"),
        body("EURO: ", "", "0.00"),
        body("ITEMS: ", "", "2"),
        body("DISCOUNTS: ", "", "5.00"),
        body("CHANGE: CASH", "", "-5.00"),
        body(""),
        body("TENDERED:"),
        body("CASH", "", "-20.00"),
    };
    EXPECT_EQ(bodyLines(receipt), expected);
}

TEST(SaleReceipt, APromotedLineOfTwoShowsTheDiscountOfTheWholeLine)
{
    FinishedSale sale = shirtSale();
    sale.lines = {saleLine({.description = "Scarf", .quantity = 2, .total = "45.00", .plu = "0000000600",
                            .retail = "25.00", .priceShift = "WINTER10"})};
    sale.lines[0].promotionRef = "WINTER10";
    sale.subTotal = Money::fromText("45.00");
    sale.items = 2;
    sale.discount = Money::fromText("5.00");

    SaleReceipt receipt(sale);
    receipt.BuildReceipt();
    const QStringList lines = bodyLines(receipt);
    EXPECT_TRUE(lines.contains(body("Each Sold @ 25.00 Discount 5.00"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(body("DISCOUNTS: ", "", "5.00"))) << lines.join('\n').toStdString();
}

TEST(SaleReceipt, GiftReceiptHidesEveryAmountButTheItemCount)
{
    FinishedSale sale = shirtSale();
    sale.lines << saleLine({.description = "Scarf", .total = "15.00", .plu = "0000078901", .retail = "20.00",
                           .priceShift = "DAMAGED"});
    sale.discount = Money::fromText("5.00");
    sale.items = 2;
    sale.tenders[4].amount = Money::fromText("15");

    SaleReceipt receipt(sale);
    receipt.BuildGiftReceipt();
    const QStringList expected = {
        body("Shirt", "1", "xxxx.xx"),
        body("Scarf", "1", "xxxx.xx"),
        body("Each Sold @ xxxx.xx Discount xxxx.xx"),
        body("P/Shift:DAMAGED"),
        body(""),
        body(""),
        body("SUBTOTAL:", "", "xxxx.xx"),
        body("EURO: ", "", "xxxx.xx"),
        body("ITEMS: ", "", "2"),
        body("DISCOUNTS: ", "", "xxxx.xx"),
        body("CHANGE: CASH", "", "xxxx.xx"),
        body(""),
        body("TENDERED:"),
        body("CASH", "", "xxxx.xx"),
        body("VISA", "", "xxxx.xx"),
    };
    EXPECT_EQ(bodyLines(receipt), expected);

    // Built again as a normal receipt, the amounts are back.
    receipt.BuildReceipt();
    EXPECT_EQ(bodyLines(receipt).first(), body("Shirt", "1", "20.00"));
}

TEST(SaleReceipt, VatReceiptAddsTheVatOfEachProductLine)
{
    FinishedSale sale = shirtSale();
    sale.lines = {
        saleLine({.description = "Shirt", .total = "12.00", .plu = "0000012301", .vatRate = "20"}),
        saleLine({.description = "KNITWEAR", .total = "5.00", .plu = "", .vatRate = "20"}),
        saleLine({.description = "Hat", .quantity = 2, .total = "23.50", .plu = "0000099901", .vatRate = "17.5"}),
    };
    sale.subTotal = Money::fromText("40.50");
    sale.items = 4;
    sale.tenders[0].amount = Money::fromText("40.50");

    SaleReceipt receipt(sale);
    receipt.BuildVATReceipt();
    const QStringList lines = bodyLines(receipt);
    const QStringList vatPart = lines.mid(lines.indexOf(body("CASH", "", "40.50")) + 1);
    EXPECT_EQ(vatPart, QStringList({body(""), body("VAT:20"), body("Shirt", "1", "2.00"), body("VAT:17.5"),
                                    body("Hat", "2", "3.50")}));
    ASSERT_EQ(receipt.VATItems().size(), 2);
    EXPECT_EQ(receipt.VATItems()[0].PLU, "0000012301");
    EXPECT_EQ(receipt.VATItems()[0].VATAmount, "2");
    EXPECT_EQ(receipt.VATItems()[1].Quantity, "2");

    // Above the VAT lines it is the normal receipt.
    SaleReceipt normal(sale);
    normal.BuildReceipt();
    EXPECT_EQ(lines.mid(0, normal.Rows().size()), bodyLines(normal));
}

TEST(SaleReceipt, PadRightNeverCuts)
{
    EXPECT_EQ(SaleReceipt::PadRight("ab", 4), "ab  ");
    EXPECT_EQ(SaleReceipt::PadRight("abcdef", 4), "abcdef");
}

} // namespace
