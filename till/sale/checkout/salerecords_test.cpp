#include "till/sale/checkout/salerecords.h"

#include "till/foundation/possetupclass.h"
#include "till/foundation/tilldatabasetest.h"
#include "testsupport/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// A one-piece line at 20 % VAT.
SaleLine saleLine(const QString &description, const QString &each, int quantity = 1)
{
    SaleLine line;
    line.description = description;
    line.quantity = quantity;
    line.priceEach = Money::fromText(each);
    line.retail = line.priceEach;
    line.vatRate = Money::fromText("20");
    return line;
}

SaleLine stockLine(const QString &description, const QString &total)
{
    SaleLine line = saleLine(description, total);
    line.unitCost = Money::fromText("1.00");
    line.plu = "0000012301";
    return line;
}

QList<TenderRow> tenderGrid(const QMap<QString, QString> &amounts, const QStringList &cards = {"MASTERCARD", "VISA"})
{
    QList<TenderRow> rows;
    for (const QString &label : QStringList{"CASH", "CHEQUE", "CREDIT NOTE", "GIFT VOUCHER"} + cards)
        rows.append({label, Money::fromText(amounts.value(label, "0"))});
    return rows;
}

// A sale of lineCount shirts at 5.00, paid in cash.
FinishedSale cashSaleOf(int lineCount)
{
    FinishedSale sale;
    for (int i = 0; i < lineCount; ++i)
        sale.lines << stockLine("SHIRT", "5.00");
    sale.subTotal = Money::fromText("5") * lineCount;
    sale.tenders = tenderGrid({{"CASH", sale.subTotal.toText()}});
    return sale;
}

class SaleRecordsTest : public TillDatabaseTest
{
protected:
    void SetUp() override
    {
        TillDatabaseTest::SetUp();
        db->UserID = "7";
    }

    bool save(FinishedSale &sale, QString *error = nullptr)
    {
        QString text;
        const bool saved = SaleRecords(*db).Save(sale, text);
        if (error)
            *error = text;
        return saved;
    }

    // Rows of a table in ID order, each as "COLUMN=value|..." of the named columns; money
    // columns with all four decimals.
    QStringList rows(const QString &table, const QStringList &columns, const QStringList &money = {})
    {
        DbQuery query(session(), "SELECT * FROM " + table + " ORDER BY ID");
        query.exec();
        QStringList result;
        for (; !query.eof(); query.next()) {
            QStringList values;
            for (const QString &column : columns)
                values << (money.contains(column) ? query.money(column).toDecimalString() : query.text(column));
            result << values.join(u'|');
        }
        return result;
    }

    QStringList tenderRows(const QString &table = "TENDERS")
    {
        return rows(table, {"TYPE", "AMOUNT", "transaction", "NAME", "STAFF", "TOTAL_AMOUNT", "BRANCH_ID", "POS_ID"},
                    {"AMOUNT", "TOTAL_AMOUNT"});
    }

    int countAll()
    {
        return count("TRANSACTIONS") + count("TRANSACTIONSZREAD") + count("TENDERS") + count("TENDERSZREAD");
    }
};

