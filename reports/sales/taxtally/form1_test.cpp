/*
 * Drives the VAT sales form from the outside, with scripted answers in place of a user at the
 * dialogs. A typical test opens the form on the fixture's Monday to Wednesday, queues the answer
 * for the rate list, starts the run and then checks the grid, the total panels, the messages or
 * the text of the printed PDF. Answers have to be queued before the click, because the run shows
 * its dialogs before the click returns. Expected amounts are summed from the fixture's lines with
 * sumOf, so they do not depend on the report's own SQL.
 */
#include "reports/sales/taxtally/form1.h"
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

class TaxtallyTest : public SalesReportTest
{
protected:
    QString program() const override { return QStringLiteral("Taxtally"); }

    // The dates are set after FormShow, so the range is the fixture's whatever the showing itself
    // put into the pickers.
    std::unique_ptr<Taxtally::TForm1> shownForm()
    {
        auto form = std::make_unique<Taxtally::TForm1>();
        form->FormShow();
        form->DateTimePicker1->setDate(Monday);
        form->DateTimePicker2->setDate(Wednesday);
        return form;
    }

    // The next showing of the rate list gets these entries ticked and the given answer.
    static void tick(ScriptedMessages &script, Taxtally::TForm1 &form, QList<int> entries, int result = QDialog::Accepted)
    {
        // The ticks are set while the dialog is being shown, after its list has been filled; ticks
        // set when queuing would be lost to the fresh, unticked lines. The form is captured by
        // reference and has to outlive the run, the entries are copied.
        script.handleNextDialog([&form, entries, result](QDialog &) {
            for (int entry : entries)
                form.FormSizesScales.SetChecked(entry, true);
            return result;
        });
    }
};

TEST_P(TaxtallyTest, StartsAtFullSalesAndRefusesAStartAfterTheEnd)
{
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), QStringLiteral("VAT Sales Report"));
    EXPECT_EQ(form->ComboBox1->count(), 20);
    EXPECT_EQ(form->ComboBox1->itemText(0), QStringLiteral("5"));
    EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("100"));
    EXPECT_EQ(form->PanelTotalSold->text(), QStringLiteral("0"));
    // Thursday lies after the end date of Wednesday, so the run stops at the date check. No answer
    // for the rate list is queued, as the list must not appear.
    form->DateTimePicker1->setDate(Thursday);
    form->SpeedButton2Click();
    EXPECT_EQ(script.texts(), QStringList{"The Start Date must be less than the End Date!"});
    // The refused run left no result, so printing is turned away as well.
    form->ButtonPrintOnClick();
    EXPECT_EQ(script.texts().last(), QStringLiteral("Please Run Report first!"));
}

TEST_P(TaxtallyTest, NoneTickedAsksAgainAndCancelKeepsThePreviousResult)
{
    ScriptedMessages script;
    auto form = shownForm();
    QStringList titles;
    // The first showing is accepted with nothing ticked, which must bring the message and then the
    // list again; the tick queued next answers that second showing. The texts are read here, while
    // the dialog is up.
    script.handleNextDialog([&](QDialog &) {
        titles << form->FormSizesScales.windowTitle() << form->FormSizesScales.Panel1->text()
               << form->FormSizesScales.PanelFound->text();
        return int(QDialog::Accepted);
    });
    tick(script, *form, {1});  // 20.00
    form->SpeedButton2Click();
    EXPECT_EQ(titles, (QStringList{"VAT Rates:", "VAT Rates:", "4"}));
    EXPECT_EQ(script.texts(), QStringList{"Please select at least one VAT rate!"});
    ASSERT_TRUE(form->ReportHasRun());
    // Cells are addressed column first: this is column 0 of row 1, the first day row below the
    // section's header.
    EXPECT_EQ(form->Grid->cell(0, 1), QStringLiteral("20.00"));
    const QString sold = form->PanelTotalSold->text();
    EXPECT_EQ(sold, sumOf([](const Line &line) { return inRange(line) && std::abs(line.vatRate - 20) < 0.005; })
                        .sales.toText());

    // Other rates are ticked but the dialog is cancelled, so the grid and the totals of the 20.00
    // run must still stand.
    tick(script, *form, {0, 3}, QDialog::Rejected);
    form->SpeedButton2Click();
    EXPECT_TRUE(form->ReportHasRun());
    EXPECT_EQ(form->PanelTotalSold->text(), sold);
    EXPECT_EQ(form->Grid->cell(0, 1), QStringLiteral("20.00"));
}

