/*
 * Drives the sellers report form against a test database and compares its grid, messages and
 * printed PDF with results worked out separately. The expected grid is computed in C++ from the
 * fixture's sale lines, so a mistake in the report's SQL is not repeated in the expectation. Rows
 * are compared as texts with their cells joined by a bar. Each test sets up its message script
 * before the form, then sets the form's controls and calls its click handlers directly.
 */
#include "reports/stock/bestworst/mainform.h"
#include "testsupport/longtexts.h"

#include <QDir>

#include "platform/report/testing/pdftext.h"
#include "reports/shell/testing/previewcapture.h"
#include "reports/stock/testing/profitfixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QToolButton>

#include <map>

namespace {

using namespace ProfitFixture;

// The captions in grid column order. An empty row is ten bars, the separators between eleven empty
// cells.
const QString Header = QStringLiteral("BRANCH|PLU|SUPPLIER|SKU|DEPARTMENT|BRAND|CATEGORY|DESCRIPTION|COST|SELL|QUANTITY");
const QString EmptyRow = QStringLiteral("||||||||||");

// What one branch sold of one PLU in the range, before ranking.
struct Seller
{
    int branch;
    QString plu;
    qint64 quantity = 0;
    Money cost;
    Money sell;
    QString sku;          // the smallest stored on the lines; empty when none
    QString description;  // likewise
};

// Follows SQL's MIN, which skips nulls: a null value leaves the held text, and a null held text
// gives way to the first real one. With "B" held, "A" replaces it and "C" does not.
QString smallest(const QString &held, const QString &value, bool first)
{
    if (value.isNull())
        return held;
    return first || held.isNull() || value < held ? value : held;
}

// The best (or worst) sellers worked out from the fixture's lines: per branch and PLU of a
// product, the range's quantity, cost and sales; ties by PLU, then branch.
QStringList expectedGrid(std::optional<int> branch, int count, bool worst, const QDate &start = RangeStart,
                         const QDate &end = RangeEnd)
{
    // Keyed by branch and PLU like the report's GROUP BY, so the same PLU at two branches makes
    // two sellers.
    std::map<std::pair<int, QString>, Seller> sellers;
    for (const TillSale &sale : allSales()) {
        const Product *p = productOf(sale.plu);
        // The same filter as the report's WHERE: the line must belong to a known product and the
        // chosen branch, and both end dates count.
        if (!p || !inBranch(sale.branch, branch) || sale.date < start || sale.date > end)
            continue;
        const auto key = std::make_pair(sale.branch, QString::fromLatin1(sale.plu));
        // Must be asked before the next line, because operator[] creates the entry and the key
        // would then always be found.
        const bool first = !sellers.count(key);
        Seller &seller = sellers[key];
        seller.branch = sale.branch;
        seller.plu = key.second;
        // Returns carry negative quantities, so a seller's sum can fall below zero.
        seller.quantity += sale.quantity;
        seller.cost += money(sale.cost);
        seller.sell += money(sale.total);
        // A group's first line starts from a null text, so its own SKU is taken unless that is
        // null too.
        seller.sku = smallest(first ? QString() : seller.sku, ProfitReportTest::saleSku(sale).toString(), false);
        seller.description = smallest(first ? QString() : seller.description, ProfitReportTest::saleDescription(sale), false);
    }
    QList<Seller> list;
    for (const auto &[key, seller] : sellers)
        list << seller;
    // Worst reverses the quantity alone. PLU and branch together are unique in the list, so no two
    // sellers compare equal and the result does not depend on std::sort being unstable.
    std::sort(list.begin(), list.end(), [worst](const Seller &a, const Seller &b) {
        if (a.quantity != b.quantity)
            return worst ? a.quantity < b.quantity : a.quantity > b.quantity;
        return a.plu != b.plu ? a.plu < b.plu : a.branch < b.branch;
    });
    QStringList rows{Header};
    double cost = 0, sell = 0;
    qint64 quantity = 0;
    // mid() returns what there is when fewer sellers than count exist.
    for (const Seller &s : list.mid(0, count)) {
        // Never null here: lines without a product were skipped while the sellers were gathered.
        const Product &p = *productOf(s.plu.toLatin1().constData());
        rows << QStringList{branchName(s.branch), s.plu, p.supplier.name, s.sku, p.department.name, p.brand.name,
                            p.category.name, s.description, cents(s.cost.toDouble()), cents(s.sell.toDouble()),
                            QString::number(s.quantity)}
                    .join(QLatin1Char('|'));
        // Adds the rounded figure shown in the row, as the report does; summing the unrounded
        // amounts could differ by a cent.
        cost += cents(s.cost.toDouble()).toDouble();
        sell += cents(s.sell.toDouble()).toDouble();
        quantity += s.quantity;
    }
    // The seven leading bars come after a caption in column 1 and so put the cost in column 8, the
    // sales in 9 and the quantity in 10.
    const QString sums = QStringLiteral("|||||||%1|%2|%3").arg(cents(cost), cents(sell)).arg(quantity);
    rows << "|TOTALS:" + sums << EmptyRow << EmptyRow << "|OVERALL TOTALS:" + sums;
    return rows;
}

class BestworstTest : public ProfitReportTest
{
protected:
    QString program() const override { return QStringLiteral("Bestworst"); }

