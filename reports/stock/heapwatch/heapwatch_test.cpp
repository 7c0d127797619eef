/*
 * Runs the most-stock form against a test database and compares its grid, messages and printed PDF
 * with results worked out separately from the fixture's data. Most tests go the same way: open the
 * form with shownForm, choose branch and count, run with SpeedButton2Click, then read the grid as
 * lines of cells joined by "|". expectedGrid repeats the report's selection, order and sums in
 * plain C++, so a change to the report's rules has to be made there as well. ScriptedMessages
 * collects the message texts the tests check.
 */
#include "reports/stock/heapwatch/mainform.h"
#include "testsupport/longtexts.h"

#include <QDir>

#include "platform/report/testing/pdftext.h"
#include "reports/shell/testing/previewcapture.h"
#include "reports/stock/testing/profitfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

namespace {

using namespace ProfitFixture;

// Eleven cells; the double bar after "DEPARTMENT:" is the empty eighth column.
const QString Header = QStringLiteral("PLU:|BRANCH:|DESCRIPTION:|SKU:|SERIAL NO:|CATEGORY:|DEPARTMENT:||TOTAL@COST:|TOTAL@SELL:|QUANTITY:");
// Ten bars, which is a row of eleven empty cells.
const QString EmptyRow = QStringLiteral("||||||||||");

// The stock rows with most stock, worked out from the fixture: an empty quantity is 0, ties go
// by PLU, then branch.
QStringList expectedGrid(std::optional<int> branch, int count)
{
    // A stock row whose PLU has no product is dropped, as the report's join on PRODUCTS drops it.
    QList<Stock> stock;
    for (const Stock &row : allStock()) {
        if (inBranch(row.branch, branch) && productOf(row.plu))
            stock << row;
    }
    // The three keys mirror the query's ORDER BY: quantity downwards, then PLU and branch upwards.
    // Without the last two, tied rows could come in a different order than the report's.
    std::sort(stock.begin(), stock.end(), [](const Stock &a, const Stock &b) {
        const int qa = a.quantity.value_or(0), qb = b.quantity.value_or(0);
        if (qa != qb)
            return qa > qb;
        const int plu = qstrcmp(a.plu, b.plu);
        return plu != 0 ? plu < 0 : a.branch < b.branch;
    });
    QStringList rows{Header};
    double cost = 0, retail = 0;
    qint64 quantity = 0;
    // mid() takes what there is when fewer than count rows exist.
    for (const Stock &row : stock.mid(0, count)) {
        const Product &p = *productOf(row.plu);
        const int qty = row.quantity.value_or(0);
        const double atCost = money(p.cost).toDouble() * qty;
        const double atRetail = money(p.retail).toDouble() * qty;
        rows << QStringList{p.plu, branchName(row.branch), p.description, p.sku,
                            qstrcmp(p.plu, "0000000107") == 0 ? "SN-107" : "", p.category.name, p.department.name, "",
                            cents(atCost), cents(atRetail), QString::number(qty)}
                    .join(QLatin1Char('|'));
        cost += atCost;
        retail += atRetail;
        quantity += qty;
    }
    // Eight bars after the caption put the sums into cells 8, 9 and 10, under cost, sell and
    // quantity.
    const QString sums = QStringLiteral("||||||||%1|%2|%3").arg(cents(cost), cents(retail)).arg(quantity);
    // Both totals rows carry the same sums, with the two empty rows between them.
    rows << "TOTALS:" + sums << EmptyRow << EmptyRow << "OVERALL TOTALS:" + sums;
    return rows;
}

class HeapwatchTest : public ProfitReportTest
{
protected:
    QString program() const override { return QStringLiteral("Heapwatch"); }

    std::unique_ptr<Heapwatch::TForm1> shownForm()
    {
        auto form = std::make_unique<Heapwatch::TForm1>();
        form->FormShow();
        return form;
    }
    static void chooseBranch(Heapwatch::TForm1 &form, std::optional<int> branch)
    {
        // The items read "NAME=id", such as "ZEALAND=4", and index -1 stands for all branches.
        // findText also returns -1 when nothing matches, so a name missing from the list would
        // choose all branches too.
        form.ComboBox2->setCurrentIndex(
            branch ? form.ComboBox2->findText(branchName(*branch) + '=' + QString::number(*branch)) : -1);
    }
};

TEST_P(HeapwatchTest, OffersNineteenCountsWithoutOneHundredAndEighty)
{
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), QStringLiteral("PLU Most Stock Report"));
    QStringList counts;
    for (int index = 0; index < form->ComboBox1->count(); ++index)
        counts << form->ComboBox1->itemText(index);
    EXPECT_EQ(counts, (QStringList{"10", "20", "30", "40", "50", "60", "70", "80", "90", "100", "110", "120", "130", "140",
                                   "150", "160", "170", "190", "200"}));
    EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("10"));
    EXPECT_EQ(form->ComboBox2->count(), 3);
    EXPECT_EQ(form->ComboBox2->currentIndex(), -1);
    EXPECT_EQ(form->PanelOverallTotal->text(), QStringLiteral("0"));
    // No report has run yet, so printing has to answer with the message instead of a preview.
    form->ButtonPrintOnClick();
    EXPECT_EQ(script.texts(), QStringList{"Please Run Report first!"});
}

