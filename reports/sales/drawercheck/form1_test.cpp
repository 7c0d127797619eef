/*
 * Runs the till audit form against fixture sales on each database the suite is instantiated for,
 * and checks messages, total panels, grid and printed PDF. Every test opens the form through
 * shownForm and then drives it by its controls and click methods. ScriptedMessages is created
 * before the form, so that messages can be compared from the start, and PreviewCapture gives the
 * PDF whose text is read back.
 */
#include "reports/sales/drawercheck/form1.h"
#include "testsupport/longtexts.h"

#include <QDir>

#include "platform/report/testing/pdftext.h"
#include "reports/shell/testing/previewcapture.h"
#include "reports/shell/testing/salesfixture.h"
#include "testsupport/qstringprinter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

namespace {

using namespace SalesFixture;

class DrawercheckTest : public SalesReportTest
{
protected:
    QString program() const override { return QStringLiteral("Drawercheck"); }

    // Replaces the constructor's dates, which depend on today, with the fixture's Monday to
    // Wednesday, so results are the same on any day.
    std::unique_ptr<Drawercheck::TForm1> shownForm()
    {
        auto form = std::make_unique<Drawercheck::TForm1>();
        form->FormShow();
        form->DateTimePickerStart->setDate(Monday);
        form->DateTimePickerStop->setDate(Wednesday);
        return form;
    }

    // Same locale and format as HeaderText, so the expected header follows the machine's locale.
    static QString day(const QDate &date) { return QLocale().toString(date, QLocale::ShortFormat); }
};

TEST_P(DrawercheckTest, StartsEmptyAndRefusesAStartAfterTheEnd)
{
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), QStringLiteral("Till Audit"));
    EXPECT_EQ(form->ComboBoxBranch->itemText(0), QStringLiteral("Abbey Road=2"));
    EXPECT_EQ(form->ComboBoxBranch->currentIndex(), -1);
    // Tills 0 to 20 make 21 entries and 99 makes 22.
    EXPECT_EQ(form->ComboBoxTill->count(), 22);
    EXPECT_EQ(form->ComboBoxTill->itemText(0), QStringLiteral("0"));
    EXPECT_EQ(form->ComboBoxTill->itemText(21), QStringLiteral("99"));
    EXPECT_EQ(form->ComboBoxTill->currentIndex(), -1);
    EXPECT_EQ(form->PanelDiscount->text(), QStringLiteral("0.00"));

    // The end is still Wednesday, so Thursday as start makes the range run backwards.
    form->DateTimePickerStart->setDate(Thursday);
    form->SpeedButtonRunReportClick();
    EXPECT_EQ(script.texts(), QStringList{"The Start Date must be less than the End Date!"});
    form->ButtonPrintClick();
    EXPECT_EQ(script.texts().last(), QStringLiteral("Please run the report first."));
}

TEST_P(DrawercheckTest, NothingFoundKeepsTheGridHiddenAndPrintingRefused)
{
    ScriptedMessages script;
    auto form = shownForm();
    // The fixture has no sale for this branch and till in the range, so the line query comes back
    // empty and Run returns false.
    form->ComboBoxBranch->setCurrentIndex(0);  // Abbey Road
    form->ComboBoxTill->setCurrentIndex(21);   // 99
    form->SpeedButtonRunReportClick();
    EXPECT_EQ(script.texts(), QStringList{"Unable to find any records!"});
    EXPECT_FALSE(form->ReportHasRun());
    EXPECT_TRUE(form->isEnabled());
    form->ButtonPrintClick();
    EXPECT_EQ(script.texts().last(), QStringLiteral("Please run the report first."));
}

struct HeaderCase
{
    const char *name;
    int branchIndex;  // -1 none
    int tillIndex;    // -1 none
    const char *ending;
};

