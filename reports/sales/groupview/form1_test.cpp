/*
 * Checks the category sales form from its start to the printed PDF. shownForm() gives a form with
 * fixed dates, the fixture's sumOf() supplies the expected figures, and ScriptedMessages records
 * the messages and lets the preview be captured. One test empties the category list, which has to
 * end the program, and another prints twice from a single run.
 */
#include "reports/sales/groupview/form1.h"
#include "testsupport/longtexts.h"

#include <QDir>

#include "office/framework/officeapplication.h"
#include "platform/report/testing/pdftext.h"
#include "reports/sales/analysis/testing/expectedanalysis.h"
#include "reports/shell/testing/previewcapture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

namespace {

using namespace SalesFixture;

class GroupviewTest : public SalesReportTest
{
protected:
    QString program() const override { return QStringLiteral("Groupview"); }

    std::unique_ptr<Groupview::TForm1> shownForm()
    {
        auto form = std::make_unique<Groupview::TForm1>();
        form->FormShow();
        // Set after FormShow(), so the fixed dates replace the ones that follow the current day.
        form->DateTimePicker1->setDate(Monday);
        form->DateTimePicker2->setDate(Wednesday);
        return form;
    }
};

TEST_P(GroupviewTest, ListsCategoriesAndRefusesToPrintBeforeARun)
{
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), QStringLiteral("Category Sales Reports"));
    EXPECT_EQ(form->ComboBoxCat->count(), 3);
    EXPECT_EQ(form->ComboBoxCat->itemText(0), QStringLiteral("DRESSES=31"));
    EXPECT_EQ(form->ComboBoxCat->currentIndex(), -1);
    form->ButtonPrintOnClick();
    EXPECT_EQ(script.texts(), QStringList{"Please run the report."});
}

TEST_P(GroupviewTest, NoCategoryEndsTheProgram)
{
    // Deleted before the form is shown, because the list is loaded at its start and the message
    // comes from there.
    execute(QStringLiteral("DELETE FROM PARAMETERS WHERE TYPE = 'CATEGORY'"));
    ScriptedMessages script;
    auto form = shownForm();
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests().first().text, QStringLiteral("There is no Categories!"));
    EXPECT_TRUE(OfficeProgramEnding());
}

TEST_P(GroupviewTest, RunsABranchAndPrintsThroughAFormMadePerPrint)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBoxBranch->setCurrentIndex(2);  // Westgate
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    // Westgate is the third combo entry but has branch ID 1, so index and ID must not be mixed up.
    const Sums westgate = sumOf([](const Line &line) { return inRange(line) && line.branch == 1 && line.isProduct(); });
    EXPECT_EQ(form->PanelSales->text(), ExpectedAnalysis::amount(westgate.sales.toDouble()));
    EXPECT_EQ(form->PanelUnits->text(), QString::number(westgate.quantity));
    EXPECT_EQ(form->Grid->cell(1, 1), QStringLiteral("DRESSES"));

    // Printing twice after one run checks that a second print form gets filled like the first.
    for (int print = 0; print < 2; ++print) {
        const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/groupview-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
        PreviewCapture preview;
        preview.expectNext(script, pdf);
        form->ButtonPrintOnClick();
        ASSERT_TRUE(preview.written);
        const QString text = pdfText(pdf).simplified();
        EXPECT_TRUE(text.startsWith(QStringLiteral("Category Sales Report")));
        EXPECT_TRUE(text.contains(QStringLiteral("BRANCH: CATEGORY: DATE:")));
        EXPECT_TRUE(text.contains(QStringLiteral("Category Sales Report")));
        // The paper has to carry as many TOTALS: rows as the grid. They are counted in column 1,
        // where the category otherwise stands, from row 1 on to leave out the header.
        EXPECT_EQ(text.count(QStringLiteral("TOTALS:")), form->Grid->rowCount() > 0 ? [&] {
            int totals = 0;
            for (int row = 1; row < form->Grid->rowCount(); ++row)
                totals += form->Grid->cell(1, row) == QStringLiteral("TOTALS:");
            return totals;
        }() : 0);
    }
    EXPECT_TRUE(script.texts().isEmpty());
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(GroupviewTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    // Filled before the form is built, so its lists and the run both use the long texts.
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBoxBranch->setCurrentIndex(0);
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/groupview-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintOnClick(); });
    EXPECT_GE(preview.pages, 1);
}

INSTANTIATE_DATABASE_TEST(GroupviewTest);

} // namespace
