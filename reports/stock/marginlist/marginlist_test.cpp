/*
 * Checks the profit listing against rows and sums that expected() works out from the fixture's own
 * till sales. The form tests set the filter controls, run the report, and compare grid, panels and
 * stored sums with that result for combinations of order, branch and till. Others check that an
 * empty run keeps the old panels, how cells are coloured, what a failed query shows and what
 * appears in the PDF. ScriptedMessages collects the messages, so a test can also show that none
 * appeared.
 */
#include "reports/stock/marginlist/mainform.h"
#include "testsupport/longtexts.h"

#include <QDir>

#include "common/forms/look.h"
#include "core/formats.h"
#include "platform/report/testing/pdftext.h"
#include "reports/shell/testing/previewcapture.h"
#include "reports/stock/testing/profitfixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QToolButton>

namespace {

using namespace ProfitFixture;

// Row 0 of the grid, joined with bars like the other rows so that whole lists can be compared.
const QString Header = QStringLiteral("Date|Time|PLU|Description|Qty|Sold Price|Discount|Total Price|Cost Price|VAT|Profit|POS|Branch");

// The rows include the heading, so a size of 1 means that no sale matched.
struct Expected
{
    QStringList rows;
    QStringList panels;  // lines, items, discount, sold, cost
    QString vat;
    QString profit;
};

// Every line of the range at the branch and till, as the test reads its own rows: by branch,
// then date, time (none first) and the order the lines were stored, all turned round when
// descending within each branch.
Expected expected(std::optional<int> branch, std::optional<int> till, bool descending, const QDate &start = RangeStart,
                  const QDate &end = RangeEnd)
{
    // The stored position is kept because it decides between sales with the same date and time.
    QList<std::pair<int, TillSale>> lines;  // stored order, sale
    const QList<TillSale> sales = allSales();
    for (int index = 0; index < sales.size(); ++index) {
        const TillSale &s = sales[index];
        // Both end dates count. Till 0 is a real filter value here; no till at all is an empty
        // optional.
        if (inBranch(s.branch, branch) && (!till || s.till == *till) && s.date >= start && s.date <= end)
            lines.append({index, s});
    }
    std::sort(lines.begin(), lines.end(), [descending](const auto &a, const auto &b) {
        // Branches stay ascending in both orders; descending turns only the lines within a branch.
        if (a.second.branch != b.second.branch)
            return a.second.branch < b.second.branch;
        // A sale without a time gets -1, which sorts before midnight's 0. Stored positions differ,
        // so no two keys of a branch are equal and the unstable std::sort still gives one fixed
        // order.
        const auto key = [](const auto &line) {
            return std::make_tuple(line.second.date, line.second.time.isValid() ? line.second.time.msecsSinceStartOfDay() : -1,
                                   line.first);
        };
        // Swapping the operands reverses the whole key, stored position included: of two sales at
        // the same moment stored third and fifth, the fifth comes first when descending.
        return descending ? key(b) < key(a) : key(a) < key(b);
    });
    Expected result;
    result.rows << Header;
    qint64 items = 0;
    double discount = 0, sold = 0, cost = 0, vatSum = 0, profitSum = 0;
    for (const auto &[index, s] : lines) {
        const double t = money(s.total).toDouble();
        const double c = money(s.cost).toDouble();
        // The total includes VAT: 110.00 at 20% is 110 / 1.2 = 91.67 net, so VAT is 18.33, and a
        // cost of 40.00 leaves a profit of 51.67.
        const double net = t / (1 + s.rate / 100);
        const QString vat = cents(t - net);
        const QString profit = cents(net - c);
        // A sale without a time or a PLU gives an empty cell, so the row still has all thirteen
        // columns.
        result.rows << QStringList{QLocale().toString(s.date, QLocale::ShortFormat),
                                   s.time.isValid() ? s.time.toString(QStringLiteral("HH:mm:ss")) : QString(),
                                   s.plu ? QString::fromLatin1(s.plu) : QString(),
                                   ProfitReportTest::saleDescription(s),
                                   QString::number(s.quantity),
                                   cents(money(s.each).toDouble()),
                                   cents(money(s.discount).toDouble()),
                                   cents(t),
                                   cents(c),
                                   vat,
                                   profit,
                                   QString::number(s.till),
                                   branchName(s.branch)}
                           .join(QLatin1Char('|'));
        // Adds quantities, so a returned article lowers the count of items while still counting as
        // a line.
        items += s.quantity;
        discount += money(s.discount).toDouble();
        sold += t;
        cost += c;
        // Adds the rounded figures as shown. Two lines with 18.333 VAT give 18.33 + 18.33 = 36.66,
        // where the unrounded sum would show 36.67.
        vatSum += vat.toDouble();
        profitSum += profit.toDouble();
    }
    // Counts the sale lines, not the rows, which also hold the heading.
    result.panels = {QString::number(lines.size()), QString::number(items), cents(discount), cents(sold), cents(cost)};
    result.vat = cents(vatSum);
    result.profit = cents(profitSum);
    return result;
}

class MarginlistTest : public ProfitReportTest
{
protected:
    QString program() const override { return QStringLiteral("Marginlist"); }

