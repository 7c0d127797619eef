/*
 * Runs the five sale-line listings through their real form against a test database and checks the
 * grid, totals, colours, messages and printed pages. The expected results come from a second,
 * independent description: a table of titles, headers and column positions, and a predicate per
 * listing that picks lines from the fixture data in C++ instead of SQL. expectedLines filters and
 * sorts those lines, and the tests compare them row by row with what the form shows. Most tests
 * loop over the whole table on one database, with a fresh form for each listing.
 */
#include "reports/sales/listings/salelistingform.h"
#include "testsupport/longtexts.h"

#include "platform/db/dbquery.h"
#include "platform/report/testing/pdftext.h"
#include "reports/shell/testing/previewcapture.h"
#include "reports/shell/testing/salesextras.h"
#include "testsupport/qstringprinter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QToolButton>

#include <algorithm>

namespace {

using SalesFixture::Line;
using SalesFixture::Monday;
using SalesFixture::Wednesday;

// What each listing must show, written out here rather than read from the program.
struct Expected
{
    // Used for trace messages and, in lower case, for the PDF file names.
    const char *name;
    const SaleListingProgram &program;
    const char *title;
    const char *printTitle;
    // The C++ counterpart of the program's SQL condition; the date range, branch and till are
    // checked separately in expectedLines.
    std::function<bool(const Line &)> takes;
    bool branchFirst;
    QStringList headers;
    // May exceed the number of headers; the columns beyond them must stay empty.
    int gridColumns;
    // Grid positions counted from 0. In Journalview 3 is Transaction and 9 is Total Price; in
    // Tokenview the extra Style, Colour and Size push the total to 12.
    int transactionColumn;
    int totalColumn;
    // The quantity and money columns, whose background follows the sign of the value.
    QList<int> signColumns;
    // 22 where the list ends with "99", otherwise 21; the till test uses this to choose its
    // listings.
    int tills;  // items of the till combo
    QStringList printedHeaders;  // the page header's printSlots left to right
};

// Mirrors the query's inner join with BRANCHES: lines of other branches are expected to be missing
// from every listing.
bool known(const Line &line)
{
    return line.branch == 1 || line.branch == 2;
}

const QList<Expected> &listings()
{
    static const QStringList memberHeaders = {"Date:", "Time:", "Branch:", "Transaction:", "PLU:", "Description:",
                                              "Quantity:", "Sold Price:", "Discount:", "Total Price:", "Till:"};
    // Differs from the grid's headers in one place: Sold Price comes before Quantity on paper.
    static const QStringList memberPrinted = {"Date:", "Time:", "Branch:", "Transaction:", "PLU:", "Description:",
                                              "Sold Price:", "Quantity:", "Discount:", "Total Price:", "Till:"};
    static const QList<Expected> list = {
        {"Journalview", SaleListingProgram::Transactions(), "Transactions Report", "Transactions Report",
         [](const Line &) { return true; }, true,
         {"Date", "Time", "Branch", "Transaction", "PLU", "Description", "Qty", "Sold Price", "Discount", "Total Price", "POS", "CID"},
         12, 3, 9, {6, 7, 8, 9}, 22,
         {"Date", "Time", "Branch", "Transaction", "PLU", "Description", "Qty", "Sold Price", "Discount", "Total Price", "CID", "POS"}},
        {"Tokenview", SaleListingProgram::GiftVouchers(), "Gift Vouchers Sold Report", "Gift Vouchers Sold Report",
         [](const Line &line) { return QLatin1String(line.description) == QLatin1String("GIFT VOUCHER"); }, false,
         {"Date:", "Time:", "Branch:", "Transaction:", "PLU:", "Description:", "Style:", "Colour:", "Size:", "Quantity:",
          "Sold Price:", "Discount:", "Total Price:", "Till:"},
         14, 3, 12, {9, 10, 11, 12}, 21,
         {"Date:", "Time:", "Branch:", "Transaction:", "PLU:", "Description:", "Colour:", "Style:", "Size:", "Quantity:",
          "Discount:", "Sold Price:", "Total Price:", "Till:"}},
        {"Refundview", SaleListingProgram::Returns(), "Returns Reports", "Returns Report",
         [](const Line &line) { return *line.returnReason != 0; }, true,
         {"Date:", "Time:", "Branch:", "Transaction:", "PLU:", "Description:", "Quantity:", "Sold Price:", "Discount:",
          "Total Price:", "Reason:", "Till:"},
         15, 3, 9, {6, 7, 8, 9}, 22,
         {"Date:", "Time:", "Branch:", "Transaction:", "PLU:", "Description:", "Sold Price:", "Quantity:", "Discount:",
          "Total Price:", "Till:", "Reason:"}},
        {"Manualkeyview", SaleListingProgram::OpenDepartments(), "Open Departments Reports", "Open Departments Report",
         [](const Line &line) {
             // Reads the first character, so an empty string counts as no PLU. The voucher test
             // keeps these lines apart from Tokenview's.
             return *line.plu == 0 && QLatin1String(line.description) != QLatin1String("GIFT VOUCHER");
         },
         true, memberHeaders, 14, 3, 9, {6, 7, 8, 9}, 21, memberPrinted},
        {"Markdownview", SaleListingProgram::Discounts(), "Discounts Reports", "Discounts Report",
         [](const Line &line) { return line.discountAmount() != Money(); }, true, memberHeaders, 14, 3, 9, {6, 7, 8, 9}, 21,
         memberPrinted},
    };
    return list;
}

// The lines a run over Monday to Wednesday lists, in the listing's order (the ID, that is the
// order of insertion, breaks ties).
QList<Line> expectedLines(const Expected &listing, bool descending, std::optional<int> till = {})
{
    // Each line keeps its index in the fixture, which stands in for the database ID when date and
    // time are equal.
    QList<std::pair<int, Line>> picked;
    const QList<Line> all = SalesExtras::allLines();
    for (int index = 0; index < all.size(); ++index) {
        const Line &line = all[index];
        // Both ends of the date range are included, as in the query.
        if (line.date >= Monday && line.date <= Wednesday && known(line) && listing.takes(line)
            && (!till || line.till == *till))
            picked.append({index, line});
    }
    std::stable_sort(picked.begin(), picked.end(), [&](const auto &a, const auto &b) {
        // Branches compare ascending before the direction is looked at, so a descending run
        // reverses the lines only within each branch.
        if (listing.branchFirst && a.second.branch != b.second.branch)
            return a.second.branch < b.second.branch;
        // The index makes each key unique, so two lines never tie and the order is fully
        // determined. Two lines of the same date and time at indexes 4 and 7 come as 4, 7
        // ascending and 7, 4 descending.
        const auto keyA = std::tuple(a.second.date, a.second.time, a.first);
        const auto keyB = std::tuple(b.second.date, b.second.time, b.first);
        return descending ? keyB < keyA : keyA < keyB;
    });
    QList<Line> lines;
    for (const auto &entry : picked)
        lines << entry.second;
    return lines;
}

class SaleListingTest : public SalesExtrasTest
{
protected:
    // One fixed name serves every test here; the listing under test is set by the program given to
    // the form's constructor.
    QString program() const override { return QStringLiteral("Journalview"); }

