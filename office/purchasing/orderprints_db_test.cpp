#include "office/purchasing/orderprints.h"

#include "office/purchasing/testing/orderfixture.h"
#include "testsupport/longtexts.h"
#include "platform/report/testing/pdftext.h"
#include "platform/report/testing/pagecheck.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class OrderPrintsTest : public OrderFixture
{
protected:
    QList<QStringList> pages(BandedReport &report)
    {
        const QString file = folder.filePath("out.pdf");
        EXPECT_TRUE(writeCheckedPdf(report, file));
        return pdfPages(file);
    }

    static bool anyLineHas(const QList<QStringList> &pages, const QString &text)
    {
        for (const QStringList &page : pages)
            for (const QString &line : page)
                if (line.contains(text))
                    return true;
        return false;
    }

    QTemporaryDir folder;
};

TEST_P(OrderPrintsTest, TheListShowsEveryOrderWithItsOutstandingQuantity)
{
    OrderStore store(session());
    PurchaseOrder order = newOrder(store, {{"0000000100", 10}});
    const QString number = saveNew(store, order);
    book(session(), number, "0000000100", 4, QDate(2025, 3, 20));
    PurchaseOrder cancelled = newOrder(store, {{"0000000200", 1}});
    const QString cancelledNumber = saveNew(store, cancelled);
    store.setStatus(cancelledNumber, PurchaseOrder::Cancelled);

    AllOrdersReport report(store.search(SearchFilter()));
    const QList<QStringList> text = pages(report);
    ASSERT_EQ(text.size(), 1);
    for (const char *caption : {"All Purchase Orders", "TOTAL QTY:", "TOTAL COST:", "TOTAL RETAIL:", "SUPPLIER:", "NO:",
                                "REF:", "DATE:", "REASON:", "ORDERED BY:", "ORDERED:", "DEL. DATE:", "DELIVERED:",
                                "O.S.:", "ACTIVE:"})
        EXPECT_TRUE(anyLineHas(text, caption)) << caption;
    QString orderLine, cancelledLine;
    for (const QString &line : text.first()) {
        if (line.contains(number))
            orderLine = line;
        if (line.contains(cancelledNumber))
            cancelledLine = line;
    }
    EXPECT_TRUE(orderLine.contains("11.25")) << orderLine.toStdString();
    EXPECT_TRUE(orderLine.contains(QRegularExpression("\\b4\\s+-6\\s+YES$"))) << orderLine.toStdString();
    EXPECT_TRUE(cancelledLine.endsWith("NO")) << cancelledLine.toStdString();
    EXPECT_EQ(AllOrdersReport::lineTexts(store.search(SearchFilter()).first()).at(11), "-6");
}