    // Sets the fixture's range after the form is shown, in place of defaults that depend on the
    // current day.
    std::unique_ptr<Marginlist::TForm1> shownForm()
    {
        auto form = std::make_unique<Marginlist::TForm1>();
        form->FormShow();
        form->DateTimePickerStartDate->setDate(RangeStart);
        form->DateTimePickerEndDate->setDate(RangeEnd);
        return form;
    }
    // Uses the same order as Expected::panels, so the two lists can be compared as they are.
    static QStringList panelTexts(const Marginlist::TForm1 &form)
    {
        return {form.PanelSales->text(), form.PanelItems->text(), form.PanelDiscount->text(), form.PanelSold->text(),
                form.PanelCost->text()};
    }
};

TEST_P(MarginlistTest, StartsWithEveryBranchAndTillDescending)
{
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), QStringLiteral("Profit Report Sales Listing"));
    EXPECT_EQ(form->ComboBoxTill->count(), 22);
    EXPECT_EQ(form->ComboBoxTill->itemText(0), QStringLiteral("0"));
    EXPECT_EQ(form->ComboBoxTill->itemText(21), QStringLiteral("99"));
    // Index -1 on both combos means that the first run covers all tills and branches.
    EXPECT_EQ(form->ComboBoxTill->currentIndex(), -1);
    EXPECT_EQ(form->ComboBoxBranch->currentIndex(), -1);
    EXPECT_EQ(form->RadioGroupByDate->ItemIndex(), 1);
    EXPECT_EQ(panelTexts(*form), (QStringList{"0", "0", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(rows(*form->Grid), QStringList{Header});
    form->ButtonPrintOnClick();
    // Puts the start one day after the end, so the run is refused. The two messages are then
    // expected in the order of the clicks.
    form->DateTimePickerStartDate->setDate(RangeEnd.addDays(1));
    form->SpeedButtonRunReportClick();
    EXPECT_EQ(script.texts(), (QStringList{"Please Run Report first!", "The Start Date must be less than the End Date!"}));
}

TEST_P(MarginlistTest, EveryBranchTillAndOrderGivesTheTestsOwnLines)
{
    ScriptedMessages script;
    auto form = shownForm();
    for (bool descending : {false, true}) {
        for (std::optional<int> branch : {std::optional<int>(), std::optional<int>(1), std::optional<int>(2)}) {
            // Till 0 is among the cases to show that it filters like any other till and is not
            // taken for "no till".
            for (std::optional<int> till : {std::optional<int>(), std::optional<int>(0), std::optional<int>(1), std::optional<int>(99)}) {
                const Expected want = expected(branch, till, descending);
                // A combination without sales would bring up the "Unable to find any records!"
                // message and spoil the check for no messages at the end; the next test covers
                // that case.
                if (want.rows.size() == 1)
                    continue;
                // Uses -1 for "none", since 0 is a till number.
                SCOPED_TRACE(std::to_string(descending) + " " + std::to_string(branch.value_or(-1)) + " "
                             + std::to_string(till.value_or(-1)));
                form->RadioGroupByDate->SetItemIndex(descending ? 1 : 0);
                form->ComboBoxBranch->setCurrentIndex(
                    branch ? form->ComboBoxBranch->findText(branchName(*branch) + '=' + QString::number(*branch)) : -1);
                // findText() looks for the whole text by default, so "1" does not find "10".
                form->ComboBoxTill->setCurrentIndex(till ? form->ComboBoxTill->findText(QString::number(*till)) : -1);
                form->SpeedButtonRunReportClick();
                ASSERT_TRUE(form->ReportHasRun());
                EXPECT_EQ(rows(*form->Grid), want.rows);
                EXPECT_EQ(panelTexts(*form), want.panels);
                EXPECT_EQ(Formats::fixed2(form->TotalVAT), want.vat);
                EXPECT_EQ(Formats::fixed2(form->TotalProfit), want.profit);
            }
        }
    }
    EXPECT_TRUE(script.texts().isEmpty());
}

TEST_P(MarginlistTest, ATillWithoutLinesKeepsTheLastPanelsAndClearsBringEverythingBack)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->SpeedButtonRunReportClick();
    ASSERT_TRUE(form->ReportHasRun());
    // Kept from a run that found lines, to compare with after the empty one.
    const QStringList panels = panelTexts(*form);
    form->ComboBoxTill->setCurrentIndex(form->ComboBoxTill->findText(QStringLiteral("7")));
    form->ComboBoxBranch->setCurrentIndex(0);
    form->SpeedButtonRunReportClick();
    EXPECT_EQ(script.texts(), QStringList{"Unable to find any records!"});
    // The empty run also cancels the earlier one, so printing is refused again although the panels
    // still show the old sums.
    EXPECT_FALSE(form->ReportHasRun());
    EXPECT_EQ(panelTexts(*form), panels);
    form->ButtonPrintOnClick();
    EXPECT_EQ(script.texts().last(), QStringLiteral("Please Run Report first!"));
    // Clicks the buttons themselves instead of calling the handlers, so their connection to the
    // form is tested too.
    form->SpeedButtonClearTill->click();
    form->SpeedButtonClearBranch->click();
    form->SpeedButtonRunReportClick();
    // No control for the order was touched, so the full listing comes back in the default
    // descending order.
    EXPECT_EQ(rows(*form->Grid), expected(std::nullopt, std::nullopt, true).rows);
}

TEST_P(MarginlistTest, CellsAreColouredBySignAndTheRestCream)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->SpeedButtonRunReportClick();
    ASSERT_TRUE(form->ReportHasRun());
    const ReportGrid &grid = *form->Grid;
    // -1 means not found. Row 0 is the heading, so a row that was found is greater than 0.
    int returned = -1, noDiscount = -1, priced = -1;
    for (int row = 1; row < grid.rowCount(); ++row) {
        if (grid.cell(4, row) == QLatin1String("-1") && grid.cell(2, row) == QLatin1String("0000000104"))
            returned = row;
        if (grid.cell(6, row) == QLatin1String("0.00") && noDiscount < 0)
            noDiscount = row;
        if (grid.cell(5, row).toDouble() > 0 && priced < 0)
            priced = row;
    }
    // These stop the test before LookOf() is asked about row -1.
    ASSERT_GT(returned, 0);
    ASSERT_GT(noDiscount, 0);
    ASSERT_GT(priced, 0);
    using Marginlist::ProfitListing;
    // Column 7 is the total price, negative on a returned line, hence the red ground; the quantity
    // in column 4 of that row is written in white.
    EXPECT_EQ(ProfitListing::LookOf(grid, 7, returned).background.rgb(), QColor(255, 0, 0).rgb());
    EXPECT_EQ(ProfitListing::LookOf(grid, 4, returned).pen.rgb(), QColor(Qt::white).rgb());
    // A discount of exactly 0.00 is yellow, while a positive sold price in column 5 stays white.
    EXPECT_EQ(ProfitListing::LookOf(grid, 6, noDiscount).background.rgb(), QColor(255, 255, 0).rgb());
    EXPECT_EQ(ProfitListing::LookOf(grid, 5, priced).background.rgb(), QColor(Qt::white).rgb());
    // VAT in column 9 is not coloured by sign: it keeps the cream ground even on the returned
    // line.
    EXPECT_EQ(ProfitListing::LookOf(grid, 9, returned).background.rgb(), QColor(255, 251, 240).rgb());
    EXPECT_TRUE(ProfitListing::LookOf(grid, 3, 0).bold);
}