TEST_P(HeapwatchTest, EveryBranchAndCountGivesTheTestsOwnRows)
{
    ScriptedMessages script;
    auto form = shownForm();
    // No branch and each of three branches, with two counts: 10 can cut the list, while 20 is more
    // than the twelve stock rows and lists whatever the branch has.
    for (std::optional<int> branch : {std::optional<int>(), std::optional<int>(1), std::optional<int>(2), std::optional<int>(3)}) {
        for (const char *count : {"10", "20"}) {
            SCOPED_TRACE(std::to_string(branch.value_or(0)) + " " + count);
            chooseBranch(*form, branch);
            form->ComboBox1->setCurrentText(QString::fromLatin1(count));
            form->SpeedButton2Click();
            ASSERT_TRUE(form->ReportHasRun());
            const QStringList expected = expectedGrid(branch, QString::fromLatin1(count).toInt());
            EXPECT_EQ(rows(*form->Grid), expected);
            // Field 10 of the last row is the overall quantity, which the panel must repeat.
            EXPECT_EQ(form->PanelOverallTotal->text(), expected.last().section('|', 10));
        }
    }
    EXPECT_TRUE(script.texts().isEmpty());
}

// Ten of the twelve stock rows: the tied sevens and fours by PLU, the empty, zero and negative
// stock last and left out.
TEST_P(HeapwatchTest, TiesGoByPluAndEmptyStockCountsAsZero)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->SpeedButton2Click();
    const QStringList grid = rows(*form->Grid);
    QStringList plus;
    // Row 0 is the header; fields 0 and 1 are PLU and branch, enough to tell the stock rows apart.
    for (int row = 1; row <= 10; ++row)
        plus << grid[row].section('|', 0, 1);
    EXPECT_EQ(plus, (QStringList{"0000000105|HARBOUR", "0000000104|UPTOWN", "0000000101|HARBOUR", "0000000102|UPTOWN",
                                 "0000000107|UPTOWN", "0000000103|HARBOUR", "0000000108|HARBOUR", "0000000103|KELSTON",
                                 "0000000101|UPTOWN", "0000000102|HARBOUR"}));
    EXPECT_TRUE(grid.contains("0000000101|UPTOWN|ARAN JUMPER|NK-1||WOMENSWEAR|KNITWEAR TOPS||0.00|0.00|0"));
    form->ComboBox1->setCurrentText(QStringLiteral("20"));
    form->SpeedButton2Click();
    // Negative stock gives negative values: -2 pieces at 20.00 cost and 60.00 retail are -40.00
    // and -120.00. A count of 20 is needed to reach this row, as it sorts behind the zeros.
    EXPECT_TRUE(rows(*form->Grid).contains("0000000101|KELSTON|ARAN JUMPER|NK-1||WOMENSWEAR|KNITWEAR TOPS||-40.00|-120.00|-2"));
}

TEST_P(HeapwatchTest, ABranchWithoutStockAndClearAgain)
{
    ScriptedMessages script;
    // Added before the form is shown, so that the branch is in the list the test chooses from.
    addBranch(4, QStringLiteral("ZEALAND"));
    auto form = shownForm();
    chooseBranch(*form, std::nullopt);
    form->ComboBox2->setCurrentIndex(form->ComboBox2->findText(QStringLiteral("ZEALAND=4")));
    form->SpeedButton2Click();
    // Without stock rows the header, both totals rows and the two empty rows between them remain,
    // with zero sums.
    EXPECT_EQ(rows(*form->Grid), (QStringList{Header, "TOTALS:||||||||0.00|0.00|0", EmptyRow, EmptyRow,
                                              "OVERALL TOTALS:||||||||0.00|0.00|0"}));
    // The button itself is clicked here, not its handler called, so the connection between the two
    // is tested as well.
    form->SpeedButton1->click();
    EXPECT_EQ(form->ComboBox2->currentIndex(), -1);
    form->SpeedButton2Click();
    EXPECT_EQ(rows(*form->Grid), expectedGrid(std::nullopt, 10));
}

TEST_P(HeapwatchTest, AFailingQueryEndsTheRunWithTheErrorShown)
{
    ScriptedMessages script;
    auto form = shownForm();
    // Dropped only after the form is open, so that the failure comes from the run and not from
    // opening.
    session().execute(QStringLiteral("DROP TABLE BRANCHSTOCK"));
    form->SpeedButton2Click();
    EXPECT_FALSE(form->ReportHasRun());
    EXPECT_TRUE(form->isEnabled());
    // Stops the test when there is no message, since first() must not be called on an empty list.
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith("The report could not be run: "));
}

TEST_P(HeapwatchTest, PrintsTheHeaderRowAndEveryRowUnderTheCountsTitle)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBox1->setCurrentText(QStringLiteral("20"));
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    // One file name per database, so that one run does not overwrite the other's PDF.
    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/heapwatch-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
    PreviewCapture preview;
    // Has to be set up before the click, because the preview opens during it.
    preview.expectNext(script, pdf);
    form->ButtonPrintOnClick();
    ASSERT_TRUE(preview.written);
    const QString text = pdfText(pdf).simplified();
    EXPECT_TRUE(text.startsWith("20 PLU Most Stock Report PLU: BRANCH: DESCRIPTION:"));
    for (int row = 0; row < form->Grid->rowCount(); ++row) {
        // simplified() folds the gaps left by empty cells into single spaces, which is how the PDF
        // text was treated above. The two empty rows come out empty and are skipped.
        const QString line = form->Grid->row(row).join(QLatin1Char(' ')).simplified();
        if (!line.isEmpty()) {
            EXPECT_TRUE(text.contains(line)) << line.toStdString();
        }
    }
    EXPECT_TRUE(text.contains("Overall Totals: " + form->PanelOverallTotal->text()));
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(HeapwatchTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    // The data is replaced before the form opens and the report runs, so both work with the long
    // texts.
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBox1->setCurrentText(QStringLiteral("20"));
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/heapwatch-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintOnClick(); });
    EXPECT_GE(preview.pages, 1);
}

// TEST_P cases run only when instantiated with parameters; without this line the tests above would
// not run.
INSTANTIATE_DATABASE_TEST(HeapwatchTest);

} // namespace