TEST_P(DrawercheckTest, PrintHeaderOfEachChoiceAndThePdfOfTheRun)
{
    const QList<HeaderCase> cases = {{"neither", -1, -1, ""},
                                     {"branch only", 2, -1, ", B: Westgate"},
                                     {"till only", -1, 1, ", T: 1"},
                                     {"both", 2, 1, ", B: Westgate, T: 1"}};
    ScriptedMessages script;
    auto form = shownForm();
    for (const HeaderCase &c : cases) {
        SCOPED_TRACE(c.name);
        form->ComboBoxBranch->setCurrentIndex(c.branchIndex);
        // Index 1 is till 1, because the list starts at 0.
        form->ComboBoxTill->setCurrentIndex(c.tillIndex);
        form->SpeedButtonRunReportClick();
        ASSERT_TRUE(form->ReportHasRun());
        const QString header = day(Monday) + QStringLiteral(" to ") + day(Wednesday) + QString::fromLatin1(c.ending);
        EXPECT_EQ(form->HeaderText(), header);

        // Database and case are both in the name, as in drawercheck-sqlite-branch-only.pdf, so no
        // case overwrites another's output.
        const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/drawercheck-%1-%2.pdf")
                                .arg(isPostgres() ? "pg" : "sqlite", QString::fromLatin1(c.name).replace(' ', '-'));
        PreviewCapture preview;
        preview.expectNext(script, pdf);
        form->ButtonPrintClick();
        ASSERT_TRUE(preview.written);
        const QList<QStringList> pages = pdfPages(pdf);
        ASSERT_FALSE(pages.isEmpty());
        for (int page = 0; page < pages.size(); ++page) {
            const QString text = pages[page].join(QLatin1Char('\n'));
            EXPECT_TRUE(pages[page].first().startsWith(QStringLiteral("Till Audit")));
            EXPECT_TRUE(text.contains(header));
            // simplified turns line breaks into single spaces, so the captions can be compared as
            // one string in reading order.
            EXPECT_TRUE(text.simplified().contains(QStringLiteral(
                "Till Date St Trans No/PLU Qty Retail P Sold P Discount Total P Cash Cheque Card C Note Gift V Account "
                "Layover Change Total")));
            EXPECT_TRUE(text.contains(QStringLiteral("quorlan confidential - please recycle")));
            EXPECT_TRUE(text.contains(QStringLiteral("Page %1").arg(page + 1)));
        }
        // Every line's transaction number and PLU, and the overall totals, on the pages.
        const QString all = pdfText(pdf).simplified();
        // Row 0 holds captions. Tender rows and the empty row have no transaction text and are
        // skipped; the last row is matched by its words Overall totals.
        for (int row = 1; row < form->Grid->rowCount(); ++row) {
            const QString trans = form->Grid->cell(TillAudit::Trans, row);
            if (!trans.isEmpty()) {
                EXPECT_TRUE(all.contains(trans)) << trans.toStdString();
            }
        }
        // The 13 cells from Retail to Total must follow the quantity in grid order, the same order
        // in which the print form fills its amount labels.
        const QStringList totals = form->Grid->row(form->Grid->rowCount() - 1);
        EXPECT_TRUE(all.contains(QStringLiteral("Overall totals ") + totals[TillAudit::Qty] + QLatin1Char(' ')
                                 + totals.mid(TillAudit::Retail, 13).join(QLatin1Char(' '))));
    }
    EXPECT_TRUE(script.texts().isEmpty());
}

TEST_P(DrawercheckTest, BottomTotalsCountLinesNotTransactions)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->SpeedButtonRunReportClick();
    ASSERT_TRUE(form->ReportHasRun());
    const Sums sums = sumOf(inRange);
    // A sale with three lines counts as 3 here, since the panel shows the number of lines read.
    EXPECT_EQ(form->PanelTransactions->text(), QString::number(sums.rows));
    EXPECT_EQ(form->PanelItems->text(), QString::number(sums.quantity));
    EXPECT_EQ(form->PanelDiscount->text(), sums.discount.toText());
    EXPECT_EQ(form->PanelSold->text(), sums.sales.toText());
}

TEST_P(DrawercheckTest, AFailingTenderQueryTakesTheFailedRunPath)
{
    ScriptedMessages script;
    auto form = shownForm();
    // A good run first fills grid and panels, so the checks after the second run prove that they
    // were cleared again.
    form->SpeedButtonRunReportClick();
    ASSERT_TRUE(form->ReportHasRun());
    // TRANSACTIONS stays, so the failure comes in addTenderRow, after sale lines have already been
    // written to the grid.
    dropTable(QStringLiteral("TENDERS"));
    form->SpeedButtonRunReportClick();
    EXPECT_FALSE(form->ReportHasRun());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(form->Grid->rowCount(), 1);
    EXPECT_EQ(form->PanelSold->text(), QStringLiteral("0.00"));
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith(QStringLiteral("The report could not be run: ")));
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(DrawercheckTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    // Done before the form is shown, so its branch list and sales already hold the long texts.
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBoxBranch->setCurrentIndex(0);
    form->SpeedButtonRunReportClick();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/drawercheck-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintClick(); });
    EXPECT_GE(preview.pages, 1);
}

// Parameterised tests run only once instantiated; this supplies the databases.
INSTANTIATE_DATABASE_TEST(DrawercheckTest);

} // namespace