TEST_P(TaxtallyTest, HalfSalesHalveTheDaysThatSoldMore)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBox1->setCurrentText(QStringLiteral("50"));
    tick(script, *form, {1});
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    const double monday = sumOf([](const Line &line) { return line.date == Monday && line.vatRate == 20; }).sales.toDouble();
    const double tuesday = sumOf([](const Line &line) { return line.date == Tuesday && line.vatRate == 20; }).sales.toDouble();
    // Wednesday is summed with the report's tolerance, since an exact comparison with 20 would
    // miss a line stored at 19.999.
    const double wednesday =
        sumOf([](const Line &line) { return line.date == Wednesday && std::abs(line.vatRate - 20) < 0.005; }).sales.toDouble();
    // The case needs a day whose returns outweigh its sales; with a positive Wednesday the
    // unscaled branch would go untested.
    ASSERT_LT(wednesday, 0);
    // Row 0 is the header and rows 1 to 3 are Monday to Wednesday. Column 3 holds the gross sales.
    EXPECT_EQ(form->Grid->cell(3, 1), QString::number(monday / 2, 'f', 2));
    EXPECT_EQ(form->Grid->cell(3, 3), QString::number(wednesday, 'f', 2));
    // Tuesday goes in unhalved like Wednesday, which holds only while its 20.00 lines do not add
    // up to more than zero.
    EXPECT_EQ(form->PanelTotalSold->text(), QString::number(monday / 2 + tuesday + wednesday, 'f', 2));
}

TEST_P(TaxtallyTest, PrintsEveryRowWithTheDateRangeAndTheOverallFigures)
{
    ScriptedMessages script;
    auto form = shownForm();
    tick(script, *form, {0, 1, 3});
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    // Each database writes its own PDF, so one run does not overwrite the other's output.
    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/taxtally-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
    PreviewCapture preview;
    // The preview's answer has to be queued before the print click that opens it.
    preview.expectNext(script, pdf);
    form->ButtonPrintOnClick();
    ASSERT_TRUE(preview.written);
    const QList<QStringList> pages = pdfPages(pdf);
    ASSERT_FALSE(pages.isEmpty());
    const QString day = QLocale().toString(Monday, QLocale::ShortFormat);
    for (int page = 0; page < pages.size(); ++page) {
        // Whitespace is collapsed because caption and value are separate labels on the page, and
        // the checks below look for them as one phrase.
        const QString text = pages[page].join(QLatin1Char(' ')).simplified();
        EXPECT_TRUE(text.startsWith(QStringLiteral("VAT Sales Report")));
        EXPECT_TRUE(text.contains(QStringLiteral("DATE RANGE: ") + day + QStringLiteral(" - ")));
        EXPECT_TRUE(text.contains(QStringLiteral("Overall Sold: ") + form->PanelTotalSold->text()));
        EXPECT_TRUE(text.contains(QStringLiteral("Overall Net Sales: ") + form->PanelTotalNetSales->text()));
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages.size())));
    }
    const QString all = pdfText(pdf).simplified();
    for (int row = 0; row < form->Grid->rowCount(); ++row) {
        const QString cells = form->Grid->row(row).join(QLatin1Char(' ')).simplified();
        // The blank rows between sections are skipped: an empty string is contained in any text
        // and would prove nothing.
        if (!cells.isEmpty()) {
            EXPECT_TRUE(all.contains(cells)) << cells.toStdString();
        }
    }
    // Header and totals rows print bold, as on screen.
    EXPECT_TRUE(Taxtally::TForm2::IsBoldRow(form->Grid->cell(0, 0)));
    EXPECT_FALSE(Taxtally::TForm2::IsBoldRow(form->Grid->cell(0, 1)));
}

TEST_P(TaxtallyTest, AFailingRateListTakesTheFailedRunPath)
{
    ScriptedMessages script;
    auto form = shownForm();
    // The table goes only after the form is shown, so the failure comes from loading the rate list
    // inside the run. No dialog answer is needed, as the list never gets as far as showing.
    dropTable(QStringLiteral("PARAMETERS"));
    form->SpeedButton2Click();
    EXPECT_FALSE(form->ReportHasRun());
    EXPECT_TRUE(form->isEnabled());
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith(QStringLiteral("The report could not be run: ")));
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(TaxtallyTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    // The long texts must be in the database before the run reads it.
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    tick(script, *form, {0, 1, 3});
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/taxtally-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintOnClick(); });
    EXPECT_GE(preview.pages, 1);
}

INSTANTIATE_DATABASE_TEST(TaxtallyTest);

} // namespace