    // The dates are set after FormShow, so the fixture's range is what a later run uses.
    std::unique_ptr<Bestworst::TForm1> shownForm()
    {
        auto form = std::make_unique<Bestworst::TForm1>();
        form->FormShow();
        form->DateTimePickerStart->setDate(RangeStart);
        form->DateTimePickerEnd->setDate(RangeEnd);
        return form;
    }
    // Entries read name=id. No branch is index -1, which the report takes as every branch;
    // findText also returns -1 for a text it does not find, so the text built here must match the
    // entry exactly.
    static void chooseBranch(Bestworst::TForm1 &form, std::optional<int> branch)
    {
        form.ComboBoxBranch->setCurrentIndex(
            branch ? form.ComboBoxBranch->findText(branchName(*branch) + '=' + QString::number(*branch)) : -1);
    }
};

TEST_P(BestworstTest, StartsWithTenBestSellersOfEveryBranch)
{
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), QStringLiteral("PLU Sellers Report"));
    EXPECT_EQ(form->ComboBoxQty->count(), 20);
    EXPECT_EQ(form->ComboBoxQty->itemText(19), QStringLiteral("200"));
    EXPECT_EQ(form->ComboBoxQty->currentText(), QStringLiteral("10"));
    EXPECT_EQ(form->ComboBoxBranch->currentIndex(), -1);
    EXPECT_EQ(form->RadioGroupBW->ItemIndex(), 0);
    EXPECT_EQ(form->PanelOverallTotal->text(), QStringLiteral("0"));
    form->ButtonPrintOnClick();
    // One day past the end is the smallest reversed range. Equal dates are accepted, as the
    // one-day range in ClearReportsEveryBranchAgain shows.
    form->DateTimePickerStart->setDate(RangeEnd.addDays(1));
    form->SpeedButtonRunRepClick();
    // The messages in the order they came: printing before a run, then the reversed range.
    EXPECT_EQ(script.texts(), (QStringList{"Please Run Report first!", "The Start Date must be less than the End Date!"}));
    EXPECT_FALSE(form->ReportHasRun());
}

// Twelve runs on one form: two directions, three branch choices and two row counts. Reusing the
// form also shows that a run leaves no rows of the one before it.
TEST_P(BestworstTest, EveryOptionGivesTheTestsOwnRows)
{
    ScriptedMessages script;
    auto form = shownForm();
    for (bool worst : {false, true}) {
        for (std::optional<int> branch : {std::optional<int>(), std::optional<int>(1), std::optional<int>(2)}) {
            for (const char *count : {"10", "20"}) {
                // Names the failing combination; 0 stands for every branch.
                SCOPED_TRACE(std::string(worst ? "worst " : "best ") + std::to_string(branch.value_or(0)) + " " + count);
                form->RadioGroupBW->SetItemIndex(worst ? 1 : 0);
                chooseBranch(*form, branch);
                form->ComboBoxQty->setCurrentText(QString::fromLatin1(count));
                form->SpeedButtonRunRepClick();
                ASSERT_TRUE(form->ReportHasRun());
                const QStringList expected = expectedGrid(branch, QString::fromLatin1(count).toInt(), worst);
                EXPECT_EQ(rows(*form->Grid), expected);
                // Field 10 of the last row is the overall quantity, the figure the panel repeats.
                EXPECT_EQ(form->PanelOverallTotal->text(), expected.last().section('|', 10));
            }
        }
    }
    EXPECT_TRUE(script.texts().isEmpty());
}

// Ties go by PLU, then branch; returns that outweigh sales lead the worst sellers; lines
// without a product never count.
TEST_P(BestworstTest, TiesAreRepeatableAndReturnsLeadTheWorst)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBoxQty->setCurrentText(QStringLiteral("20"));
    form->SpeedButtonRunRepClick();
    // Reads the sellers as PLU@branch=quantity from below the header down to the totals row. That
    // row is what ends the loop, so a run must have filled the grid first.
    const auto listed = [&form] {
        QStringList sellers;
        for (int row = 1; !form->Grid->cell(1, row).startsWith("TOTALS"); ++row)
            sellers << form->Grid->cell(1, row) + '@' + form->Grid->cell(0, row) + '=' + form->Grid->cell(10, row);
        return sellers;
    };
    // Twelve sellers, fewer than the 20 asked for. The tie at 4 is settled by PLU (104 before
    // 107), and PLU 103 with 1 at two branches by branch.
    const QStringList best = {"0000000105@HARBOUR=10", "0000000104@UPTOWN=4",  "0000000107@UPTOWN=4",
                              "0000000102@UPTOWN=3",   "0000000101@HARBOUR=2", "0000000108@HARBOUR=2",
                              "0000000101@UPTOWN=1",   "0000000103@HARBOUR=1", "0000000103@KELSTON=1",
                              "0000000104@KELSTON=1",  "0000000102@HARBOUR=-1", "0000000106@HARBOUR=-2"};
    EXPECT_EQ(listed(), best);
    // Ten rows keep the first of the tied ones.
    form->ComboBoxQty->setCurrentText(QStringLiteral("10"));
    form->SpeedButtonRunRepClick();
    // The cut drops the two sellers with negative sums.
    EXPECT_EQ(listed(), best.mid(0, 10));
    form->RadioGroupBW->SetItemIndex(1);
    form->SpeedButtonRunRepClick();
    // Not the best list reversed: the four sellers with 1 keep their PLU and branch order.
    // UPTOWN's 104 and 107 tie at 4 for the tenth place, and the lower PLU gets it.
    EXPECT_EQ(listed(), (QStringList{"0000000106@HARBOUR=-2", "0000000102@HARBOUR=-1", "0000000101@UPTOWN=1",
                                     "0000000103@HARBOUR=1", "0000000103@KELSTON=1", "0000000104@KELSTON=1",
                                     "0000000101@HARBOUR=2", "0000000108@HARBOUR=2", "0000000102@UPTOWN=3",
                                     "0000000104@UPTOWN=4"}));
}

