#include "reports/sales/aisleview/form1.h"
#include "testsupport/longtexts.h"

#include <QDir>

#include "office/framework/officeapplication.h"
#include "platform/report/testing/pdftext.h"
#include "reports/sales/analysis/testing/expectedanalysis.h"
#include "reports/shell/testing/previewcapture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QToolButton>

namespace {

using namespace SalesFixture;

class AisleviewTest : public SalesReportTest
{
protected:
    QString program() const override { return QStringLiteral("Aisleview"); }

    std::unique_ptr<Aisleview::TForm1> shownForm()
    {
        auto form = std::make_unique<Aisleview::TForm1>();
        form->FormShow();
        form->DateTimePicker1->setDate(Monday);
        form->DateTimePicker2->setDate(Wednesday);
        return form;
    }
};

TEST_P(AisleviewTest, ListsDepartmentsByLabelAndBranchesByName)
{
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), QStringLiteral("Department Sales Reports"));
    EXPECT_EQ(form->ComboBox1->count(), 4);
    EXPECT_EQ(form->ComboBox1->itemText(0), QStringLiteral("Ladies:Dresse=12"));
    EXPECT_EQ(form->ComboBox1->itemText(2), QStringLiteral("Menswe:Shirts=10"));
    EXPECT_EQ(form->ComboBox1->currentIndex(), -1);
    EXPECT_EQ(form->ComboBox2->itemText(1), QStringLiteral("Camden=3"));
    form->ComboBox1->setCurrentIndex(1);
    form->SpeedButton1->click();
    EXPECT_EQ(form->ComboBox1->currentIndex(), -1);
    EXPECT_TRUE(script.texts().isEmpty());
}

TEST_P(AisleviewTest, NoDepartmentEndsTheProgram)
{
    execute(QStringLiteral("DELETE FROM PARAMETERS WHERE TYPE = 'DEPARTMENT'"));
    ScriptedMessages script;
    auto form = shownForm();
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests().first().text, QStringLiteral("There is no departments!"));
    EXPECT_TRUE(OfficeProgramEnding());
}

TEST_P(AisleviewTest, RunsOneDepartmentAndPanelsKeepTheirFiguresWhenNothingIsFound)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->DateTimePicker1->setDate(Wednesday);
    form->DateTimePicker2->setDate(Tuesday);
    form->SpeedButton2Click();
    EXPECT_EQ(script.texts(), QStringList{"The Start Date must be less than the End Date!"});

    form->DateTimePicker1->setDate(Monday);
    form->DateTimePicker2->setDate(Wednesday);
    form->ComboBox1->setCurrentIndex(0);  // Ladieswear, Dresses
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    const Sums dresses = sumOf([](const Line &line) { return inRange(line) && line.department == 12; });
    EXPECT_EQ(form->PanelSales->text(), ExpectedAnalysis::amount(dresses.sales.toDouble()));
    EXPECT_EQ(form->PanelDiscounts->text(), ExpectedAnalysis::amount(dresses.discount.toDouble()));
    EXPECT_EQ(form->PanelNSP->text(), ExpectedAnalysis::amount(dresses.nsp.toDouble()));
    EXPECT_EQ(form->PanelUnits->text(), QString::number(dresses.quantity));
    // One rate: VAT and NET of the whole.
    const double sales = dresses.sales.toDouble();
    EXPECT_EQ(form->PanelVAT->text(), ExpectedAnalysis::amount(sales - sales / 1.2));
    EXPECT_EQ(form->PanelNET->text(), ExpectedAnalysis::amount(sales / 1.2));
    EXPECT_EQ(form->PanelMargin->text(), ExpectedAnalysis::amount((sales / 1.2 - dresses.cost.toDouble()) / (sales / 1.2) * 100));

    const QString sold = form->PanelSales->text();
    form->DateTimePicker1->setDate(Thursday.addDays(1));
    form->DateTimePicker2->setDate(Thursday.addDays(2));
    form->SpeedButton2Click();
    EXPECT_EQ(script.texts().last(), QStringLiteral("Unable to find any records!"));
    EXPECT_FALSE(form->ReportHasRun());
    EXPECT_EQ(form->PanelSales->text(), sold);
    form->ButtonPrintOnClick();
    EXPECT_EQ(script.texts().last(), QStringLiteral("Please Run Report first!"));
}

TEST_P(AisleviewTest, PrintsTheDepartmentColumnsInTheirPrintedOrder)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/aisleview-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
    PreviewCapture preview;
    preview.expectNext(script, pdf);
    form->ButtonPrintOnClick();
    ASSERT_TRUE(preview.written);
    const QString text = pdfText(pdf).simplified();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Department Sales Report")));
    EXPECT_TRUE(text.contains(QStringLiteral("BRANCH: DEPARTMENT: DATE: SALES: DISCOUNTS: NSP: VAT: NET: COST: PROFIT: UNITS: MARGIN:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Start Date: ") + QLocale().toString(Monday, QLocale::ShortFormat)));
    EXPECT_TRUE(text.contains(QStringLiteral("TOTALS:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Margin:").toUpper() + QLatin1Char(' ') + form->PanelMargin->text()));
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(AisleviewTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/aisleview-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintOnClick(); });
    EXPECT_GE(preview.pages, 1);
}

INSTANTIATE_DATABASE_TEST(AisleviewTest);

} // namespace
