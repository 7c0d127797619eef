/*
 * Prints the list and the note from stored returns and checks the text read back from the PDF.
 * Each test saves its returns through ReturnStore, so the figures pass through the same grouping
 * queries the program uses before they reach paper. text() writes and reads the PDF, and
 * lineWith() picks out one row for comparison. The expected sums follow from the fixture's
 * products, for example 2.25 for two pieces of 0000000100.
 */
#include "office/purchasing/sendback/returnprints.h"

#include "office/purchasing/sendback/testing/returnfixture.h"
#include "testsupport/longtexts.h"
#include "platform/report/testing/pdftext.h"
#include "platform/report/testing/pagecheck.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ReturnPrintsTest : public ReturnFixture
{
protected:
    // Each call overwrites the same file, so the text must be taken before the next report is
    // printed. An empty result means that the PDF could not be read.
    QString text(BandedReport &report)
    {
        const QString file = folder.filePath("out.pdf");
        EXPECT_TRUE(writeCheckedPdf(report, file));
        return pdfText(file);
    }

    // The line of the text holding all the words in order, blanks between them squeezed.
    static QString lineWith(const QString &text, const QString &start)
    {
        // The first line that begins with the given text wins. Squeezing turns the column gaps,
        // which depend on the layout, into single blanks, so a whole row can be compared as one
        // string.
        for (const QString &line : text.split('\n')) {
            const QString squeezed = line.simplified();
            if (squeezed.startsWith(start))
                return squeezed;
        }
        // An empty string makes the caller's comparison fail and show the row it was looking for.
        return QString();
    }

    QTemporaryDir folder;
};