TEST_P(BestworstTest, ClearReportsEveryBranchAgain)
{
    ScriptedMessages script;
    auto form = shownForm();
    chooseBranch(*form, 3);
    form->SpeedButtonRunRepClick();
    EXPECT_EQ(rows(*form->Grid), expectedGrid(3, 10, false));
    // Clicks the real button, so its connection to the handler is tested as well.
    form->SpeedButtonClearBranch->click();
    EXPECT_EQ(form->ComboBoxBranch->currentIndex(), -1);
    form->SpeedButtonRunRepClick();
    EXPECT_EQ(rows(*form->Grid), expectedGrid(std::nullopt, 10, false));
    // A range without sales: the header, zero sums and the same overall row.
    form->DateTimePickerStart->setDate(QDate(2020, 1, 1));
    form->DateTimePickerEnd->setDate(QDate(2020, 1, 1));
    form->SpeedButtonRunRepClick();
    EXPECT_EQ(rows(*form->Grid), (QStringList{Header, "|TOTALS:|||||||0.00|0.00|0", EmptyRow, EmptyRow,
                                              "|OVERALL TOTALS:|||||||0.00|0.00|0"}));
    EXPECT_EQ(form->PanelOverallTotal->text(), QStringLiteral("0"));
}

TEST_P(BestworstTest, AFailingQueryEndsTheRunWithTheErrorShown)
{
    ScriptedMessages script;
    auto form = shownForm();
    // Dropped only after the form is shown, so the failure falls in the run and not in the form's
    // own start.
    session().execute(QStringLiteral("DROP TABLE TRANSACTIONS"));
    form->SpeedButtonRunRepClick();
    EXPECT_FALSE(form->ReportHasRun());
    // A failed run must leave the form usable.
    EXPECT_TRUE(form->isEnabled());
    ASSERT_EQ(script.texts().size(), 1);
    // Only the start is compared, which keeps the test independent of the error wording that
    // follows.
    EXPECT_TRUE(script.texts().first().startsWith("The report could not be run: "));
}

TEST_P(BestworstTest, PrintsUnderTheTitleOfTheSelection)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBoxQty->setCurrentText(QStringLiteral("20"));
    form->RadioGroupBW->SetItemIndex(1);
    form->SpeedButtonRunRepClick();
    ASSERT_TRUE(form->ReportHasRun());
    // Each backend writes its own file, so one run does not overwrite the other's output.
    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/bestworst-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
    PreviewCapture preview;
    // Has to be set up before the print click, which opens the preview it answers.
    preview.expectNext(script, pdf);
    form->ButtonPrintOnClick();
    ASSERT_TRUE(preview.written);
    // Runs of white space become single blanks here and in the grid lines below, so column gaps
    // and line breaks in the PDF do not matter.
    const QString text = pdfText(pdf).simplified();
    EXPECT_TRUE(text.startsWith("PLU 20 Worst Sellers Report Start Date: " + QLocale().toString(RangeStart, QLocale::ShortFormat)
                                + " End Date: " + QLocale().toString(RangeEnd, QLocale::ShortFormat)));
    for (int row = 0; row < form->Grid->rowCount(); ++row) {
        const QString line = form->Grid->row(row).join(QLatin1Char(' ')).simplified();
        // An empty line is contained in every text and would prove nothing.
        if (!line.isEmpty()) {
            EXPECT_TRUE(text.contains(line)) << line.toStdString();
        }
    }
    EXPECT_TRUE(text.contains("Overall Totals: " + form->PanelOverallTotal->text()));
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(BestworstTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    // The long texts must be in the database before the form is shown and run.
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBoxQty->setCurrentText(QStringLiteral("20"));
    form->SpeedButtonRunRepClick();
    // On failure the form's messages are printed, as they tell why the run ended.
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/bestworst-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintOnClick(); });
    EXPECT_GE(preview.pages, 1);
}

// Supplies the databases as parameters; the TEST_P cases above do not run without it.
INSTANTIATE_DATABASE_TEST(BestworstTest);

} // namespace
