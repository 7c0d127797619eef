#include "reports/stock/restockadvisor/mainform.h"
#include "testsupport/longtexts.h"
#include "reports/shell/testing/previewcapture.h"

#include "core/formats.h"
#include "office/framework/officeapplication.h"
#include "platform/report/testing/pdftext.h"
#include "reports/stock/testing/supplyfixture.h"
#include "platform/report/testing/pagecheck.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>

namespace {

using namespace SupplyFixture;

// What branch 1 holds of a product and orders up to the level.
qint64 toOrder(const Product &p, bool maximum)
{
    qint64 stock = 0;
    for (const Stock &s : allStock()) {
        if (s.branch == 1 && qstrcmp(s.plu, p.plu) == 0)
            stock = s.quantity.value_or(0);
    }
    const Levels levels = levelsOf(p.plu);
    const qint64 target = (maximum ? levels.maximum : levels.minimum).value_or(0);
    return target >= stock ? target - stock : 0;
}

QStringList expectedGrid(bool maximum, qint64 *overallOut = nullptr)
{
    QStringList rows;
    qint64 overall = 0;
    for (const Supplier &supplier : suppliersByName()) {
        rows << "PLU:|SUPPLIER:|SKU:|SERIAL NO:|DESC:|DEPT:|COST:|RETAIL:|ORDER:";
        QList<Product> products;
        for (const Product &p : allProducts()) {
            if (p.supplier.id == supplier.id)
                products.append(p);
        }
        std::sort(products.begin(), products.end(),
                  [](const Product &a, const Product &b) { return qstrcmp(a.description, b.description) < 0; });
        qint64 total = 0;
        for (const Product &p : products) {
            const qint64 quantity = toOrder(p, maximum);
            rows << QStringList{p.plu,
                                p.supplier.name,
                                p.sku,
                                extra(p.plu).serial,
                                p.description,
                                p.department.name,
                                Formats::fixed2(money(p.cost)),
                                Formats::fixed2(money(p.retail)),
                                QString::number(quantity)}
                        .join('|');
            total += quantity;
        }
        rows << "|||||||TOTALS:|" + QString::number(total) << "||||||||";
        overall += total;
    }
    rows << "||||||OVERALL|TOTALS:|" + QString::number(overall);
    if (overallOut)
        *overallOut = overall;
    return rows;
}

class RestockadvisorTest : public SupplyReportTest
{
protected:
    QString program() const override { return QStringLiteral("Restockadvisor"); }

    std::unique_ptr<Restockadvisor::TForm1> shownForm()
    {
        auto form = std::make_unique<Restockadvisor::TForm1>();
        form->FormShow();
        return form;
    }
};

TEST_P(RestockadvisorTest, StartsWithTheSupplierListAndMinStock)
{
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), "Advanced Re-Order by Min/Max Reports");
    QStringList suppliers;
    for (int index = 0; index < form->ComboBox1->count(); ++index)
        suppliers << form->ComboBox1->itemText(index);
    EXPECT_EQ(suppliers, (QStringList{"NORDKNIT=10", "OSTRAND=DENIM=11", "QUIET MILLS=12", "ZENITH TRADE=13"}));
    EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(form->ComboBox2->currentText(), "MIN STOCK");
    EXPECT_EQ(form->PanelOverallTotal->text(), "0");
    form->ButtonPrintOnClick();
    EXPECT_EQ(script.texts(), QStringList{"Please Run Report first!"});
}

TEST_P(RestockadvisorTest, EverySupplierAndProductAtMinAndMaxStock)
{
    ScriptedMessages script;
    auto form = shownForm();
    for (const bool maximum : {false, true}) {
        SCOPED_TRACE(maximum ? "MAX STOCK" : "MIN STOCK");
        form->ComboBox1->setCurrentIndex(1);  // the choice plays no part
        form->ComboBox2->setCurrentIndex(maximum ? 1 : 0);
        form->SpeedButton2Click();
        ASSERT_TRUE(form->ReportHasRun());
        qint64 overall = 0;
        EXPECT_EQ(rows(*form->Grid), expectedGrid(maximum, &overall));
        EXPECT_EQ(form->PanelOverallTotal->text(), QString::number(overall));
        EXPECT_EQ(form->ComboBox1->currentIndex(), form->ComboBox1->count() - 1);
    }
    // Stock 10 under 12 and 20; stock 0; stock 4 above 2 and 3; stock -2 under 5 and 9.
    EXPECT_EQ(Restockadvisor::ReorderAdviceReport::QuantityToOrder(10, 12), 2);
    EXPECT_EQ(Restockadvisor::ReorderAdviceReport::QuantityToOrder(4, 3), 0);
    EXPECT_EQ(Restockadvisor::ReorderAdviceReport::QuantityToOrder(-2, 5), 7);
    EXPECT_TRUE(script.texts().isEmpty());
}

TEST_P(RestockadvisorTest, NoSuppliersEndsTheProgram)
{
    execute("DELETE FROM PARAMETERS WHERE TYPE = 'SUPPLIER'");
    ScriptedMessages script;
    auto form = shownForm();
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests().first().text, "There is no Suppliers!");
    EXPECT_TRUE(OfficeProgramEnding());
}

TEST_P(RestockadvisorTest, AFailingQueryEndsTheRunWithTheErrorShown)
{
    ScriptedMessages script;
    auto form = shownForm();
    session().execute(QStringLiteral("DROP TABLE BRANCHSTOCK"));
    form->SpeedButton2Click();
    EXPECT_FALSE(form->ReportHasRun());
    EXPECT_TRUE(form->isEnabled());
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith("The report could not be run: "));
}

TEST_P(RestockadvisorTest, PrintsAllSuppliersTheLevelEveryRowAndTheOverallTotal)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBox2->setCurrentIndex(1);
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    EXPECT_TRUE(Restockadvisor::ReorderAdviceReport::IsBoldRow(form->Grid->row(0)));
    EXPECT_FALSE(Restockadvisor::ReorderAdviceReport::IsBoldRow(form->Grid->row(1)));
    EXPECT_TRUE(Restockadvisor::ReorderAdviceReport::IsBoldRow(form->Grid->row(form->Grid->rowCount() - 1)));
    script.handleNextDialog([](QDialog &) { return int(QDialog::Accepted); });
    form->ButtonPrintOnClick();
    EXPECT_EQ(form->Form2.title(), "Advanced Re-Order by Min/Max Reports");

    QDir().mkpath(QStringLiteral(REPORT_TEST_OUTPUT));
    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/restockadvisor-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
    ASSERT_TRUE(writeCheckedPdf(form->Form2, pdf));
    const QString text = pdfText(pdf).simplified();
    EXPECT_TRUE(text.contains("SUPPLIER: ALL SUPPLIERS")) << text.toStdString();
    EXPECT_TRUE(text.contains("ORDER TO: MAX STOCK"));
    EXPECT_TRUE(text.contains("Overall Totals: " + form->PanelOverallTotal->text()));
    for (int row = 0; row < form->Grid->rowCount(); ++row) {
        const QString line = form->Grid->row(row).join(QLatin1Char(' ')).simplified();
        if (!line.isEmpty()) {
            EXPECT_TRUE(text.contains(line)) << line.toStdString();
        }
    }
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(RestockadvisorTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBox2->setCurrentIndex(1);
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/restockadvisor-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintOnClick(); });
    EXPECT_GE(preview.pages, 1);
}

INSTANTIATE_DATABASE_TEST(RestockadvisorTest);

} // namespace
