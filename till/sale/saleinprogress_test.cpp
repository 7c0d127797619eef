#include "till/sale/saleinprogress.h"

#include "core/nameid.h"
#include "platform/db/dbquery.h"
#include "platform/db/testing/databasetest.h"
#include "till/sale/localqueries.h"
#include "till/sale/moneytext.h"
#include "till/sale/salegrid.h"
#include "testsupport/qstringprinter.h"

#include <QStringList>

#include <functional>

namespace {

const QDate Today(2025, 6, 15);

// A small PRODUCTS table for the lookup order and the promotion rules. Prices are retail;
// every product has cost 4.00, VAT 20 % (VAT row 1) and department 3 unless said otherwise.
struct Product
{
    const char *plu;
    const char *barcode;
    const char *retail;
    const char *comments = "";
    bool promotion = false;
    const char *percent = "0";
    const char *reference = "";
    const char *start = nullptr;  // yyyy-MM-dd hh:mm:ss
    const char *end = nullptr;
};

const Product Products[] = {
    {"0000000100", "5000000000001", "10.00"},
    {"0000000200", "0000000100", "20.00"},  // its barcode is another product's PLU
    {"1234567890", "", "5.00"},
    {"123456789", "", "7.00"},              // a nine-character PLU
    {"0000000300", "123", "3.00"},          // a short external barcode
    {"0000000400", "", "50.00", "", true, "10", "SPRING", "2025-06-14 09:00:00", "2025-06-15 00:00:00"},
    {"0000000500", "", "30.00", "", true, "20", "OLD", "2025-06-01 00:00:00", "2025-06-14 23:59:59"},
    {"0000000600", "", "40.00", "", true, "20", "SOON", "2025-06-16 00:00:00", "2025-06-30 00:00:00"},
    {"0000000700", "", "9.99", "FRAGILE", true, "12.5", "TODAY", "2025-06-15 18:00:00", "2025-06-15 08:00:00"},
    {"0000000800", "", "8.00", "", true, "50", "ODD", nullptr, "2025-06-30 00:00:00"},
};

class SaleInProgressTest : public SchemaDatabaseTest
{
protected:
    void SetUp() override
    {
        SchemaDatabaseTest::SetUp();
        DbQuery insert(session(),
                       "INSERT INTO PRODUCTS (PLU, EXTERNAL_BARCODE, DESCRIPTION, SKU, SERIAL_NO, RETAIL_PRICE,"
                       " CURRENT_COST_PRICE, VAT_ID, VAT_RATE, DEPARTMENT_ID, SUPPLIER_NAME, CATEGORY_NAME,"
                       " DEPARTMENT_NAME, BRANDLABEL_NAME, POS_COMMENTS, PROMOTION_FLAG, PROMOTION_DISCOUNT,"
                       " PROMOTION_REF, PROMOTION_START, PROMOTION_END) VALUES (:PLU, :BARCODE, :DESCRIPTION, :SKU,"
                       " :SERIAL, :RETAIL, :COST, 1, 20, 3, 'SUPPLIER', 'CATEGORY', 'DEPARTMENT', 'BRAND', :COMMENTS,"
                       " :FLAG, :PERCENT, :REFERENCE, :START, :END)");
        for (const Product &p : Products) {
            const QString plu = QString::fromUtf8(p.plu);
            insert.bindValue(":PLU", plu);
            insert.bindValue(":BARCODE", QString::fromUtf8(p.barcode));
            insert.bindValue(":DESCRIPTION", "ITEM " + plu);
            insert.bindValue(":SKU", "SKU-" + plu);
            insert.bindValue(":SERIAL", "SN-" + plu);
            insert.bindValue(":RETAIL", Money::fromText(QString::fromUtf8(p.retail)));
            insert.bindValue(":COST", Money::fromText("4.00"));
            insert.bindValue(":COMMENTS", QString::fromUtf8(p.comments));
            insert.bindValue(":FLAG", p.promotion);
            insert.bindValue(":PERCENT", Money::fromText(QString::fromUtf8(p.percent)));
            insert.bindValue(":REFERENCE", QString::fromUtf8(p.reference));
            insert.bindValue(":START", p.start ? QVariant(QString::fromUtf8(p.start)) : QVariant());
            insert.bindValue(":END", p.end ? QVariant(QString::fromUtf8(p.end)) : QVariant());
            insert.exec();
        }
        queries = std::make_unique<LocalQueries>(session());
        sale = std::make_unique<SaleInProgress>(*queries);
        SaleInProgress::Hooks hooks;
        hooks.showMessage = [this](const QString &text) { messages.append(text); };
        sale->setHooks(hooks);
        sale->NewSale();
    }

    QString lastPlu() const { return sale->Lines().last().plu; }

    bool promotionFlag(const QString &plu)
    {
        DbQuery query(session(), "SELECT PROMOTION_FLAG, PROMOTION_DISCOUNT FROM PRODUCTS WHERE PLU = :PLU");
        query.bindValue(":PLU", plu);
        query.exec();
        promotionPercent = query.money("PROMOTION_DISCOUNT");
        return query.boolean("PROMOTION_FLAG");
    }