TEST_P(ReturnPrintsTest, TheNotePrintsOneRowPerPluWithTheSummedQuantityAndCost)
{
    execute("INSERT INTO ADDRESSES (ID, PARENT_ID, TYPE, HOUSE_NO_NAME, STREET, TOWN_CITY) "
            "VALUES (5, 1, 'SUPPLIER RETURN', 'UNIT 4', 'DOCK LANE', 'BRACKENFORD')");
    ReturnStore store(session());
    // Three lines but two PLUs: 0000000100 is there twice, with 2 and 3 pieces.
    SupplierReturn ret = newReturn(store, 3, {{"0000000100", 2}, {"0000000200", 1}, {"0000000100", 3}});
    const QString number = saveNew(store, ret);
    const std::optional<SupplierReturn> stored = store.load(number);
    ASSERT_TRUE(stored);
    // Supplier 1 is the PARENT_ID of the address inserted above.
    ReturnNoteReport note(*stored, store.returnsAddress(1));
    const QString pdf = text(note);
    ASSERT_FALSE(pdf.isEmpty()) << "pdftotext is needed";

    EXPECT_TRUE(pdf.contains("RETURN TO SUPPLIER"));
    EXPECT_TRUE(pdf.contains(number));
    // Area, county, postcode, telephone and fax were not given, yet each keeps its place between
    // the commas.
    EXPECT_TRUE(pdf.contains("UNIT 4, DOCK LANE, , BRACKENFORD, , , ,"));
    EXPECT_TRUE(pdf.contains("INV 42"));
    EXPECT_TRUE(pdf.contains("31/05/2025"));
    EXPECT_TRUE(pdf.contains("02/05/2025"));
    EXPECT_TRUE(pdf.contains("CLERK1"));
    for (const char *caption : {"PLU:", "SKU:", "CATEGORY:", "DEPARTMENT:", "BRAND:", "DESCRIPTION:", "QTY:", "COST:",
                                "CHECKED:", "Authorised By:", "Print Name:", "Date:"})
        EXPECT_TRUE(pdf.contains(caption)) << caption;
    // 0000000100 on two lines: one row, 5 pieces, 2.25 + 3.38.
    EXPECT_EQ(pdf.count("0000000100"), 1);
    EXPECT_EQ(lineWith(pdf, "0000000100"), "0000000100 SKU-001 WINTER LADIES VELLOW WOOL HAT 5 5.63");
    EXPECT_EQ(lineWith(pdf, "0000000200"), "0000000200 SKU-002 WINTER LADIES VELLOW ANORAK 1 10.00");
    // The quantities are 5 and 1, the costs 5.63 and 10.00.
    EXPECT_TRUE(pdf.contains(QRegularExpression("TOTAL QTY:\\s+6\\s+TOTAL COST:\\s+15.63"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("Page 1 of 1"));
}

TEST_P(ReturnPrintsTest, TheListShowsEveryReturnOfEveryBranchAndState)
{
    ReturnStore store(session());
    SupplierReturn first = newReturn(store, 1, {{"0000000100", 2}, {"0000000200", 1}});
    const QString firstNumber = saveNew(store, first);
    SupplierReturn second = newReturn(store, 3, {{"0000000300", 4}}, 2, "ACME");
    const QString secondNumber = saveNew(store, second);
    // Sends the second return back to stock, to show that the list does not leave such returns
    // out.
    ASSERT_TRUE(store.returnToStock(secondNumber).done());

    ReturnsListReport list(store.all());
    const QString pdf = text(list);
    ASSERT_FALSE(pdf.isEmpty()) << "pdftotext is needed";
    EXPECT_TRUE(pdf.contains("Returns To Supplier"));
    for (const char *caption : {"SUPPLIER:", "NO:", "INV NO/REF:", "DATE:", "REASON:", "RETURNED BY:", "TOTAL QTY:",
                                "TOTAL COST:", "TOTAL RETAIL:"})
        EXPECT_TRUE(pdf.contains(caption)) << caption;
    EXPECT_EQ(lineWith(pdf, "SUPPLY HOUSE"), "SUPPLY HOUSE " + firstNumber + " INV 42 31/05/2025 FAULTY CLERK1 3 12.25 29.99");
    EXPECT_EQ(lineWith(pdf, "ACME"), "ACME " + secondNumber + " INV 42 31/05/2025 FAULTY CLERK1 4 16.00 48.00");
    // Sums of the two rows above: 3 and 4 pieces, 12.25 and 16.00 cost, 29.99 and 48.00 retail.
    EXPECT_TRUE(pdf.contains(QRegularExpression("TOTAL QTY:\\s+7\\s+TOTAL COST:\\s+28.25\\s+TOTAL RETAIL:\\s+77.99")));
}

// With no returns there are no rows, but the title and the page count still have to be printed.
TEST_P(ReturnPrintsTest, AnEmptyListStillPrintsItsPage)
{
    ReturnStore store(session());
    ReturnsListReport list(store.all());
    const QString pdf = text(list);
    EXPECT_TRUE(pdf.contains("Returns To Supplier"));
    EXPECT_TRUE(pdf.contains("Page 1 of 1"));
}

// The longest texts the data holds and large figures: the note and the list keep every text in
// its column, no figure cut.
TEST_P(ReturnPrintsTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    execute("INSERT INTO ADDRESSES (ID, PARENT_ID, TYPE, HOUSE_NO_NAME, STREET, AREA, TOWN_CITY, COUNTY, POSTCODE, "
            "TELEPHONE, FAX) VALUES (5, 1, 'SUPPLIER RETURN', 'UNIT 4', 'DOCK LANE', 'NORTH', 'BRACKENFORD', "
            "'WESTSHIRE', 'ZZ3 1LM', '01632', '01633')");
    ReturnStore store(session());
    SupplierReturn ret = newReturn(store, 3, {{"0000000100", 99999}, {"0000000200", 1}});
    const QString number = saveNew(store, ret);
    // Filled in after the save and before the load, so that both reports read the long texts from
    // the database.
    LongTexts::fill(session());
    const std::optional<SupplierReturn> stored = store.load(number);
    ASSERT_TRUE(stored);
    ReturnNoteReport note(*stored, store.returnsAddress(1));
    // The layout itself is checked by writeCheckedPdf() inside text(); here it is enough that
    // something was printed.
    EXPECT_FALSE(text(note).isEmpty());
    ReturnsListReport list(store.all());
    EXPECT_FALSE(text(list).isEmpty());
}

INSTANTIATE_DATABASE_TEST(ReturnPrintsTest);

} // namespace
