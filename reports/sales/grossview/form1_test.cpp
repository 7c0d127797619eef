/*
 * Drives the Grossview form as a user would, with fixed dates and scripted dialogs, and compares
 * panels, grid and printed PDF with figures worked out from the fixture's lines. shownForm()
 * builds a form that is ready to run, and typeCriterion() queues the answer to the next search
 * dialog, so it has to come before the click that opens one. ScriptedMessages also gathers the
 * message texts, which tell a successful run from a refused or failed one.
 */
#include "reports/sales/grossview/form1.h"
#include "testsupport/longtexts.h"

#include <QDir>

#include "office/framework/search/formadvancedsearch.h"
#include "platform/report/testing/pdftext.h"
#include "reports/sales/analysis/testing/expectedanalysis.h"
#include "reports/shell/testing/previewcapture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

using namespace SalesFixture;

class GrossviewTest : public SalesReportTest
{
protected:
    QString program() const override { return QStringLiteral("Grossview"); }

    std::unique_ptr<Grossview::TForm1> shownForm()
    {
        auto form = std::make_unique<Grossview::TForm1>();
        form->FormShow();
        // The dates are set after FormShow() and replace the defaults, which follow the current
        // day, so the results do not change with the calendar.
        form->DateTimePickerStart->setDate(Monday);
        form->DateTimePickerEnd->setDate(Wednesday);
        return form;
    }

    // The next product search dialog gets the text typed into one of its edits and OK.
    static void typeCriterion(ScriptedMessages &script, QLineEdit *Office::TFormAdvancedSearch::*edit, const QString &text,
                              int result = QDialog::Accepted)
    {
        // The click blocks inside the modal dialog, so the typing happens in this handler. edit is
        // a pointer to a member and picks the field once the dialog exists; the captures are
        // copies because the handler runs after typeCriterion() has returned.
        script.handleNextDialog([edit, text, result](QDialog &dialog) {
            auto &search = dynamic_cast<Office::TFormAdvancedSearch &>(dialog);
            if (!text.isEmpty())
                QTest::keyClicks(search.*edit, text);
            return result;
        });
    }
};

TEST_P(GrossviewTest, StartsWithItsSelectionAndRefusesAStartAfterTheEndWithoutTheDialog)
{
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), QStringLiteral("Total Sales Reports"));
    EXPECT_EQ(form->ComboBoxBranch->itemText(0), QStringLiteral("Abbey Road=2"));
    EXPECT_EQ(form->ComboBoxBranch->currentIndex(), -1);
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), 0);
    EXPECT_EQ(form->PanelSales->text(), QStringLiteral("0.00"));
    EXPECT_EQ(form->PanelUnits->text(), QStringLiteral("0"));

    // Thursday lies after the end date, Wednesday. No dialog is queued here, and the single
    // message shows that the run stopped at the date check.
    form->DateTimePickerStart->setDate(Thursday);
    form->SpeedButtonRunRepClick();
    EXPECT_EQ(script.texts(), QStringList{"The start date must be less than the end date."});
    EXPECT_FALSE(form->ReportHasRun());
    form->ButtonPrintOnClick();
    EXPECT_EQ(script.texts().last(), QStringLiteral("Please Run Report first!"));
}

struct Criterion
{
    const char *name;
    QLineEdit *Office::TFormAdvancedSearch::*edit;
    const char *typed;
    std::optional<int> branch;  // index in the branch combo
    // Says which products the run should still count; the expected sums are built from it and not
    // from the typed text.
    std::function<bool(const Product &)> matches;
};