TEST_P(SaleRecordsTest, EveryLineKindIsWrittenColumnByColumnIntoBothLineTables)
{
    FinishedSale sale;
    SaleLine shirt = saleLine("BLUE SHIRT", "18", 2);
    shirt.plu = "0000012301";
    shirt.vatId = 5;
    shirt.saleDiscount = Money::fromText("0.50");  // its share of a sale discount
    shirt.retail = Money::fromText("20.00");
    shirt.unitCost = Money::fromText("8.00");
    shirt.promotionRef = "SUMMER";
    shirt.departmentId = 12;
    shirt.sku = "SKU1";
    shirt.serialNo = "SN1";
    shirt.supplierName = "VELLOW";
    shirt.categoryName = "MENSWEAR";
    shirt.departmentName = "SHIRTS";
    shirt.brandLabelName = "KARWICK";
    SaleLine jeans = saleLine("JEANS", "-30", 2);
    jeans.plu = "0000045601";
    jeans.vatRate = Money::fromText("17.5");
    jeans.unitCost = Money::fromText("-12");
    jeans.returnReason = "FAULTY";
    jeans.departmentId = 3;
    SaleLine knitwear = saleLine("KNITWEAR", "12.00");
    knitwear.kind = SaleLine::Kind::OpenDepartment;
    knitwear.departmentId = 4;
    SaleLine voucher = saleLine("GIFT VOUCHER", "25.00");
    voucher.kind = SaleLine::Kind::GiftVoucher;
    voucher.vatRate = Money();
    voucher.unitCost = Money::fromText("25.00");
    sale.lines = {shirt, jeans, knitwear, voucher};
    sale.subTotal = Money::fromText("12.50");
    sale.tenders = tenderGrid({{"CASH", "20"}});
    sale.change = Money::fromText("-7.50");

    ASSERT_TRUE(save(sale));
    EXPECT_EQ(sale.transactionNo, "030200000001");

    const QStringList columns = {"TRANSACTION_NO", "BRANCH_ID", "POS_ID",   "QUANTITY",   "TOTAL_PRICE",
                                 "EACH_SOLD_PRICE", "RETAIL_PRICE", "COST_PRICE", "VAT_RATE", "NOVAT_PRICE",
                                 "DISCOUNT",     "PLU",       "SKU",      "DESCRIPTION", "SERIAL_NO",
                                 "PRICE_SHIFT",  "RETURN",    "CASHIER",  "ITEM_NO",    "DEPT_ID",
                                 "SUPP_NAME",    "CAT_NAME",  "DEPT_NAME", "BRAND_NAME", "FULL_PLU_STRING",
                                 "SUPPLIER_STYLE", "COLOUR",  "SIZE"};
    const QStringList money = {"TOTAL_PRICE", "EACH_SOLD_PRICE", "RETAIL_PRICE", "COST_PRICE", "NOVAT_PRICE",
                               "DISCOUNT"};
    const QStringList expected = {
        "030200000001|3|2|2|35.5000|18.0000|20.0000|16.0000|20|29.5833|4.5000|0000012301|SKU1|BLUE SHIRT|SN1|SUMMER||7|0|12|VELLOW|MENSWEAR|SHIRTS|KARWICK||||",
        "030200000001|3|2|-2|-60.0000|-30.0000|-30.0000|-24.0000|17.5|-51.0638|0.0000|0000045601||JEANS|||FAULTY|7|1|3||||||||",
        "030200000001|3|2|1|12.0000|12.0000|12.0000|0.0000|20|10.0000|0.0000|||KNITWEAR||||7|2|4||||||||",
        "030200000001|3|2|1|25.0000|25.0000|25.0000|25.0000|0|25.0000|0.0000|||GIFT VOUCHER||||7|3|0||||||||",
    };
    EXPECT_EQ(rows("TRANSACTIONS", columns, money), expected);
    EXPECT_EQ(rows("TRANSACTIONSZREAD", columns, money), expected);
    // DISCOUNT is what the whole line takes off its list price (a return's prices are negative).
    EXPECT_EQ(count("TRANSACTIONS WHERE ABS(QUANTITY) * RETAIL_PRICE - DISCOUNT <> TOTAL_PRICE"), 0);

    // One instant for the whole sale.
    const QStringList stamps = rows("TRANSACTIONS", {"DATE", "TIME"}) + rows("TENDERS", {"DATE", "TIME"})
        + rows("TRANSACTIONSZREAD", {"DATE", "TIME"}) + rows("TENDERSZREAD", {"DATE", "TIME"});
    EXPECT_EQ(stamps.size(), 12);
    EXPECT_EQ(stamps.count(stamps.first()), stamps.size());
    EXPECT_TRUE(stamps.first().startsWith(QDate::currentDate().toString("yyyy-MM-dd"))
                || stamps.first().startsWith(QDate::currentDate().addDays(-1).toString("yyyy-MM-dd")));

    // The gift voucher sold waits to be issued.
    EXPECT_EQ(sale.giftVouchersToIssue, QStringList{"-25"});
    EXPECT_TRUE(sale.creditNotesToIssue.isEmpty());
}