TEST_P(OrderPrintsTest, TheOrderPrintsItsLinesByPluWithoutRetail)
{
    OrderStore store(session());
    PurchaseOrder order = newOrder(store, {{"0000000300", 7}, {"0000000100", 3}, {"0000000200", 2}});
    order.reason = "SPRING";
    const QString number = saveNew(store, order);
    execute("INSERT INTO COMPANY (COMPANY_NAME, COMPANY_NO, VAT_NO, HOUSE_NO_NAME, STREET, TOWN_CITY, TELEPHONE) "
            "VALUES ('MARRAWAY CLOTHING LTD', '07654321', 'GB 999', 'ORCHARD HOUSE', 'MILL LANE', 'MARRAWAY', '01632')");

    const std::optional<PurchaseOrder> stored = store.loadForPrint(number);
    ASSERT_TRUE(stored);
    PurchaseOrderReport report(*stored, store.supplierAddress(1), store.company());
    const QList<QStringList> text = pages(report);
    ASSERT_EQ(text.size(), 1);
    for (const char *caption : {"PURCHASE ORDER", "ORDER NO:", "ORDER REF:", "ORDER DATE:", "ORDERED BY:", "SUPPLIER:",
                                "SUPPLIER ADDRESS:", "TOTAL QTY:", "TOTAL COST:", "REASON:", "PLU:", "SKU:", "BRAND:",
                                "DESCRIPTION:", "QTY:", "COST:", "CHECKED:", "Authorised By:", "Print Name:", "Date:",
                                "Our Address:", "Company No:", "VAT No:", "MARRAWAY CLOTHING LTD, ORCHARD HOUSE MILL LANE",
                                "07654321", "KELBY, ANNA", "SPRING"})
        EXPECT_TRUE(anyLineHas(text, caption)) << caption;
    QStringList plus;
    for (const QString &line : text.first())
        if (line.startsWith("0000000"))
            plus.append(line.left(10));
    EXPECT_EQ(plus, QStringList({"0000000100", "0000000200", "0000000300"}));
    EXPECT_FALSE(anyLineHas(text, "24.99"));  // a unit retail price
    EXPECT_FALSE(anyLineHas(text, "49.98"));  // a retail line total
    EXPECT_TRUE(anyLineHas(text, "23.33"));
    // The fixture's supplier has no address: the print says so rather than bare captions.
    EXPECT_FALSE(anyLineHas(text, "TEL:"));
    EXPECT_TRUE(anyLineHas(text, "none"));
}

TEST_P(OrderPrintsTest, LongTermsContinueOnTheNextPage)
{
    QStringList paragraphs;
    for (int i = 1; i <= 90; ++i)
        paragraphs.append(QStringLiteral("CLAUSE %1. GOODS REMAIN THE SUPPLIER'S PROPERTY UNTIL PAID IN FULL.").arg(i));
    TermsReport report(paragraphs.join("\n"));
    const QList<QStringList> text = pages(report);
    ASSERT_GE(text.size(), 2);
    EXPECT_TRUE(anyLineHas(text, "Terms & Conditions:"));
    EXPECT_TRUE(anyLineHas(text, "CLAUSE 1."));
    EXPECT_TRUE(anyLineHas(text, "CLAUSE 90."));
    EXPECT_TRUE(text.last().join(" ").contains("CLAUSE 90."));
}

// The longest texts the data holds and large figures: the order, its list and their footers keep
// every text in its column, no figure cut.
TEST_P(OrderPrintsTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    OrderStore store(session());
    PurchaseOrder order = newOrder(store, {{"0000000300", 99999}, {"0000000100", 3}});
    order.reason = "SPRING";
    const QString number = saveNew(store, order);
    execute("INSERT INTO COMPANY (COMPANY_NAME, COMPANY_NO, VAT_NO, HOUSE_NO_NAME, STREET, AREA, TOWN_CITY, COUNTY, "
            "POSTCODE, TELEPHONE, FAX) VALUES ('MARRAWAY', '0765', 'GB 999', 'ORCHARD', 'MILL LANE', 'EAST', 'MARRAWAY', "
            "'WESTSHIRE', 'ZZ1 1AA', '01632', '01633')");
    execute("INSERT INTO ADDRESSES (ID, PARENT_ID, TYPE, HOUSE_NO_NAME, STREET, AREA, TOWN_CITY, COUNTY, POSTCODE, "
            "TELEPHONE, FAX) VALUES (4, 1, 'SUPPLIER', '2', 'LOOM STREET', 'NORTH', 'BRACKENFORD', 'WESTSHIRE', "
            "'ZZ3 1LM', '01632', '01633')");
    LongTexts::fill(session());

    const std::optional<PurchaseOrder> stored = store.loadForPrint(number);
    ASSERT_TRUE(stored);
    PurchaseOrderReport note(*stored, store.supplierAddress(1), store.company());
    EXPECT_EQ(pages(note).size(), 1);
    AllOrdersReport list(store.search(SearchFilter()));
    EXPECT_EQ(pages(list).size(), 1);
}

INSTANTIATE_DATABASE_TEST(OrderPrintsTest);

} // namespace