TEST_P(GrossviewTest, ProductCriteriaNarrowTheSalesToTheirProducts)
{
    using S = Office::TFormAdvancedSearch;
    // Takes the last three digits of the PLUs that should match, separated by spaces: a PLU ending
    // in 303 is found in "101 303" but not in "202".
    auto plu = [](const char *list) {
        return [list](const Product &product) { return QString::fromLatin1(list).contains(QString::fromLatin1(product.plu).right(3)); };
    };
    // The expected lists show the matching rules. SDX finds 101 and 303, so an underscore taken as
    // a wildcard would make SD_ find them too; its list holds just 202. The 0 in the last case is
    // an index in the branch combo, not a branch ID.
    const QList<Criterion> criteria = {
        {"none", &S::EditSupplier, "", {}, plu("101 202 303 404")},
        {"supplier, letter case counts", &S::EditSupplier, "harlow", {}, plu("303")},
        {"PLU anywhere", &S::EditPLU, "0202", {}, plu("202")},
        {"SKU from the start", &S::EditSKU, "SDX", {}, plu("101 303")},
        {"an underscore is itself", &S::EditSKU, "SD_", {}, plu("202")},
        {"description", &S::EditDescription, "TIE", {}, plu("303 404")},
        {"a percent sign is itself", &S::EditDescription, "TIE 100%", {}, plu("303")},
        {"category", &S::EditCategory, "SHIRTS", {}, plu("101 303")},
        {"department", &S::EditDepartment, "HOS", {}, plu("404")},
        {"brand", &S::EditBrandLabel, "KES", {}, plu("101 303")},
        {"external barcode anywhere", &S::EditExternalBarcode, "99999", {}, plu("404")},
        {"serial number anywhere", &S::EditSerialNo, "N-2", {}, plu("202")},
        {"with a branch", &S::EditBrandLabel, "ASTER", 0, plu("202 404")},
    };
    ScriptedMessages script;
    auto form = shownForm();
    // One form serves all the cases, so a criterion left over from the run before would show up in
    // the next sums.
    for (const Criterion &criterion : criteria) {
        SCOPED_TRACE(criterion.name);
        form->ComboBoxBranch->setCurrentIndex(criterion.branch.value_or(-1));
        typeCriterion(script, criterion.edit, QString::fromLatin1(criterion.typed));
        form->SpeedButtonRunRepClick();
        ASSERT_TRUE(form->ReportHasRun());
        const Sums sums = sumOf([&](const Line &line) {
            const Product *product = productOf(line);
            // Index 0 of the combo is Abbey Road, whose ID is 2. A line without a product is left
            // out even in the case with no criterion.
            return inRange(line) && product && criterion.matches(*product) && (!criterion.branch || line.branch == 2);
        });
        EXPECT_EQ(form->PanelSales->text(), ExpectedAnalysis::amount(sums.sales.toDouble()));
        EXPECT_EQ(form->PanelUnits->text(), QString::number(sums.quantity));
        EXPECT_EQ(form->PanelCost->text(), ExpectedAnalysis::amount(sums.cost.toDouble()));
    }
    EXPECT_TRUE(script.texts().isEmpty());

    // The runs before this one succeeded, so ReportHasRun() turning false shows that a run without
    // records takes the earlier result back.
    typeCriterion(script, &S::EditDescription, QStringLiteral("ZZZ"));
    form->SpeedButtonRunRepClick();
    EXPECT_EQ(script.texts(), QStringList{"Unable to find any records!"});
    EXPECT_FALSE(form->ReportHasRun());
}

TEST_P(GrossviewTest, CancelInTheDialogKeepsThePreviousResult)
{
    ScriptedMessages script;
    auto form = shownForm();
    typeCriterion(script, &Office::TFormAdvancedSearch::EditCategory, QStringLiteral("DRESSES"));
    form->SpeedButtonRunRepClick();
    ASSERT_TRUE(form->ReportHasRun());
    const QStringList before = ExpectedAnalysis::gridRows(*form->Grid, 0);
    const QString sales = form->PanelSales->text();

    // The dialog gets another category but is rejected, so HOSIERY must reach neither the grid nor
    // the panels.
    typeCriterion(script, &Office::TFormAdvancedSearch::EditCategory, QStringLiteral("HOSIERY"), QDialog::Rejected);
    form->SpeedButtonRunRepClick();
    EXPECT_TRUE(form->ReportHasRun());
    EXPECT_EQ(ExpectedAnalysis::gridRows(*form->Grid, 0), before);
    EXPECT_EQ(form->PanelSales->text(), sales);
    EXPECT_TRUE(script.texts().isEmpty());

    // The next showing starts empty: criteria never carry over.
    script.handleNextDialog([](QDialog &dialog) {
        EXPECT_TRUE(dynamic_cast<Office::TFormAdvancedSearch &>(dialog).EditCategory->text().isEmpty());
        return int(QDialog::Accepted);
    });
    form->SpeedButtonRunRepClick();
    // Accepting the empty dialog brings back all product lines of the period; a kept DRESSES would
    // narrow the sum.
    EXPECT_EQ(form->PanelSales->text(),
              ExpectedAnalysis::amount(sumOf([](const Line &line) { return inRange(line) && line.isProduct(); }).sales.toDouble()));
}