TEST_P(SaleRecordsTest, ChangeRowFirstThenTendersInTheirOrderAddingUpToTheTotal)
{
    FinishedSale sale;
    sale.lines = {stockLine("SHIRT", "100.00")};
    sale.subTotal = Money::fromText("100.00");
    sale.tenders = tenderGrid({{"CASH", "20"}, {"CHEQUE", "30"}, {"CREDIT NOTE", "10"}, {"GIFT VOUCHER", "15"},
                               {"MASTERCARD", "0"}, {"VISA", "40"}});
    sale.change = Money::fromText("-15");
    ASSERT_TRUE(save(sale));

    const QStringList expected = {
        "CASH|-15.0000|030200000001||7|100.0000|3|2",
        "CASH|20.0000|030200000001||7|100.0000|3|2",
        "CHEQUE|30.0000|030200000001||7|100.0000|3|2",
        "CREDITCARD|40.0000|030200000001|VISA|7|100.0000|3|2",
        "CREDITNOTE|10.0000|030200000001||7|100.0000|3|2",
        "GIFTVOUCHER|15.0000|030200000001||7|100.0000|3|2",
    };
    EXPECT_EQ(tenderRows(), expected);
    EXPECT_EQ(tenderRows("TENDERSZREAD"), expected);

    DbQuery sum(session(), "SELECT SUM(AMOUNT) AS TOTAL FROM TENDERS");
    sum.exec();
    EXPECT_EQ(sum.money("TOTAL").toText(), "100.00");
    // Redeemed notes are queued too; the issue step ignores positive amounts.
    EXPECT_EQ(sale.creditNotesToIssue, QStringList{"10.00"});
    EXPECT_EQ(sale.giftVouchersToIssue, QStringList{"15.00"});
}

TEST_P(SaleRecordsTest, SignsOfSalesAndRefunds)
{
    struct Case
    {
        const char *name;
        const char *total;
        QMap<QString, QString> tenders;
        const char *change;
        const char *changeType;
        QStringList expected;  // TYPE AMOUNT
        QStringList creditNotes;
    };
    const Case cases[] = {
        {"exact cash: change row 0.00 first", "10.00", {{"CASH", "10"}}, "0", "CASH", {"CASH 0.00", "CASH 10.00"}, {}},
        {"over-tendered sale", "10.00", {{"CASH", "20"}}, "-10", "CASH", {"CASH -10.00", "CASH 20.00"}, {}},
        {"refund paid out", "-10.00", {{"CASH", "-10"}}, "0", "CASH", {"CASH 0.00", "CASH -10.00"}, {}},
        {"refund over-paid", "-10.00", {{"CASH", "-15"}}, "5", "CASH", {"CASH 5.00", "CASH -15.00"}, {}},
        {"refund by card", "-10.00", {{"VISA", "-10"}}, "0", "CASH", {"CASH 0.00", "CREDITCARD -10.00"}, {}},
        {"refund as a credit note", "-12.00", {{"CREDIT NOTE", "-12"}}, "0", "CREDITNOTE",
         {"CREDITNOTE 0.00", "CREDITNOTE -12.00"}, {"0.00", "-12.00"}},
        {"change as a credit note", "10.00", {{"CREDIT NOTE", "25"}}, "-15", "CREDITNOTE",
         {"CREDITNOTE -15.00", "CREDITNOTE 25.00"}, {"-15.00", "25.00"}},
    };
    int lines = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FinishedSale sale;
        sale.lines = {stockLine("SHIRT", c.total)};
        sale.subTotal = Money::fromText(c.total);
        sale.tenders = tenderGrid(c.tenders);
        sale.change = Money::fromText(c.change);
        sale.changeType = c.changeType;
        ASSERT_TRUE(save(sale));
        ++lines;

        DbQuery query(session(), "SELECT TYPE, AMOUNT FROM TENDERS WHERE \"transaction\" = :NO ORDER BY ID");
        query.bindValue(":NO", sale.transactionNo);
        query.exec();
        QStringList written;
        Money sum;
        for (; !query.eof(); query.next()) {
            written << query.text("TYPE") + " " + query.money("AMOUNT").toText();
            sum += query.money("AMOUNT");
        }
        EXPECT_EQ(written, c.expected);
        EXPECT_EQ(sum.toText(), c.total);
        EXPECT_EQ(sale.creditNotesToIssue, c.creditNotes);
    }
    EXPECT_EQ(count("TRANSACTIONS"), lines);
}