    std::unique_ptr<LocalQueries> queries;
    std::unique_ptr<SaleInProgress> sale;
    QStringList messages;
    Money promotionPercent;
};

TEST_P(SaleInProgressTest, EntriesAreLookedUpInTheTillsOrder)
{
    using Result = SaleInProgress::LookupResult;
    struct Case
    {
        const char *entry;
        Result result;
        const char *found;  // the PLU added, or the search's starting criterion
    } cases[] = {
        {"5000000000001", Result::Added, "0000000100"},   // external barcode first
        {"0000000100", Result::Added, "0000000200"},      // a barcode match wins over a PLU match
        {"0000000200", Result::Added, "0000000200"},      // the whole entry as PLU
        {"9912345678905", Result::Added, "1234567890"},   // the PLU inside an EAN-13
        {"XX1234567890X", Result::Added, "1234567890"},   // the outer characters are ignored
        {"123456789", Result::Added, "123456789"},        // nine characters: the whole entry as PLU
        {"999999999", Result::NotFound, ""},
        {"9999999999999", Result::NotFound, ""},
        {"123", Result::Added, "0000000300"},             // a short entry that is a barcode
        {"456", Result::SearchAsked, "00000456"},
        {"12345678", Result::SearchAsked, "12345678"},
        {"ABC", Result::SearchAsked, "ABC"},
        {"0000100", Result::SearchAsked, "00000100"},
    };
    for (const Case &c : cases) {
        sale->NewSale();
        const SaleInProgress::Lookup lookup = sale->FindProduct(QString::fromUtf8(c.entry), Today);
        EXPECT_EQ(lookup.result, c.result) << c.entry;
        if (c.result == Result::Added) {
            EXPECT_EQ(lastPlu(), c.found) << c.entry;
        } else {
            EXPECT_TRUE(sale->IsSaleEmpty()) << c.entry;
            EXPECT_EQ(lookup.searchCriterion, c.found) << c.entry;
        }
    }
}

TEST_P(SaleInProgressTest, PromotionsFollowTheirDays)
{
    struct Case
    {
        const char *plu;
        const char *each;
        const char *discount;
        const char *reference;
        bool flagAfter;
        const char *percentAfter;
    } cases[] = {
        {"0000000400", "45.00", "5.000", "SPRING", true, "10"},  // yesterday to today (midnight)
        {"0000000700", "8.74", "1.250", "TODAY", true, "12.5"},  // today only: 9.99 less 1.24875, shown 8.74
        {"0000000500", "30.00", "0.000", "", false, "0"},        // ended yesterday: cleared
        {"0000000600", "40.00", "0.000", "", false, "0"},        // starts tomorrow: cleared
        {"0000000800", "8.00", "0.000", "", true, "50"},         // no start day: full price, kept
        {"1234567890", "5.00", "0.000", "", false, "0"},         // no promotion
    };
    for (const Case &c : cases) {
        sale->NewSale();
        ASSERT_EQ(sale->FindProduct(QString::fromUtf8(c.plu), Today).result, SaleInProgress::LookupResult::Added);
        const SaleLine &line = sale->Lines().at(0);
        EXPECT_EQ(SaleGrid::cell(line, SaleGrid::PriceEach), c.each) << c.plu;
        EXPECT_EQ(SaleGrid::cell(line, SaleGrid::LineTotal), c.each) << c.plu;
        EXPECT_EQ(SaleGrid::cell(line, SaleGrid::Discount), c.discount) << c.plu;
        EXPECT_EQ(SaleGrid::cell(line, SaleGrid::PriceShift), c.reference) << c.plu;
        EXPECT_EQ(line.priceEach, Money::fromText(QString::fromUtf8(c.each))) << c.plu;
        EXPECT_EQ(line.lineDiscount(), Money::fromText(QString::fromUtf8(c.discount))) << c.plu;
        EXPECT_EQ(promotionFlag(QString::fromUtf8(c.plu)), c.flagAfter) << c.plu;
        EXPECT_EQ(promotionPercent, Money::fromText(QString::fromUtf8(c.percentAfter))) << c.plu;
    }
}

TEST_P(SaleInProgressTest, CommentsComeBeforeThePromotionNote)
{
    sale->FindProduct("0000000700", Today);
    EXPECT_EQ(messages, QStringList({"FRAGILE",
                                     "  Product belongs to a Promotion: TODAY  Original Price: 9.99"
                                     "  Promotion Discount: 12.50%  New Price: 8.74"}));
    messages.clear();
    sale->FindProduct("0000000500", Today);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_P(SaleInProgressTest, ALineFillsAllTwentyOneColumns)
{
    sale->FindProduct("5000000000001", Today);
    sale->FindProduct("0000000400", Today);
    EXPECT_EQ(SaleGrid::cells(sale->Lines().at(0)),
              QStringList({" ", "ITEM 0000000100", "1", "10.00", "0000000100", "1", "20", "10.00", "0.000", "10.00",
                           "4.00", "4.00", "", "", "3", "SKU-0000000100", "SN-0000000100", "SUPPLIER", "CATEGORY",
                           "DEPARTMENT", "BRAND"}));
    EXPECT_EQ(SaleGrid::cells(sale->Lines().at(1)),
              QStringList({" ", "ITEM 0000000400", "1", "45.00", "0000000400", "1", "20", "45.00", "5.000", "50.00",
                           "4.00", "4.00", "SPRING", "", "3", "SKU-0000000400", "SN-0000000400", "SUPPLIER",
                           "CATEGORY", "DEPARTMENT", "BRAND"}));
}

TEST_P(SaleInProgressTest, TotalsOfSomeSales)
{
    DbQuery euro(session(), "INSERT INTO PARAMETERS (TYPE, NAME, RATE) VALUES ('CURRENCY', 'EURO', 1.16)");
    euro.exec();
    sale->LoadEuroRate();
    EXPECT_DOUBLE_EQ(sale->EuroRate, 1.16);

    // Two products, one of them promoted, the same product scanned twice.
    for (const char *entry : {"5000000000001", "0000000400", "5000000000001"})
        sale->FindProduct(QString::fromUtf8(entry), Today);
    EXPECT_EQ(sale->LineCount(), 3);
    EXPECT_EQ(sale->SubTotalText(), "65.00");
    EXPECT_EQ(sale->ItemsText(), "3");
    EXPECT_EQ(sale->DiscountText(), "5.00");
    EXPECT_EQ(sale->EuroText(), "75.40");
    EXPECT_EQ(sale->Outstanding, Money::fromText("65"));

    // A quantity of 3 on the last line, as the Quantity key leaves it.
    sale->Line(2).quantity = 3;
    sale->CalcTotals();
    EXPECT_EQ(SaleGrid::cell(sale->Lines().at(2), SaleGrid::LineTotal), "30.00");
    EXPECT_EQ(SaleGrid::cell(sale->Lines().at(2), SaleGrid::LineCost), "12.00");
    EXPECT_EQ(sale->SubTotalText(), "85.00");
    EXPECT_EQ(sale->ItemsText(), "5");
    EXPECT_EQ(sale->Outstanding, Money::fromText("85"));
}

TEST_P(SaleInProgressTest, ASaleWithAReturnedItem)
{
    sale->FindProduct("5000000000001", Today);
    sale->FindProduct("0000000200", Today);
    // The second line, a 4.00 item, returned as the Return Item key leaves it: negated.
    SaleLine &returned = sale->Line(1);
    returned.priceEach = Money::fromText("-4");
    returned.retail = Money::fromText("-4");
    returned.unitCost = Money::fromText("-4");
    returned.returnReason = "DAMAGED";
    sale->CalcTotals();
    EXPECT_EQ(sale->SubTotalText(), "6.00");
    EXPECT_EQ(sale->ItemsText(), "2");
    EXPECT_EQ(SaleGrid::cell(sale->Lines().at(1), SaleGrid::LineTotal), "-4.00");
    EXPECT_EQ(SaleGrid::cell(sale->Lines().at(1), SaleGrid::LineCost), "-4.00");
    EXPECT_EQ(sale->DiscountText(), "0.00");
}

TEST_P(SaleInProgressTest, VoidingTheOnlyLineLeavesAnEmptySale)
{
    sale->FindProduct("5000000000001", Today);
    sale->FindProduct("0000000200", Today);
    sale->VoidLastLine();
    EXPECT_EQ(sale->LineCount(), 1);
    EXPECT_EQ(sale->SubTotalText(), "10.00");
    sale->VoidLastLine();
    EXPECT_TRUE(sale->IsSaleEmpty());
    EXPECT_EQ(SaleGrid::rows(sale->Lines()).size(), 1);
    EXPECT_EQ(sale->SubTotalText(), "0.00");
    EXPECT_EQ(sale->ItemsText(), "0");
    EXPECT_EQ(sale->DiscountText(), "0.00");
    // The next line takes row 0.
    sale->FindProduct("0000000200", Today);
    EXPECT_EQ(SaleGrid::rows(sale->Lines()).size(), 1);
    EXPECT_EQ(sale->LineCount(), 1);
}

TEST_P(SaleInProgressTest, NoEuroRowMeansNoEuroTotal)
{
    sale->LoadEuroRate();
    sale->FindProduct("5000000000001", Today);
    EXPECT_EQ(sale->EuroRate, 0);
    EXPECT_EQ(sale->EuroText(), "0.00");
}

TEST_P(SaleInProgressTest, AFailedLookupFindsNothing)
{
    execute("DROP TABLE PRODUCTS");
    EXPECT_EQ(sale->FindProduct("5000000000001", Today).result, SaleInProgress::LookupResult::NotFound);
    EXPECT_FALSE(queries->lastError().isEmpty());
    EXPECT_TRUE(sale->IsSaleEmpty());
}

TEST_P(SaleInProgressTest, QuantityOfTheLastLine)
{
    struct Case
    {
        const char *entry;
        const char *refusal;  // "" : taken
        int quantity;         // of the last line afterwards
        const char *total;
    } cases[] = {
        {"3", "", 3, "40.00"},  // 10.00 + 3 x 10.00
        {"0", "", 1, "20.00"},  // 0 counts as 1
        {"12", "", 12, "130.00"},
        {"", "Please enter a quantity first!", 1, "20.00"},
        // A refusal names what was typed.
        {"2.5", "Please enter a valid quantity value!\n\n\"2.5\" is not a quantity: a quantity is a whole number, such as 2.", 1, "20.00"},
        {"-2", "Please enter a valid quantity value!\n\n\"-2\" is not a quantity: a quantity is a whole number, such as 2.", 1, "20.00"},
        {"abc", "Please enter a valid quantity value!\n\n\"abc\" is not a quantity: a quantity is a whole number, such as 2.", 1, "20.00"},
        {"99999999999", "The quantity 99999999999 is too large: one line can take at most 99999.", 1, "20.00"},
    };
    for (const Case &c : cases) {
        sale->NewSale();
        sale->FindProduct("5000000000001", Today);
        sale->FindProduct("5000000000001", Today);
        EXPECT_EQ(sale->SetLastQuantity(QString::fromUtf8(c.entry)), c.refusal) << c.entry;
        EXPECT_EQ(sale->Lines().last().quantity, c.quantity) << c.entry;
        EXPECT_EQ(sale->Lines().first().quantity, 1) << c.entry;
        EXPECT_EQ(sale->SubTotalText(), c.total) << c.entry;
        EXPECT_EQ(sale->Outstanding, sale->Total) << c.entry;
    }
    sale->NewSale();
    EXPECT_EQ(sale->SetLastQuantity("3"), "Please enter an item first!");
}

TEST_P(SaleInProgressTest, ReturningTheLastLine)
{
    // A promoted line: 50.00 less 5.00, cost 4.00.
    sale->FindProduct("5000000000001", Today);
    sale->FindProduct("0000000400", Today);
    ASSERT_EQ(sale->ReturnRefusal(), "");
    sale->ReturnLastLine("FAULTY");
    const SaleLine &line = sale->Lines().last();
    EXPECT_EQ(SaleGrid::cells(line).mid(SaleGrid::Quantity, 12),
              QStringList({"1", "-45.00", "0000000400", "1", "20", "-45.00", "-5.000", "-50.00", "-4.00", "-4.00",
                           "SPRING", "FAULTY"}));
    EXPECT_EQ(line.storedQuantity(), -1);
    EXPECT_EQ(sale->SubTotalText(), "-35.00");
    EXPECT_EQ(sale->DiscountText(), "-5.00");
    EXPECT_TRUE(sale->Lines().first().returnReason.isEmpty());

    // A second return negates nothing again and keeps the second reason.
    sale->ReturnLastLine("WRONG SIZE");
    EXPECT_EQ(sale->Lines().last().priceEach, Money::fromText("-45"));
    EXPECT_EQ(sale->Lines().last().returnReason, "WRONG SIZE");
    EXPECT_EQ(sale->SubTotalText(), "-35.00");

    // Quantity on a returned line keeps it returned: more comes back.
    EXPECT_EQ(sale->SetLastQuantity("2"), "");
    EXPECT_EQ(sale->SubTotalText(), "-80.00");
}

TEST_P(SaleInProgressTest, AReturnedLineAlwaysTakesItsPriceOff)
{
    // Steps on one line of 10.00: "P<amount>" shifts its price, "R" returns it.
    struct Case
    {
        QStringList steps;
        const char *each;
        const char *retail;
        const char *discount;
    } cases[] = {
        {{"P0", "R", "P8"}, "-8.00", "-10.00", "-2.000"},  // returned while at 0.00
        {{"P0", "R", "R", "P8"}, "-8.00", "-10.00", "-2.000"},
        {{"R", "P0", "P8"}, "-8.00", "-10.00", "-2.000"},
        {{"P0", "R"}, "0.00", "-10.00", "-10.000"},
        {{"P0", "R", "P0", "R"}, "0.00", "-10.00", "-10.000"},
    };
    for (const Case &c : cases) {
        const std::string name = c.steps.join(u' ').toStdString();
        sale->NewSale();
        sale->FindProduct("5000000000001", Today);
        for (const QString &step : c.steps) {
            if (step == "R")
                EXPECT_TRUE(sale->ReturnLastLine("FAULTY")) << name;
            else
                sale->PriceShiftLastLine(step.mid(1), "DAMAGED");
        }
        const SaleLine &line = sale->Lines().last();
        EXPECT_EQ(SaleGrid::cell(line, SaleGrid::PriceEach), c.each) << name;
        EXPECT_EQ(SaleGrid::cell(line, SaleGrid::Retail), c.retail) << name;
        EXPECT_EQ(SaleGrid::cell(line, SaleGrid::Discount), c.discount) << name;
        EXPECT_EQ(line.storedQuantity(), -1) << name;
        EXPECT_FALSE(line.lineTotal() > Money()) << name;
        EXPECT_EQ(sale->Total, line.lineTotal()) << name;
    }
}

TEST_P(SaleInProgressTest, AReturnNeedsAReasonWithAName)
{
    sale->FindProduct("5000000000001", Today);
    for (const QString reason : {"", "  "}) {
        EXPECT_FALSE(sale->ReturnLastLine(reason));
        EXPECT_FALSE(sale->Lines().last().isReturn());
        EXPECT_EQ(sale->SubTotalText(), "10.00");
    }
}

TEST_P(SaleInProgressTest, WhatCannotBeReturned)
{
    EXPECT_EQ(sale->ReturnRefusal(), "Please enter an item first!");
    sale->FindProduct("5000000000001", Today);
    sale->Line(0).kind = SaleLine::Kind::GiftVoucher;
    EXPECT_EQ(sale->ReturnRefusal(), "You cannot return a gift voucher.");
}

TEST_P(SaleInProgressTest, ReasonsAreListedByName)
{
    execute("INSERT INTO PARAMETERS (TYPE, NAME) VALUES ('RETURN', 'WRONG SIZE')");
    execute("INSERT INTO PARAMETERS (TYPE, NAME) VALUES ('RETURN', 'FAULTY')");
    execute("INSERT INTO PARAMETERS (TYPE, NAME) VALUES ('PRICESHIFT', 'DAMAGED')");
    // A reason without a name would give a line that is no return where it is stored.
    execute("INSERT INTO PARAMETERS (TYPE, NAME) VALUES ('RETURN', '')");
    execute("INSERT INTO PARAMETERS (TYPE, NAME) VALUES ('RETURN', NULL)");
    execute("INSERT INTO PARAMETERS (TYPE, NAME) VALUES ('RETURN', '   ')");
    execute("INSERT INTO PARAMETERS (TYPE, NAME) VALUES ('PRICESHIFT', '')");
    const QStringList reasons = sale->ReasonItems("RETURN");
    ASSERT_EQ(reasons.size(), 2);
    EXPECT_EQ(sale->ReasonItems("PRICESHIFT").size(), 1);
    EXPECT_TRUE(reasons[0].startsWith("FAULTY="));
    EXPECT_TRUE(reasons[1].startsWith("WRONG SIZE="));
    EXPECT_TRUE(sale->ReasonItems("CREDITCARD").isEmpty());
}

TEST_P(SaleInProgressTest, AnEqualsSignInAReasonNameKeepsItsIdApart)
{
    execute("INSERT INTO PARAMETERS (TYPE, NAME) VALUES ('RETURN', 'SIZE=WRONG')");
    DbQuery stored(session(), "SELECT ID FROM PARAMETERS WHERE TYPE = 'RETURN'");
    stored.exec();
    const QStringList reasons = sale->ReasonItems("RETURN");
    ASSERT_EQ(reasons.size(), 1);
    const NameIdItem item = NameIdItem::parse(reasons[0]);
    EXPECT_EQ(item.name, "SIZE=WRONG");
    EXPECT_EQ(item.value, stored.text("ID"));
}

TEST_P(SaleInProgressTest, PriceShiftOfTheLastLine)
{
    struct Case
    {
        const char *name;
        const char *plu;       // the line's product
        bool returned;         // the line is returned first
        const char *entry;
        const char *each;      // column 7 afterwards
        const char *discount;  // column 8
        const char *retail;    // column 9
        const char *total;     // the sale total
    } cases[] = {
        {"a product line", "5000000000001", false, "8", "8.00", "2.000", "10.00", "8.00"},
        {"a returned line stays returned", "5000000000001", true, "8", "-8.00", "-2.000", "-10.00", "-8.00"},
        {"the reason replaces the promotion", "0000000400", false, "40", "40.00", "10.000", "50.00", "40.00"},
        {"a shift to nothing", "5000000000001", false, "0", "0.00", "10.000", "10.00", "0.00"},
        {"pennies", "5000000000001", false, "8.1", "8.10", "1.900", "10.00", "8.10"},
    };
    for (const Case &c : cases) {
        sale->NewSale();
        sale->FindProduct(QString::fromUtf8(c.plu), Today);
        if (c.returned)
            sale->ReturnLastLine("FAULTY");
        ASSERT_EQ(sale->PriceShiftRefusal(QString::fromUtf8(c.entry)), "") << c.name;
        sale->PriceShiftLastLine(QString::fromUtf8(c.entry), "DAMAGED");
        const SaleLine &line = sale->Lines().last();
        EXPECT_EQ(SaleGrid::cell(line, SaleGrid::PriceEach), c.each) << c.name;
        EXPECT_EQ(SaleGrid::cell(line, SaleGrid::Discount), c.discount) << c.name;
        EXPECT_EQ(SaleGrid::cell(line, SaleGrid::Retail), c.retail) << c.name;
        EXPECT_EQ(SaleGrid::cell(line, SaleGrid::PriceShift), "DAMAGED") << c.name;
        EXPECT_EQ(SaleGrid::cell(line, SaleGrid::ReturnReason), c.returned ? "FAULTY" : "") << c.name;
        EXPECT_EQ(sale->SubTotalText(), c.total) << c.name;
    }

    sale->NewSale();
    EXPECT_EQ(sale->PriceShiftRefusal("8"), "Please enter an item first!");
    sale->FindProduct("5000000000001", Today);
    EXPECT_EQ(sale->PriceShiftRefusal(""), "Please enter a price first!");
}

TEST_P(SaleInProgressTest, AnAmountKeyedIsTakenAsTypedOrRefused)
{
    // The same entries for the price shift, the open department and the gift voucher: what is
    // no amount as typed, or beyond the line's limit, is refused and the sale stays as it was.
    execute("INSERT INTO PARAMETERS (ID, TYPE, NAME) VALUES (61, 'DEPARTMENT', 'TOPS')");
    const auto limit = [](const char *entry) {
        return QStringLiteral("The amount %1 is too large: one line can take at most 999999.99.").arg(QString::fromUtf8(entry));
    };
    const auto malformed = [](const char *entry) {
        return QStringLiteral("\"%1\" is not an amount. Please enter digits, with at most two decimals after a point, "
                              "such as 12.50.")
            .arg(QString::fromUtf8(entry));
    };
    struct Case
    {
        const char *entry;
        QString refusal;  // empty: taken
        const char *price;
    } cases[] = {
        {"abc", malformed("abc"), ""},
        {"1,50", malformed("1,50"), ""},
        {"-5", "\"-5\" is not an amount: an amount cannot be negative.", ""},
        {"1.2345", "\"1.2345\" is not an amount: an amount has at most two decimals.", ""},
        {"1 000", malformed("1 000"), ""},
        {"1234567890123456", limit("1234567890123456"), ""},  // 16 digits: beyond what money holds
        {"1000000", limit("1000000"), ""},
        {"999999.99", "", "999999.99"},
        {"1.5", "", "1.50"},
        {" 12 ", "", "12.00"},
    };
    for (const Case &c : cases) {
        const QString entry = QString::fromUtf8(c.entry);
        const QString price = QString::fromUtf8(c.price);
        SCOPED_TRACE(c.entry);

        sale->NewSale();
        sale->FindProduct("5000000000001", Today);
        EXPECT_EQ(sale->PriceShiftRefusal(entry), c.refusal);
        EXPECT_EQ(sale->PriceShiftLastLine(entry, "DAMAGED"), c.refusal);
        EXPECT_EQ(SaleGrid::cell(sale->Lines().last(), SaleGrid::PriceEach), c.refusal.isEmpty() ? price : "10.00");

        sale->NewSale();
        EXPECT_EQ(sale->OpenDepartmentRefusal(entry), c.refusal);
        EXPECT_EQ(sale->AddOpenDeptLine(61, "TOPS", entry), c.refusal);
        EXPECT_EQ(sale->SubTotalText(), c.refusal.isEmpty() ? price : "0.00");

        sale->NewSale();
        EXPECT_EQ(sale->AddGiftVoucherLine(entry), c.refusal);
        EXPECT_EQ(sale->SubTotalText(), c.refusal.isEmpty() ? price : "0.00");
    }
}

TEST_P(SaleInProgressTest, PriceShiftOfALineWithoutAPluKeepsTheDiscountTotal)
{
    execute("INSERT INTO PARAMETERS (TYPE, NAME) VALUES ('DEPARTMENT', 'SHOES')");
    sale->FindProduct("0000000400", Today);  // 45.00, 5.00 off
    sale->AddOpenDeptLine(99, "SHOES", "5");
    sale->PriceShiftLastLine("4", "PRICE MATCH");
    const SaleLine &line = sale->Lines().last();
    EXPECT_EQ(SaleGrid::cell(line, SaleGrid::PriceEach), "4.00");
    EXPECT_EQ(SaleGrid::cell(line, SaleGrid::Retail), "4.00");
    EXPECT_EQ(SaleGrid::cell(line, SaleGrid::Discount), "0.000");  // its list price moved with it
    EXPECT_EQ(sale->SubTotalText(), "49.00");
    EXPECT_EQ(sale->DiscountText(), "5.00");  // unchanged
}

TEST_P(SaleInProgressTest, OpenDepartmentLines)
{
    execute("INSERT INTO PARAMETERS (ID, TYPE, NAME, RATE) VALUES (50, 'VAT', 'STANDARD', 17.5)");
    execute("INSERT INTO PARAMETERS (ID, TYPE, NAME, PARENT_NAME, EXTRA) VALUES (61, 'DEPARTMENT', 'TOPS', 'WOMEN', '50')");
    execute("INSERT INTO PARAMETERS (ID, TYPE, NAME, PARENT_NAME, EXTRA) VALUES (62, 'DEPARTMENT', 'TOPS', 'MEN', '50')");
    execute("INSERT INTO PARAMETERS (ID, TYPE, NAME, PARENT_NAME, EXTRA) VALUES (63, 'DEPARTMENT', 'BAGS', 'ACCESSORIES', '')");
    execute("INSERT INTO PARAMETERS (ID, TYPE, NAME, PARENT_NAME, EXTRA) VALUES (64, 'DEPARTMENT', 'HATS', 'ACCESSORIES', '999')");
    EXPECT_EQ(sale->DepartmentItems(), QStringList({"BAGS=63", "HATS=64", "TOPS=62", "TOPS (WOMEN)=61"}));

    struct Case
    {
        const char *entry;
        const char *refusal;
        qint64 department;
        const char *price;
        const char *vatId;
        const char *vatRate;
    } cases[] = {
        {"12.5", "", 62, "12.50", "50", "17.5"},
        {"3", "", 63, "3.00", "0", "0"},           // no VAT row named
        {"3", "", 64, "3.00", "0", "0"},           // the VAT row named is gone
        {"", "Please enter a price first!", 0, "", "", ""},
        {"0", "Please enter an amount greater than zero.", 0, "", "", ""},
        {"0.00", "Please enter an amount greater than zero.", 0, "", "", ""},
    };
    for (const Case &c : cases) {
        sale->NewSale();
        const QString entry = QString::fromUtf8(c.entry);
        EXPECT_EQ(sale->OpenDepartmentRefusal(entry), c.refusal) << c.entry;
        if (*c.refusal)
            continue;
        sale->AddOpenDeptLine(c.department, "CAPTION", entry);
        ASSERT_EQ(sale->LineCount(), 1);
        EXPECT_EQ(SaleGrid::cells(sale->Lines().at(0)).mid(0, 15),
                  QStringList({" ", "CAPTION", "1", c.price, "", c.vatId, c.vatRate, c.price, "0.000", c.price, "0.00",
                               "0.00", "", "", QString::number(c.department)}))
            << c.entry << " " << c.department;
        EXPECT_EQ(sale->Lines().at(0).kind, SaleLine::Kind::OpenDepartment);
        EXPECT_EQ(sale->SubTotalText(), c.price);
    }
}

TEST_P(SaleInProgressTest, GiftVoucherLines)
{
    struct Case
    {
        const char *entry;
        const char *refusal;
        const char *amount;
    } cases[] = {
        {"25", "", "25.00"},
        {"0", "", "0.00"},
        {"12.35", "", "12.35"},
        {"", "Please enter a gift voucher amount first!", ""},
    };
    for (const Case &c : cases) {
        sale->NewSale();
        sale->FindProduct("5000000000001", Today);
        EXPECT_EQ(sale->AddGiftVoucherLine(QString::fromUtf8(c.entry)), c.refusal) << c.entry;
        if (*c.refusal) {
            EXPECT_EQ(sale->LineCount(), 1) << c.entry;
            continue;
        }
        ASSERT_EQ(sale->LineCount(), 2);
        const SaleLine &line = sale->Lines().last();
        EXPECT_EQ(line.kind, SaleLine::Kind::GiftVoucher);
        EXPECT_EQ(SaleGrid::cells(line).mid(0, 15),
                  QStringList({"", "GIFT VOUCHER", "1", c.amount, "", "0", "0", c.amount, "0.000", c.amount, c.amount,
                               c.amount, "", "", "0"}))
            << c.entry;
        EXPECT_EQ(sale->Total, Money::fromText("10") + Money::fromText(c.amount)) << c.entry;
    }
}

TEST_P(SaleInProgressTest, AmountsBeyondTheirBoundsAreRefused)
{
    execute("UPDATE PRODUCTS SET RETAIL_PRICE = 999999.99 WHERE PLU = '1234567890'");
    // Each refusal names what was typed.
    const auto lineAmount = [](const char *entry) {
        return QStringLiteral("The amount %1 is too large: one line can take at most 999999.99.").arg(QString::fromUtf8(entry));
    };
    const auto quantity = [](const char *entry) {
        return QStringLiteral("The quantity %1 is too large: one line can take at most 99999.").arg(QString::fromUtf8(entry));
    };
    const QString saleSize =
        "This would make the sale too large: a sale can come to at most 9999999999.99 and hold at most 999999 items.";
    using Step = std::function<QString(SaleInProgress &)>;
    const auto voucher = [](const char *amount) {
        return Step([amount](SaleInProgress &s) { return s.AddGiftVoucherLine(amount); });
    };
    const auto department = [](const char *amount) {
        return Step([amount](SaleInProgress &s) {
            const QString refusal = s.OpenDepartmentRefusal(amount);
            return refusal.isEmpty() ? s.AddOpenDeptLine(61, "TOPS", amount) : refusal;
        });
    };
    const auto priceShift = [](const char *amount) {
        return Step([amount](SaleInProgress &s) {
            const QString refusal = s.PriceShiftRefusal(amount);
            return refusal.isEmpty() ? s.PriceShiftLastLine(amount, "DAMAGED") : refusal;
        });
    };
    const auto quantityOf = [](const char *entry) {
        return Step([entry](SaleInProgress &s) { return s.SetLastQuantity(entry); });
    };
    const auto scan = [](const char *code) {
        return Step([code](SaleInProgress &s) { return s.FindProduct(code, Today).refusal; });
    };
    const Step item = scan("5000000000001");  // 10.00
    struct Case
    {
        const char *name;
        QList<Step> before;  // taken first, each must be taken
        Step change;
        QString refusal;     // empty: taken
    } cases[] = {
        {"a voucher at the limit", {}, voucher("999999.99"), ""},
        {"a voucher beyond it", {}, voucher("1000000"), lineAmount("1000000")},
        {"a second huge voucher", {voucher("999999.99")}, voucher("900000000000000"), lineAmount("900000000000000")},
        {"an open department beyond the limit", {}, department("900000000000000"), lineAmount("900000000000000")},
        {"a price shift beyond the limit", {item}, priceShift("1000000"), lineAmount("1000000")},
        {"a 16-digit price shift", {item}, priceShift("1234567890123456"), lineAmount("1234567890123456")},
        {"a price shift at the limit", {item}, priceShift("999999.99"), ""},
        {"the largest quantity", {item}, quantityOf("99999"), ""},
        {"a quantity beyond it", {item}, quantityOf("100000"), quantity("100000")},
        {"the largest int as quantity", {item, item}, quantityOf("2147483647"), quantity("2147483647")},
        {"a quantity beyond an int", {item}, quantityOf("99999999999"), quantity("99999999999")},
        {"a sale's amount up to its bound", {voucher("999999.99")}, quantityOf("10000"), ""},
        {"a quantity beyond the sale's amount", {voucher("999999.99")}, quantityOf("10001"), saleSize},
        {"a voucher beyond it", {voucher("999999.99"), quantityOf("10000")}, voucher("999999.99"), saleSize},
        {"a product beyond it", {voucher("999999.99"), quantityOf("10000")}, scan("1234567890"), saleSize},
        {"a department line beyond it", {voucher("999999.99"), quantityOf("10000")}, department("999999.99"), saleSize},
        {"a price shift beyond it", {voucher("999999.99"), quantityOf("10000"), item}, priceShift("999999.99"), saleSize},
        {"items beyond the bound",
         {item, quantityOf("99999"), item, quantityOf("99999"), item, quantityOf("99999"), item, quantityOf("99999"),
          item, quantityOf("99999"), item, quantityOf("99999"), item, quantityOf("99999"), item, quantityOf("99999"),
          item, quantityOf("99999"), item, quantityOf("99999"), item},
         quantityOf("99999"), saleSize},
    };
    for (const Case &c : cases) {
        sale->NewSale();
        for (const Step &step : c.before)
            ASSERT_EQ(step(*sale), "") << c.name;
        const QList<SaleLine> lines = sale->Lines();
        const Money total = sale->Total;
        const int items = sale->Items;
        EXPECT_EQ(c.change(*sale), c.refusal) << c.name;
        if (c.refusal.isEmpty())
            continue;
        EXPECT_EQ(sale->Lines(), lines) << c.name;
        EXPECT_EQ(sale->Total, total) << c.name;
        EXPECT_EQ(sale->Items, items) << c.name;
        EXPECT_FALSE(sale->Total.isNegative()) << c.name;
    }
}

TEST_P(SaleInProgressTest, TheLineAmountLimitIsTheTillsTenderLimit)
{
    SaleInProgress::Hooks hooks;
    hooks.lineAmountLimit = [] { return Money::fromText("100"); };
    sale->setHooks(hooks);
    EXPECT_EQ(sale->AddGiftVoucherLine("100.00"), "");
    EXPECT_EQ(sale->AddGiftVoucherLine("100.01"), "The amount 100.01 is too large: one line can take at most 100.00.");
    EXPECT_EQ(sale->OpenDepartmentRefusal("250"), "The amount 250 is too large: one line can take at most 100.00.");
    EXPECT_EQ(sale->PriceShiftRefusal("250"), "The amount 250 is too large: one line can take at most 100.00.");
    EXPECT_EQ(sale->SubTotalText(), "100.00");
}

TEST_P(SaleInProgressTest, DiscountsOffTheSale)
{
    using Outcome = SaleInProgress::DiscountResult::Outcome;
    struct Case
    {
        const char *name;
        QStringList entries;  // products rung up; "R" returns the last
        const char *entry;
        Outcome outcome;
        const char *message;
        const char *total;
        const char *discount;
    } cases[] = {
        {"10 % of two lines", {"1234567890", "123456789"}, "10", Outcome::Applied, "", "10.80", "1.20"},
        {"on one line", {"5000000000001"}, "10", Outcome::Applied, "", "9.00", "1.00"},
        {"100 %", {"5000000000001"}, "100", Outcome::TooLarge, "Unable to apply 100% discount!", "10.00", "0.00"},
        {"above 100 %", {"5000000000001"}, "150", Outcome::TooLarge, "Unable to apply 100% discount!", "10.00", "0.00"},
        // What counts is the discount in pennies: these take the whole 10.00 off.
        {"99.9999 %", {"5000000000001"}, "99.9999", Outcome::TooLarge, "Unable to apply 100% discount!", "10.00", "0.00"},
        {"99.95 %", {"5000000000001"}, "99.95", Outcome::TooLarge, "Unable to apply 100% discount!", "10.00", "0.00"},
        {"99.9 % leaves a penny", {"5000000000001"}, "99.9", Outcome::Applied, "", "0.01", "9.99"},
        {"a refund", {"5000000000001", "R"}, "10", Outcome::TooLarge, "Unable to apply 100% discount!", "-10.00", "0.00"},
        {"0 %", {"5000000000001"}, "0", Outcome::NoChange, "", "10.00", "0.00"},
        {"below 0", {"5000000000001"}, "-10", Outcome::NoChange, "", "10.00", "0.00"},
        {"no number", {"5000000000001"}, "1O", Outcome::Refused, "'1O' is not a valid discount value.", "10.00", "0.00"},
        {"no entry", {"5000000000001"}, "", Outcome::Refused, "Please enter a discount value first!", "10.00", "0.00"},
        {"no line", {}, "10", Outcome::Refused, "Please enter an item first!", "0.00", "0.00"},
    };
    for (const Case &c : cases) {
        sale->NewSale();
        for (const QString &entry : c.entries) {
            if (entry == "R")
                sale->ReturnLastLine("FAULTY");
            else
                sale->FindProduct(entry, Today);
        }
        const SaleInProgress::DiscountResult result = sale->ApplyDiscount(QString::fromUtf8(c.entry));
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        EXPECT_EQ(result.message, c.message) << c.name;
        EXPECT_EQ(sale->SubTotalText(), c.total) << c.name;
        EXPECT_EQ(sale->DiscountText(), c.discount) << c.name;
        EXPECT_EQ(sale->HasSaleDiscount(), c.outcome == Outcome::Applied) << c.name;
    }
}

TEST_P(SaleInProgressTest, ADiscountIsSharedOutInPenniesAsShown)
{
    // 10 % of 10.01 is 1.001: the sale shows 9.01 and a discount of 1.00, and holds them.
    execute("UPDATE PRODUCTS SET RETAIL_PRICE = 10.01 WHERE PLU = '1234567890'");
    sale->FindProduct("1234567890", Today);
    sale->ApplyDiscount("10");
    EXPECT_EQ(sale->Total, Money::fromText("9.01"));
    EXPECT_EQ(sale->Discount, Money::fromText("1.00"));
    EXPECT_EQ(sale->Outstanding, sale->Total);

    // Three lines of 10.00 at 3.33 %: 0.999 is 1.00, 0.33 a line, the first line the penny left.
    sale->NewSale();
    for (int i = 0; i < 3; ++i)
        sale->FindProduct("5000000000001", Today);
    const SaleInProgress::DiscountResult result = sale->ApplyDiscount("3.33");
    EXPECT_EQ(result.amount, Money::fromText("1.00"));
    QStringList totals, discounts;
    Money sum;
    for (const SaleLine &line : sale->Lines()) {
        totals << SaleGrid::cell(line, SaleGrid::LineTotal);
        discounts << SaleGrid::cell(line, SaleGrid::Discount);
        sum += line.lineTotal();
        // What the save writes is what the grid shows.
        EXPECT_EQ(line.lineTotal(), MoneyText::money(SaleGrid::cell(line, SaleGrid::LineTotal)));
        EXPECT_EQ(line.lineDiscount(), MoneyText::money(SaleGrid::cell(line, SaleGrid::Discount)));
    }
    EXPECT_EQ(totals, QStringList({"9.66", "9.67", "9.67"}));
    EXPECT_EQ(discounts, QStringList({"0.340", "0.330", "0.330"}));
    EXPECT_EQ(sum, sale->Total);
    EXPECT_EQ(sale->SubTotalText(), "29.00");
    EXPECT_EQ(sale->DiscountText(), "1.00");

    // A second discount takes its percentage of the reduced total and adds to the discount.
    sale->ApplyDiscount("10");
    EXPECT_EQ(sale->SubTotalText(), "26.10");
    EXPECT_EQ(sale->DiscountText(), "3.90");
}

TEST_P(SaleInProgressTest, AChangeAfterADiscountTakesItOffAndSaysSo)
{
    execute("INSERT INTO PARAMETERS (ID, TYPE, NAME) VALUES (70, 'DEPARTMENT', 'SHOES')");
    struct Case
    {
        const char *name;
        std::function<QString(SaleInProgress &)> change;  // the refusal, if any
        bool changed;
    } cases[] = {
        {"a new line", [](SaleInProgress &s) { s.FindProduct("0000000200", Today); return QString(); }, true},
        {"void last", [](SaleInProgress &s) { s.VoidLastLine(); return QString(); }, true},
        {"quantity", [](SaleInProgress &s) { return s.SetLastQuantity("2"); }, true},
        {"price shift", [](SaleInProgress &s) { s.PriceShiftLastLine("5", "DAMAGED"); return QString(); }, true},
        {"return", [](SaleInProgress &s) { s.ReturnLastLine("FAULTY"); return QString(); }, true},
        {"open department", [](SaleInProgress &s) { s.AddOpenDeptLine(70, "SHOES", "4"); return QString(); }, true},
        {"gift voucher", [](SaleInProgress &s) { return s.AddGiftVoucherLine("5"); }, true},
        {"a refused quantity", [](SaleInProgress &s) { return s.SetLastQuantity("2.5"); }, false},
        {"a refused gift voucher", [](SaleInProgress &s) { return s.AddGiftVoucherLine("-5"); }, false},
    };
    for (const Case &c : cases) {
        sale->NewSale();
        sale->FindProduct("5000000000001", Today);
        sale->FindProduct("0000000400", Today);  // 45.00 with 5.000 off
        ASSERT_EQ(sale->ApplyDiscount("10").outcome, SaleInProgress::DiscountResult::Outcome::Applied);
        ASSERT_EQ(sale->SubTotalText(), "49.50");
        messages.clear();
        const QString refusal = c.change(*sale);
        EXPECT_EQ(refusal.isEmpty(), c.changed) << c.name;
        EXPECT_EQ(sale->HasSaleDiscount(), !c.changed) << c.name;
        EXPECT_EQ(messages.contains(SaleInProgress::DiscountRemovedMessage), c.changed) << c.name;
        // The lines' discounts and the totals agree again: nothing of the discount is left.
        Money total, discount;
        for (const SaleLine &line : sale->Lines()) {
            total += line.priceEach * qint64(line.quantity) - line.saleDiscount;
            discount += line.lineDiscount();
            if (c.changed) {
                EXPECT_TRUE(line.saleDiscount.isZero()) << c.name;
            }
        }
        EXPECT_EQ(sale->Total, total) << c.name;
        EXPECT_EQ(sale->Discount, discount) << c.name;
        if (c.changed) {
            EXPECT_EQ(sale->Lines().first().lineDiscount(), Money()) << c.name;
        } else {
            EXPECT_EQ(sale->SubTotalText(), "49.50") << c.name;
        }
    }
}

INSTANTIATE_DATABASE_TEST(SaleInProgressTest);

} // namespace
