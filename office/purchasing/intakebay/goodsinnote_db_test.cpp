#include "office/purchasing/intakebay/goodsinnote.h"

#include "office/purchasing/testing/orderfixture.h"
#include "testsupport/longtexts.h"
#include "platform/report/testing/pdftext.h"
#include "platform/report/testing/pagecheck.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class GoodsInNoteTest : public OrderFixture
{
protected:
    GoodsInNote note()
    {
        GoodsInNote note;
        note.order.number = "SUPPL03BUYER000001";
        note.order.reference = "SPRING_REF";
        note.order.supplierName = "SUPPLY HOUSE";
        note.order.orderedBy = "KELBY:ANNA";
        note.order.orderDate = QDate(2025, 3, 14);
        note.deliveryDate = QDate(2025, 5, 31);
        QList<GoodsInLine> lines;
        for (const char *plu : {"0000000100", "0000000200", "0000000300"}) {
            GoodsInLine line;
            line.plu = plu;
            line.sku = QStringLiteral("SKU-") + plu;
            line.description = QStringLiteral("ITEM ") + QString(plu).right(3);
            // Ordered 9 at 2.505: the order line's cost is the whole line's.
            line.ordered = 9;
            line.cost = Money::fromText(QStringLiteral("22.545"));
            lines.append(line);
        }
        note.setRows(lines, {"", "6", ""});
        return note;
    }

    QList<QStringList> pages(const GoodsInNote &note)
    {
        GoodsInNoteReport report(note);
        const QString file = folder.filePath("note.pdf");
        EXPECT_TRUE(writeCheckedPdf(report, file));
        return pdfPages(file);
    }

    static QString lineWith(const QList<QStringList> &pages, const QString &text)
    {
        for (const QStringList &page : pages)
            for (const QString &line : page)
                if (line.contains(text))
                    return line;
        return QString();
    }

    QTemporaryDir folder;
};

TEST_P(GoodsInNoteTest, QuantityOnlyWhereBookedWithItsTotal)
{
    execute("INSERT INTO ADDRESSES (ID, PARENT_ID, TYPE, HOUSE_NO_NAME, STREET, TOWN_CITY, TELEPHONE, FAX) "
            "VALUES (4, 1, 'SUPPLIER', '2', 'LOOM STREET', 'BRACKENFORD', '01632', '01633')");
    execute("INSERT INTO COMPANY (COMPANY_NAME, HOUSE_NO_NAME, STREET, TOWN_CITY, TELEPHONE, COMPANY_NO, VAT_NO) "
            "VALUES ('MARRAWAY', '1', 'HIGH STREET', 'KELSTON', '0100', 'C123', 'GB999')");
    GoodsInNote shown = note();
    shown.readAddresses(session());
    EXPECT_EQ(shown.totalQuantity(), 6);
    EXPECT_EQ(shown.supplierAddress, "2   LOOM STREET      BRACKENFORD         TEL: 01632   FAX: 01633");
    EXPECT_EQ(shown.companyAddress, "MARRAWAY   1   HIGH STREET      KELSTON         TEL: 0100   FAX: ");

    const QList<QStringList> text = pages(shown);
    ASSERT_EQ(text.size(), 1);
    for (const char *caption : {"BOOK GOODS IN", "ORDER NO:", "ORDER REF:", "ORDER DATE:", "ORDERED BY:", "SUPPLIER:",
                                "TOTAL QTY:", "TOTAL COST:", "DELIVERY DATE:", "SUPPLIER ADDRESS:", "COMMENT:",
                                "Goods Booked In", "PLU:", "SKU:", "BRAND LABEL:", "EXTERNAL:", "SERIAL NO:",
                                "DESCRIPTION:", "QTY:", "COST:", "CHECKED:", "Authorised By:", "Print Name:", "Date:",
                                "OUR ADDRESS:", "COMPANY NO:", "VAT NO:", "C123", "GB999", "LOOM STREET", "MARRAWAY"})
        EXPECT_FALSE(lineWith(text, caption).isEmpty()) << caption;
    EXPECT_TRUE(lineWith(text, "TOTAL QTY:").contains(QRegularExpression("TOTAL QTY:\\s+6\\b")))
        << lineWith(text, "TOTAL QTY:").toStdString();
    EXPECT_TRUE(lineWith(text, "DELIVERY DATE:").contains("31/05/2025"));
    // The cost of what was booked: 6 of the line's 9 at 2.505 each.
    EXPECT_EQ(shown.totalCost(), Money::fromText("15.03"));
    EXPECT_TRUE(lineWith(text, "TOTAL COST:").contains(QRegularExpression("TOTAL COST:\\s+15\\.03\\b")))
        << lineWith(text, "TOTAL COST:").toStdString();
    EXPECT_TRUE(lineWith(text, "ITEM 200").contains(QRegularExpression("ITEM 200\\s+6\\s+15\\.03$")))
        << lineWith(text, "ITEM 200").toStdString();
    EXPECT_TRUE(lineWith(text, "ITEM 100").endsWith("ITEM 100")) << lineWith(text, "ITEM 100").toStdString();
    EXPECT_TRUE(lineWith(text, "ITEM 300").endsWith("ITEM 300")) << lineWith(text, "ITEM 300").toStdString();
}