TEST_P(SaleRecordsTest, NumbersRiseByThePreviousSalesLineCount)
{
    QStringList numbers;
    for (int lines : {3, 1, 2, 1}) {
        FinishedSale sale = cashSaleOf(lines);
        ASSERT_TRUE(save(sale));
        numbers << sale.transactionNo;
    }
    EXPECT_EQ(numbers, QStringList({"030200000001", "030200000004", "030200000005", "030200000007"}));

    DbQuery items(session(), "SELECT ITEM_NO FROM TRANSACTIONS WHERE TRANSACTION_NO = :NO ORDER BY ID");
    items.bindValue(":NO", "030200000005");
    items.exec();
    QStringList itemNumbers;
    for (; !items.eof(); items.next())
        itemNumbers << items.text("ITEM_NO");
    EXPECT_EQ(itemNumbers, QStringList({"0", "1"}));
}

// The number follows the count of lines without counting them on each sale: it holds after a
// failed save, after lines another program added, and in a new session (a restart).
TEST_P(SaleRecordsTest, NumbersFollowTheLineCountAfterAFailedSaveOtherWritersAndARestart)
{
    QStringList numbers;
    const auto saveOf = [&](int lineCount) {
        FinishedSale sale = cashSaleOf(lineCount);
        ASSERT_TRUE(save(sale));
        numbers << sale.transactionNo;
    };
    saveOf(2);
    FinishedSale failing = cashSaleOf(3);
    failing.lines[2].vatRate = Money::fromText("-100");
    EXPECT_FALSE(save(failing));
    saveOf(1);
    run("INSERT INTO TRANSACTIONS (TRANSACTION_NO, ITEM_NO) VALUES ('OTHER', 0)");
    saveOf(2);
    db->SessionLocal.connect(settings());  // the till restarted
    saveOf(1);
    EXPECT_EQ(numbers, QStringList({"030200000001", "030200000003", "030200000005", "030200000007"}));
    EXPECT_EQ(count("TRANSACTIONS"), 7);
}

TEST_P(SaleRecordsTest, LargeBranchAndTillAreWrittenInFull)
{
    hws->Settings->TillBranchID = 123;
    hws->Settings->TillPOSID = 4;
    for (int i = 0; i < 9; ++i)
        run("INSERT INTO TRANSACTIONS (TRANSACTION_NO, ITEM_NO) VALUES (:NO, :ITEM)", {{":NO", "OLD"}, {":ITEM", i}});

    FinishedSale sale;
    sale.lines = {stockLine("SHIRT", "5.00")};
    sale.subTotal = Money::fromText("5.00");
    sale.tenders = tenderGrid({{"CASH", "5"}});
    ASSERT_TRUE(save(sale));
    EXPECT_EQ(sale.transactionNo, "1230400000010");
    EXPECT_EQ(rows("TRANSACTIONSZREAD", {"TRANSACTION_NO"}), QStringList{"1230400000010"});
    EXPECT_EQ(rows("TENDERSZREAD", {"transaction"}), QStringList({"1230400000010", "1230400000010"}));
}