TEST_P(MarginlistTest, AFailingQueryEndsTheRunWithTheErrorShown)
{
    ScriptedMessages script;
    auto form = shownForm();
    // Dropped after the form is shown, so that opening the form succeeds and the run is what
    // fails.
    session().execute(QStringLiteral("DROP TABLE TRANSACTIONS"));
    form->SpeedButtonRunReportClick();
    EXPECT_FALSE(form->ReportHasRun());
    EXPECT_TRUE(form->isEnabled());
    // Stops here if there is no message, because first() must not be called on an empty list.
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith("The report could not be run: "));
}

TEST_P(MarginlistTest, PrintsEveryLineWithTheSevenFooterFigures)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->SpeedButtonRunReportClick();
    ASSERT_TRUE(form->ReportHasRun());
    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/marginlist-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
    PreviewCapture preview;
    // Has to be set up before the click, since the preview opens during it; written then tells
    // whether the PDF was made.
    preview.expectNext(script, pdf);
    form->ButtonPrintOnClick();
    ASSERT_TRUE(preview.written);
    const QString text = pdfText(pdf).simplified();
    // startsWith() also fixes the order on the page: title, dates, then the thirteen headings.
    EXPECT_TRUE(text.startsWith("Profit Report Sales Listing Start Date: " + QLocale().toString(RangeStart, QLocale::ShortFormat)
                                + " End Date: " + QLocale().toString(RangeEnd, QLocale::ShortFormat)
                                + " Date Time PLU Description Qty Sold Price Discount Total Price Cost Price VAT Profit POS Branch"));
    // Starts at 1 because the heading row was checked just above.
    for (int row = 1; row < form->Grid->rowCount(); ++row) {
        // An empty time or PLU would leave two blanks in the joined row; simplified() brings it in
        // line with the PDF text.
        const QString line = form->Grid->row(row).join(QLatin1Char(' ')).simplified();
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
    }
    // Checks that each caption stands next to its own figure. Five figures come from the panels,
    // and VAT and profit from the sums stored by the run.
    EXPECT_TRUE(text.contains("Sales: " + form->PanelSales->text() + " Items: " + form->PanelItems->text() + " Discounts: "
                              + form->PanelDiscount->text() + " Total Price: " + form->PanelSold->text() + " Total Cost: "
                              + form->PanelCost->text() + " VAT: " + Formats::fixed2(form->TotalVAT)
                              + " Profit: " + Formats::fixed2(form->TotalProfit)));
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(MarginlistTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    // Filled before the form exists, so its lists and the run both meet the long texts.
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    form->SpeedButtonRunReportClick();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    // The click is passed as a function, so that the helper can prepare for the preview before it
    // opens.
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/marginlist-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintOnClick(); });
    EXPECT_GE(preview.pages, 1);
}

// Without this line the TEST_P cases above would not run on any database.
INSTANTIATE_DATABASE_TEST(MarginlistTest);

} // namespace