TEST_P(GoodsInNoteTest, ASupplierWithoutAddressAndNoCompanyStillPrint)
{
    GoodsInNote shown = note();
    shown.order.supplierName = "AB";
    shown.readAddresses(session());
    // Said so, not bare captions "TEL: FAX:".
    EXPECT_EQ(shown.supplierAddress, "none");
    EXPECT_TRUE(shown.companyNo.isEmpty());
    const QList<QStringList> text = pages(shown);
    ASSERT_EQ(text.size(), 1);
    EXPECT_FALSE(lineWith(text, "none").isEmpty());
    EXPECT_FALSE(lineWith(text, "OUR ADDRESS:").isEmpty());
}

TEST_P(GoodsInNoteTest, ALongOrderRunsOnWithHeaderAndFooterOnEveryPage)
{
    GoodsInNote shown = note();
    // A long name stops before "TOTAL QTY:" (the page check sees to it).
    shown.order.supplierName = "KARWICK OUTERWEAR AND SONS OF MARRAWAY LIMITED";
    QList<GoodsInLine> lines;
    QStringList booked;
    for (int i = 0; i < 80; ++i) {
        GoodsInLine line;
        line.plu = QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0')) + "00";
        line.description = "LINE " + QString::number(i);
        lines.append(line);
        booked.append(i % 2 ? "1" : "");
    }
    shown.setRows(lines, booked);
    EXPECT_EQ(shown.totalQuantity(), 40);
    EXPECT_EQ(shown.totalCost(), Money());
    const QList<QStringList> text = pages(shown);
    ASSERT_GE(text.size(), 2);
    for (const QStringList &page : text) {
        EXPECT_TRUE(page.join('\n').contains("BOOK GOODS IN"));
        EXPECT_TRUE(page.join('\n').contains("Authorised By:"));
    }
}

// A part booking costs its share of the order line's cost, which is the whole line's.
TEST(GoodsInNoteCost, APartBookingCostsItsShareOfTheLine)
{
    struct Case
    {
        qint64 ordered;
        const char *lineCost;
        const char *booked;
        const char *cost;
    };
    for (const Case &c : {Case{6, "135.00", "2", "45.00"}, Case{6, "135.00", "6", "135.00"}, Case{3, "10.00", "1", "3.33"},
                          Case{6, "135.00", "", ""}, Case{0, "135.00", "2", ""}}) {
        GoodsInLine line;
        line.plu = "0000000100";
        line.ordered = c.ordered;
        line.cost = Money::fromText(QString::fromLatin1(c.lineCost));
        GoodsInNote note;
        note.setRows({line}, {QString::fromLatin1(c.booked)});
        EXPECT_EQ(note.rows.value(0).value(7), QString::fromLatin1(c.cost)) << c.ordered << " " << c.booked;
        EXPECT_EQ(note.totalCost(), Money::fromText(QString::fromLatin1(c.cost))) << c.ordered << " " << c.booked;
    }
}

// The longest texts each field holds and the largest quantity: nothing over another text or off
// the page, no figure cut.
TEST_P(GoodsInNoteTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    execute("INSERT INTO ADDRESSES (ID, PARENT_ID, TYPE, HOUSE_NO_NAME, STREET, AREA, TOWN_CITY, COUNTY, POSTCODE, "
            "TELEPHONE, FAX) VALUES (4, 1, 'SUPPLIER', '2', 'LOOM STREET', 'NORTHGATE', 'BRACKENFORD', 'WESTSHIRE', "
            "'ZZ3 1LM', '01632', '01633')");
    execute("INSERT INTO COMPANY (COMPANY_NAME, HOUSE_NO_NAME, STREET, AREA, TOWN_CITY, COUNTY, POSTCODE, TELEPHONE, "
            "FAX, COMPANY_NO, VAT_NO) VALUES ('MARRAWAY', '1', 'HIGH STREET', 'EAST', 'KELSTON', 'WESTSHIRE', 'ZZ1 1AA', "
            "'0100', '0101', 'C123', 'GB999')");
    LongTexts::fill(session());
    GoodsInNote shown = note();
    shown.order.number = LongTexts::text("ORDER", LongTexts::ReferenceWidth);
    shown.order.reference = LongTexts::text("REF", LongTexts::ReferenceWidth);
    shown.order.supplierName = LongTexts::text("SUPPLY HOUSE", LongTexts::NameWidth);  // as the list shows it
    shown.order.orderedBy = LongTexts::text("KELBY", LongTexts::StaffNameWidth) + ":" + LongTexts::text("ANNA", LongTexts::StaffNameWidth);
    shown.readAddresses(session());
    GoodsInLine line;
    line.plu = "9999999999";
    line.sku = LongTexts::text("SKU", LongTexts::CodeWidth);
    line.brand = LongTexts::text("BRAND", LongTexts::NameWidth);
    line.external = LongTexts::text("EXTERNAL", LongTexts::CodeWidth);
    line.serialNo = LongTexts::text("SERIAL", LongTexts::CodeWidth);
    line.description = LongTexts::text("DESCRIPTION", LongTexts::NameWidth);
    line.ordered = GoodsInStore::MaxBookIn;
    line.cost = Money::fromText("9999999.99");
    shown.setRows({line, line}, {QString::number(GoodsInStore::MaxBookIn), ""});
    const QList<QStringList> text = pages(shown);
    ASSERT_EQ(text.size(), 1);
    EXPECT_FALSE(lineWith(text, "9999999.99").isEmpty());
}

INSTANTIATE_DATABASE_TEST(GoodsInNoteTest);

} // namespace