TEST_P(SaleRecordsTest, ALineThatCannotBeWrittenLeavesNothingAndTheSaleCanBeSavedAgain)
{
    FinishedSale sale;
    sale.lines = {stockLine("SHIRT", "5.00"), stockLine("HAT", "5.00"), stockLine("SCARF", "5.00")};
    sale.lines[2].vatRate = Money::fromText("-100");
    sale.subTotal = Money::fromText("15.00");
    sale.tenders = tenderGrid({{"CASH", "15"}});

    QString error;
    FinishedSale attempt = sale;
    EXPECT_FALSE(save(attempt, &error));
    EXPECT_EQ(error, "The VAT rate \"-100\" of line 3 (SCARF) is not a valid rate.");
    EXPECT_EQ(countAll(), 0);
    EXPECT_TRUE(attempt.transactionNo.isEmpty());
    EXPECT_FALSE(logText().contains("[x]after post: TRANSACTIONS"));
    EXPECT_TRUE(logText().contains("is not a valid rate."));

    sale.lines[2].vatRate = Money::fromText("20");
    ASSERT_TRUE(save(sale));
    EXPECT_EQ(sale.transactionNo, "030200000001");
    EXPECT_EQ(count("TRANSACTIONS"), 3);
    EXPECT_EQ(count("TRANSACTIONSZREAD"), 3);
    EXPECT_EQ(count("TENDERS"), 2);
    EXPECT_EQ(count("TENDERSZREAD"), 2);
}

TEST_P(SaleRecordsTest, ADatabaseFailureAmongTheTendersLeavesNothing)
{
    FinishedSale sale;
    sale.lines = {stockLine("SHIRT", "5.00"), stockLine("HAT", "5.00")};
    sale.subTotal = Money::fromText("10.00");
    sale.tenders = tenderGrid({{"CASH", "10"}});

    // The last table of the sale cannot be written: every line and TENDERS row went in first.
    execute("ALTER TABLE TENDERSZREAD RENAME TO TENDERSZREAD_AWAY");
    QString error;
    FinishedSale attempt = sale;
    EXPECT_FALSE(save(attempt, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(count("TRANSACTIONS") + count("TRANSACTIONSZREAD") + count("TENDERS"), 0);
    EXPECT_FALSE(logText().contains("[x]after post:"));

    execute("ALTER TABLE TENDERSZREAD_AWAY RENAME TO TENDERSZREAD");
    ASSERT_TRUE(save(sale));
    EXPECT_EQ(sale.transactionNo, "030200000001");
    EXPECT_EQ(countAll(), 2 + 2 + 2 + 2);
}

TEST_P(SaleRecordsTest, EveryRowPostedIsInTheTillLogOnce)
{
    FinishedSale sale;
    sale.lines = {stockLine("SHIRT", "5.00"), stockLine("HAT", "5.00")};
    sale.subTotal = Money::fromText("10.00");
    sale.tenders = tenderGrid({{"CASH", "20"}});
    sale.change = Money::fromText("-10");
    ASSERT_TRUE(save(sale));

    const QString log = logText();
    EXPECT_EQ(log.count("[x]after post: TRANSACTIONS[=]"), 2);
    EXPECT_EQ(log.count("[x]after post: TRANSACTIONSZREAD[=]"), 2);
    EXPECT_EQ(log.count("[x]after post: TENDERS[=]"), 2);
    EXPECT_EQ(log.count("[x]after post: TENDERSZREAD[=]"), 2);
    EXPECT_EQ(log.count("[=]------end------[=]"), 8);
    EXPECT_TRUE(log.contains("DESCRIPTION=HAT"));
    // Rows posted later through the data module's tables are still logged as they go.
    db->SaveNoSale(0, "Z-Read");
    EXPECT_EQ(logText().count("[x]after post: OPENTILL[=]"), 1);
}

INSTANTIATE_DATABASE_TEST(SaleRecordsTest);

} // namespace