    std::unique_ptr<SaleListingForm> shownForm(const Expected &listing)
    {
        // The dates are set after FormShow, so they replace whatever it puts in the pickers. No
        // run is started: each test does that itself.
        auto form = std::make_unique<SaleListingForm>(listing.program);
        form->FormShow();
        form->DateTimePicker1->setDate(Monday);
        form->DateTimePicker2->setDate(Wednesday);
        return form;
    }
};

TEST_P(SaleListingTest, EachListingShowsItsLinesInOrderWithTheirTotals)
{
    for (const Expected &listing : listings()) {
        SCOPED_TRACE(listing.name);
        ScriptedMessages script;
        auto form = shownForm(listing);
        EXPECT_EQ(form->Title(), QString::fromLatin1(listing.title));
        // Checks the extra "99" entry, present in only some of the listings.
        EXPECT_EQ(form->ComboBox2->count(), listing.tills);
        // With no till chosen the run covers all tills, which is why expectedLines is called
        // without one below.
        EXPECT_EQ(form->ComboBox2->currentIndex(), -1);
        EXPECT_EQ(form->ComboBox1->count(), 3);
        // Both directions run on the same form, so the second run also shows that an earlier
        // result is fully replaced and that the totals start again from zero.
        for (bool descending : {false, true}) {
            form->RadioGroup1->SetItemIndex(descending ? 1 : 0);
            form->SpeedButton2Click();
            const QList<Line> lines = expectedLines(listing, descending);
            ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(' ').toStdString();
            // One row more than the lines, for the headers in row 0. This is an ASSERT because the
            // loop below reads cells by these row numbers.
            ASSERT_EQ(form->Grid->rowCount(), lines.size() + 1);
            EXPECT_EQ(form->Grid->colCount(), listing.gridColumns);
            // Only the listed headers are compared; row 0 may be wider than they are.
            EXPECT_EQ(form->Grid->row(0).mid(0, listing.headers.size()), listing.headers);
            for (int row = 1; row <= lines.size(); ++row) {
                const Line &line = lines[row - 1];
                EXPECT_EQ(form->Grid->cell(listing.transactionColumn, row), QString::fromLatin1(line.number)) << row;
                EXPECT_EQ(form->Grid->cell(listing.totalColumn, row), line.totalPrice().toText()) << row;
                // The expected text uses the default locale, as a fixed date format would tie the
                // test to one machine's settings.
                EXPECT_EQ(form->Grid->cell(0, row), QLocale().toString(line.date, QLocale::ShortFormat));
                EXPECT_EQ(form->Grid->cell(1, row), line.time.toString(QStringLiteral("HH:mm:ss")));
                EXPECT_EQ(form->Grid->cell(2, row), line.branch == 1 ? QStringLiteral("Westgate") : QStringLiteral("Abbey Road"));
                // Runs for grids wider than their headers: columns 11 to 13 in Manualkeyview, none
                // in Journalview.
                for (int column = listing.headers.size(); column < listing.gridColumns; ++column)
                    EXPECT_TRUE(form->Grid->cell(column, row).isEmpty());
            }
            // The sums are taken from the fixture lines, not from the grid, so an error in the
            // cells cannot hide one in the panels.
            SalesFixture::Sums sums;
            for (const Line &line : lines) {
                ++sums.rows;
                sums.quantity += line.quantity;
                sums.discount += line.discountAmount();
                sums.sales += line.totalPrice();
            }
            EXPECT_EQ(form->PanelTransactions->text(), QString::number(sums.rows));
            EXPECT_EQ(form->PanelItems->text(), QString::number(sums.quantity));
            EXPECT_EQ(form->PanelDiscount->text(), sums.discount.toText());
            EXPECT_EQ(form->PanelSold->text(), sums.sales.toText());
        }
        // Neither run may have shown a message.
        EXPECT_TRUE(script.texts().isEmpty());
    }
}

TEST_P(SaleListingTest, NumberCellsAreColouredBySignAndTheRestCream)
{
    for (const Expected &listing : listings()) {
        SCOPED_TRACE(listing.name);
        ScriptedMessages script;
        auto form = shownForm(listing);
        form->SpeedButton2Click();
        ASSERT_TRUE(form->ReportHasRun());
        EXPECT_TRUE(form->LookOf(0, 0).bold);
        EXPECT_EQ(form->LookOf(0, 0).background, QColor(Qt::white));
        // Starts at 1 because the header row has its own look, checked just above.
        for (int row = 1; row < form->Grid->rowCount(); ++row) {
            for (int column = 0; column < listing.gridColumns; ++column) {
                const CellLook look = form->LookOf(column, row);
                // Till and cashier numbers fall under this too: they are numeric but not coloured
                // by sign.
                if (!listing.signColumns.contains(column)) {
                    EXPECT_EQ(look.background, QColor(255, 251, 240)) << column << "," << row;
                    continue;
                }
                // Reads the figure back from the cell's text. A text that is not a number would
                // convert to 0 and so be expected in yellow.
                const double value = form->Grid->cell(column, row).toDouble();
                // Below zero is red with a white pen, zero is yellow and above zero is white, the
                // last two with a black pen: "-5.00" is white on red, "0.00" black on yellow.
                const QColor background = value < 0 ? QColor(255, 0, 0) : value == 0 ? QColor(255, 255, 0) : QColor(Qt::white);
                EXPECT_EQ(look.background, background) << column << "," << row;
                EXPECT_EQ(look.pen, value < 0 ? QColor(Qt::white) : QColor(Qt::black));
            }
        }
    }
}

TEST_P(SaleListingTest, TillNinetyNineAndTheClearButtons)
{
    for (const Expected &listing : listings()) {
        // Leaves Journalview and Refundview, the listings whose till list has the extra entry.
        if (listing.tills != 22)
            continue;
        SCOPED_TRACE(listing.name);
        ScriptedMessages script;
        auto form = shownForm(listing);
        form->ComboBox2->setCurrentIndex(form->ComboBox2->count() - 1);
        ASSERT_EQ(form->ComboBox2->currentText(), QStringLiteral("99"));
        form->SpeedButton2Click();
        const QList<Line> lines = expectedLines(listing, false, 99);
        // A listing may have no line on till 99 in the fixture data; the run must then report that
        // instead of showing a grid.
        if (lines.isEmpty()) {
            EXPECT_EQ(script.texts(), QStringList{"Unable to find any records!"});
            EXPECT_FALSE(form->ReportHasRun());
        } else {
            ASSERT_EQ(form->Grid->rowCount(), lines.size() + 1);
            // Journalview heads its till column "POS" (index 10), the others "Till:" (index 11 in
            // Refundview).
            const int tillColumn = int(listing.headers.indexOf(listing.headers.contains("POS") ? "POS" : "Till:"));
            for (int row = 1; row < form->Grid->rowCount(); ++row)
                EXPECT_EQ(form->Grid->cell(tillColumn, row), QStringLiteral("99"));
        }
        // The count expected below covers every till, so this click has to drop the choice of 99
        // before the next run.
        form->SpeedButton3->click();
        // Branch entries are written as name, "=" and ID.
        form->ComboBox1->setCurrentIndex(form->ComboBox1->findText(QStringLiteral("Westgate=1")));
        form->SpeedButton2Click();
        ASSERT_TRUE(form->ReportHasRun());
        const QList<Line> all = expectedLines(listing, false);
        const int westgate = int(std::count_if(all.begin(), all.end(), [](const Line &line) { return line.branch == 1; }));
        EXPECT_EQ(form->Grid->rowCount(), westgate + 1);
        // Clears the branch. The till was cleared before, so after this click the filter must hold
        // neither.
        form->SpeedButton1->click();
        EXPECT_EQ(form->Filter().branch, std::nullopt);
        EXPECT_EQ(form->Filter().till, std::nullopt);
    }
}

TEST_P(SaleListingTest, NothingFoundKeepsTheTotalsAndRefusesToPrint)
{
    ScriptedMessages script;
    auto form = shownForm(listings()[0]);
    EXPECT_EQ(form->PanelSold->text(), QStringLiteral("0.00"));
    // Printing before the first run gives the first of the four messages expected at the end.
    form->ButtonPrintOnClick();
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    const QString sold = form->PanelSold->text();
    // Thursday lies after the end date, so this run is stopped by the date check and gives the
    // second message.
    form->DateTimePicker1->setDate(Wednesday.addDays(1));
    form->SpeedButton2Click();
    // A day without sales. Start and end are equal, which passes the date check: the expected
    // message is that nothing was found.
    form->DateTimePicker1->setDate(QDate(2020, 1, 1));
    form->DateTimePicker2->setDate(QDate(2020, 1, 1));
    form->SpeedButton2Click();
    EXPECT_FALSE(form->ReportHasRun());
    // The panels keep the figures of the last run that found lines, although printing is refused
    // again.
    EXPECT_EQ(form->PanelSold->text(), sold);
    form->ButtonPrintOnClick();
    // One message per refused step, in order; the successful run in between adds none.
    EXPECT_EQ(script.texts(), (QStringList{"Please Run Report first!", "The Start Date must be less than the End Date!",
                                           "Unable to find any records!", "Please Run Report first!"}));
}

TEST_P(SaleListingTest, PrintsTheSlotsInTheirOrderWithTheFooterTotals)
{
    for (const Expected &listing : listings()) {
        SCOPED_TRACE(listing.name);
        ScriptedMessages script;
        auto form = shownForm(listing);
        form->SpeedButton2Click();
        ASSERT_TRUE(form->ReportHasRun());
        // The name carries both the listing and the database, so no run overwrites another's file.
        const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/%1-%2.pdf")
                                .arg(QString::fromLatin1(listing.name).toLower(), isPostgres() ? "pg" : "sqlite");
        PreviewCapture preview;
        // Must come before the print click, which is what opens the preview to be captured.
        preview.expectNext(script, pdf);
        form->ButtonPrintOnClick();
        ASSERT_TRUE(preview.written);
        const QList<QStringList> pages = pdfPages(pdf);
        ASSERT_EQ(pages.size(), 1);
        // Joined and reduced to single spaces, so the checks below do not depend on how the page
        // text is split into pieces.
        const QString text = pages[0].join(QLatin1Char(' ')).simplified();
        EXPECT_TRUE(text.startsWith(QString::fromLatin1(listing.printTitle))) << text.toStdString();
        // The headers must follow each other directly, so an empty slot may print nothing: in
        // Manualkeyview one lies between Total Price and Till.
        EXPECT_TRUE(text.contains(listing.printedHeaders.join(QLatin1Char(' ')))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Start Date: ") + QLocale().toString(Monday, QLocale::ShortFormat)));
        EXPECT_TRUE(text.contains(QStringLiteral("Transactions: ") + form->PanelTransactions->text()));
        EXPECT_TRUE(text.contains(QStringLiteral("Items: ") + form->PanelItems->text()));
        EXPECT_TRUE(text.contains(QStringLiteral("Discounts: ") + form->PanelDiscount->text()));
        EXPECT_TRUE(text.contains(QStringLiteral("Total Price: ") + form->PanelSold->text()));
        EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1")));
        // Every row's transaction number, in grid order.
        int from = 0;
        for (int row = 1; row < form->Grid->rowCount(); ++row) {
            // The trailing space keeps a number from matching the start of a longer one, as "12"
            // would in "123". Searching from the last match checks the order as well as the
            // presence.
            const int at = text.indexOf(form->Grid->cell(listing.transactionColumn, row) + QLatin1Char(' '), from);
            EXPECT_GE(at, 0) << row;
            // A miss gives -1, and the maximum then keeps the last position found. The search
            // resumes at the match itself, so neighbouring rows of one transaction may match the
            // same place.
            from = std::max(from, at);
        }
    }
}

TEST_P(SaleListingTest, LongTextsStopAtTheirColumnsOnPaper)
{
    // The longest texts the data holds, large figures; the names far longer than their columns.
    LongTexts::fill(session());
    for (const Expected &listing : listings()) {
        SCOPED_TRACE(listing.name);
        ScriptedMessages script;
        auto form = shownForm(listing);
        form->SpeedButton2Click();
        ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
        // The output folder may not exist yet when this test runs alone.
        QDir().mkpath(QStringLiteral(REPORT_TEST_OUTPUT));
        PreviewCapture preview;  // fails the test for texts over each other, off the page or figures cut
        preview.expectNext(script, QStringLiteral(REPORT_TEST_OUTPUT "/%1-long-%2.pdf")
                                       .arg(QString::fromLatin1(listing.name).toLower(), isPostgres() ? "pg" : "sqlite"));
        form->ButtonPrintOnClick();
        // Unlike the ordinary data, the long data may fill more than one page.
        ASSERT_GE(preview.pages, 1);
        const QString texts = preview.pageTexts.first().join(QLatin1Char('|'));
        // 0x2026 is the "…" that marks a cut text.
        EXPECT_TRUE(texts.contains(QChar(0x2026))) << texts.toStdString();  // the names cut at their columns
    }
}

TEST_P(SaleListingTest, AFailingQueryTakesTheFailedRunPath)
{
    ScriptedMessages script;
    auto form = shownForm(listings()[2]);
    // Dropped only once the form is shown, so that opening it still finds the table; the run's
    // query joins BRANCHES and fails.
    dropTable(QStringLiteral("BRANCHES"));
    form->SpeedButton2Click();
    EXPECT_FALSE(form->ReportHasRun());
    // A failed run must leave the form usable.
    EXPECT_TRUE(form->isEnabled());
    ASSERT_EQ(script.texts().size(), 1);
    // Only the fixed start is compared, as the database's own error text differs between systems.
    EXPECT_TRUE(script.texts().first().startsWith(QStringLiteral("The report could not be run: ")));
}

// Supplies the parameters for the TEST_P cases above, which would not run without it.
INSTANTIATE_DATABASE_TEST(SaleListingTest);

} // namespace