TEST_P(GrossviewTest, PrintsTheGridWithSwappedColumnsAndTheTotalsOnEveryPage)
{
    ScriptedMessages script;
    auto form = shownForm();
    typeCriterion(script, &Office::TFormAdvancedSearch::EditSupplier, QString());
    form->SpeedButtonRunRepClick();
    ASSERT_TRUE(form->ReportHasRun());
    // Abbey Road first although its ID is higher.
    EXPECT_EQ(form->Grid->cell(0, 1), QStringLiteral("Abbey Road"));

    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/grossview-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
    PreviewCapture preview;
    preview.expectNext(script, pdf);
    form->ButtonPrintOnClick();
    ASSERT_TRUE(preview.written);
    const QList<QStringList> pages = pdfPages(pdf);
    ASSERT_GE(pages.size(), 1);
    // simplified() turns line breaks and runs of blanks into single spaces, so a whole grid row
    // can be looked up as one string.
    const QString first = pages.first().join(QLatin1Char('\n')).simplified();
    EXPECT_TRUE(first.startsWith(QStringLiteral("Total Sales Report")));
    EXPECT_TRUE(first.contains(QStringLiteral("BRANCH DATE SALES DISCOUNTS NSP NET COST VAT PROFIT MARGIN UNITS")));
    // A data row: NET, COST, VAT in their printed order, UNITS last.
    const QStringList row = form->Grid->row(1);
    EXPECT_TRUE(first.contains(QStringList{row[0], row[1], row[2], row[3], row[4], row[5], row[7], row[6], row[8], row[9], row[10]}
                                   .join(QLatin1Char(' '))));
    // Looks at the pages one by one, since the totals belong on each of them; page counts from 0,
    // the printed number from 1.
    for (int page = 0; page < pages.size(); ++page) {
        const QString text = pages[page].join(QLatin1Char(' ')).simplified();
        EXPECT_TRUE(text.contains(QStringLiteral("Sales: ") + form->PanelSales->text()));
        EXPECT_TRUE(text.contains(QStringLiteral("VAT: ") + form->PanelVAT->text()));
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages.size())));
    }
}

TEST_P(GrossviewTest, AFailingQueryTakesTheFailedRunPath)
{
    ScriptedMessages script;
    auto form = shownForm();
    // The table is dropped after the form is shown, so the run meets the missing table and not the
    // form's start.
    dropTable(QStringLiteral("PRODUCTS"));
    typeCriterion(script, &Office::TFormAdvancedSearch::EditSupplier, QString());
    form->SpeedButtonRunRepClick();
    EXPECT_FALSE(form->ReportHasRun());
    EXPECT_TRUE(form->isEnabled());
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith(QStringLiteral("The report could not be run: ")));
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(GrossviewTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    // The long data goes in before the form is built, so what the form loads at its start contains
    // it too.
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBoxBranch->setCurrentIndex(0);
    typeCriterion(script, &Office::TFormAdvancedSearch::EditDescription, QString());
    form->SpeedButtonRunRepClick();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/grossview-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintOnClick(); });
    EXPECT_GE(preview.pages, 1);
}

INSTANTIATE_DATABASE_TEST(GrossviewTest);

} // namespace
