/*
 * Checks the form, the grid and the printed page against figures worked out a second time in C++
 * from the fixture's rows. expectedGrid repeats the filtering, grouping and ordering without SQL,
 * and its rows are compared with the grid's as texts joined by '|'. Tests that run the report
 * queue the answer to the product search before they click, as the dialog opens inside the click.
 * The cases are parameterised by database.
 */
#include "reports/stock/shelfworth/mainform.h"
#include "testsupport/longtexts.h"
#include "reports/shell/testing/previewcapture.h"

#include "office/framework/search/formadvancedsearch.h"
#include "platform/report/testing/pdftext.h"
#include "reports/stock/testing/stockfixture.h"
#include "platform/report/testing/pagecheck.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

#include <map>

namespace {

using namespace StockFixture;

// Rounds to cents before formatting, with English group separators: 1234.5 becomes "1,234.50".
QString thousands(double value)
{
    return QLocale(QLocale::English).toString(std::round(value * 100) / 100, 'f', 2);
}

QString labelOf(const Product &p, const QString &item)
{
    if (item == QLatin1String("Department"))
        return QString::fromLatin1(p.category.name).left(5) + " / " + QString::fromLatin1(p.department.name).left(10);
    return QString::fromLatin1(p.key(item).name);
}

// What a run should show: the grid's rows joined by '|' and the four panel texts.
struct Expected
{
    QStringList rows;
    QString units, cost, retail, profit;
};

// Groups the stock rows by key and branch, then adds the header, blank and totals rows. No branch
// means all branches; filter stands in for the conditions of the product search.
Expected expectedGrid(const QString &item, std::optional<int> branch, const std::function<bool(const Product &)> &filter)
{
    struct Cell
    {
        QString sortName;
        QString label;
        QString branchName;
        qint64 units = 0;
        double cost = 0, retail = 0, unitCosts = 0, unitRetails = 0;
        int rows = 0;
    };
    // (has a key, sort name, key, branch) -> figures
    std::map<std::tuple<bool, QString, int, int>, Cell> cells;
    for (const Stock &s : StockRows) {
        const Product &p = *product(s.plu);
        if (!inBranch(s.branch, branch) || !filter(p))
            continue;
        const Key key = p.key(item);
        const QString name = QString::fromLatin1(key.name);
        // The map's order is the expected row order: false sorts before true, so groups without a
        // name come first, and -1 puts a missing key ahead of positive ones, as NULLS FIRST does
        // in the query. The branch comes last, which interleaves the branches within a label.
        Cell &cell = cells[{!name.isEmpty(), name, key.id.value_or(-1), s.branch}];
        cell.label = labelOf(p, item);
        cell.branchName = QString::fromLatin1(Branches[s.branch - 1].name);
        // A stock row without a figure adds 0 units but still counts in the price averages below.
        const int quantity = s.quantity.value_or(0);
        cell.units += quantity;
        cell.cost += quantity * money(p.cost).toDouble();
        cell.retail += quantity * money(p.retail).toDouble();
        // Prices are summed without the quantity: two rows at 2.00 and 4.00 give 6.00 / 2 = 3.00,
        // however many units each holds.
        cell.unitCosts += money(p.cost).toDouble();
        cell.unitRetails += money(p.retail).toDouble();
        ++cell.rows;
    }
    Expected expected;
    expected.rows << QStringList{"Branch", item, "Units", "AVG Unit Cost", "AVG Unit Retail", "Total Cost",
                                 "Total Retail", "Total G.Profit"}
                         .join('|');
    qint64 units = 0;
    double cost = 0, retail = 0, averageCosts = 0, averageRetails = 0;
    for (const auto &[key, c] : cells) {
        const double unitCost = cents(c.unitCosts / c.rows).toDouble();
        const double unitRetail = cents(c.unitRetails / c.rows).toDouble();
        expected.rows << QStringList{c.branchName,         c.label,          QString::number(c.units),
                                     thousands(unitCost),  thousands(unitRetail), thousands(c.cost),
                                     thousands(c.retail),  thousands(c.retail - c.cost)}
                             .join('|');
        // The averages are added up already rounded, since the totals row is the mean of the row
        // averages shown.
        units += c.units, cost += c.cost, retail += c.retail, averageCosts += unitCost, averageRetails += unitRetail;
    }
    // With no cells the averages are 0 instead of a division by zero.
    const double n = double(cells.size());
    expected.rows << "|||||||"
                  << QStringList{"", "TOTALS:", QString::number(units), thousands(n ? averageCosts / n : 0),
                                 thousands(n ? averageRetails / n : 0), thousands(cost), thousands(retail),
                                 thousands(retail - cost)}
                         .join('|');
    expected.units = QString::number(units);
    expected.cost = thousands(cost);
    expected.retail = thousands(retail);
    expected.profit = thousands(retail - cost);
    return expected;
}

class ShelfworthTest : public StockReportTest
{
protected:
    QString program() const override { return QStringLiteral("Shelfworth"); }

    std::unique_ptr<Shelfworth::TMainForm> shownForm()
    {
        auto form = std::make_unique<Shelfworth::TMainForm>();
        form->FormShow();
        return form;
    }

    // Queues the answer to the next dialog, so it must be called before the click that opens it.
    // The values are captured by copy because the handler runs after this function has returned;
    // the cast to a reference throws if some other dialog turns up.
    static void search(ScriptedMessages &script, bool ok, const QString &supplier = QString(),
                       const QString &sku = QString())
    {
        script.handleNextDialog([=](QDialog &dialog) {
            auto &search = dynamic_cast<Office::TFormAdvancedSearch &>(dialog);
            search.EditSupplier->setText(supplier);
            search.EditSKU->setText(sku);
            return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }
};

TEST_P(ShelfworthTest, StartsWithDepartmentAndZeroTotals)
{
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), "Stock Evaluation");
    EXPECT_EQ(form->ComboBoxGroupBy->currentText(), "Department");
    EXPECT_EQ(form->PanelTotalUnits->text(), "0");
    EXPECT_EQ(form->PanelGrossProfit->text(), "0.00");
    // Printing before a run must answer with the message alone.
    form->ButtonPrintOnClick();
    EXPECT_EQ(script.texts(), QStringList{"Please Run Report first!"});
}

TEST_P(ShelfworthTest, EveryGroupByItemWithAndWithoutBranchAndFilter)
{
    struct Case
    {
        std::optional<int> branch;
        bool searchOk;
        const char *supplier;
        const char *sku;
        std::function<bool(const Product &)> filter;
    };
    const auto all = [](const Product &) { return true; };
    const Case cases[] = {
        {None, true, "", "", all},
        {1, false, "NORD", "", all},  // a cancelled search: no filter
        {None, true, "NORD", "", [](const Product &p) { return QString::fromLatin1(p.supplier.name).startsWith("NORD"); }},
        // The SKU filter names the product's column.
        {2, true, "", "OD", [](const Product &p) { return QString::fromLatin1(p.sku).startsWith("OD"); }},
    };
    ScriptedMessages script;
    auto form = shownForm();
    // One form serves all the runs, so a filter, total or row left over from the previous case
    // would show up as a difference.
    for (const QString &item : GroupByItems(GroupReport::Shelfworth)) {
        for (const Case &c : cases) {
            SCOPED_TRACE(item.toStdString() + " branch " + std::to_string(c.branch.value_or(0)) + " " + c.supplier + c.sku);
            form->ComboBoxGroupBy->setCurrentText(item);
            // A branch is found by its entry text, the name, '=' and the number; index -1 leaves
            // no branch chosen, which the report takes as all branches.
            form->ComboBoxBranch->setCurrentIndex(c.branch ? form->ComboBoxBranch->findText(
                                                                 QString::fromLatin1(Branches[*c.branch - 1].name) + '='
                                                                 + QString::number(*c.branch))
                                                           : -1);
            search(script, c.searchOk, QString::fromLatin1(c.supplier), QString::fromLatin1(c.sku));
            form->SpeedButtonRunReportClick();
            ASSERT_TRUE(form->ReportHasRun()) << script.texts().join('\n').toStdString();
            const Expected expected = expectedGrid(item, c.branch, c.filter);
            EXPECT_EQ(rows(*form->Grid), expected.rows);
            EXPECT_EQ(form->PanelTotalUnits->text(), expected.units);
            EXPECT_EQ(form->PanelTotalCost->text(), expected.cost);
            EXPECT_EQ(form->PanelTotalRetail->text(), expected.retail);
            EXPECT_EQ(form->PanelGrossProfit->text(), expected.profit);
        }
    }
    EXPECT_TRUE(script.texts().isEmpty());
}

TEST_P(ShelfworthTest, DepartmentLabelsAreCutAndNoRowsGiveZeroTotals)
{
    ScriptedMessages script;
    auto form = shownForm();
    search(script, true, QStringLiteral("NORD"));
    form->SpeedButtonRunReportClick();
    // The group label of the first data row: five characters of the category, " / " and ten of the
    // department, so the cut falls right after "KNITWEAR T".
    EXPECT_EQ(form->Grid->cell(1, 1), "WOMEN / KNITWEAR T");

    // No product matches this supplier, so just the header, the blank row and the totals are left,
    // and the averages have nothing to divide by.
    search(script, true, QStringLiteral("NOBODY"));
    form->SpeedButtonRunReportClick();
    ASSERT_TRUE(form->ReportHasRun());
    EXPECT_EQ(rows(*form->Grid), (QStringList{"Branch|Department|Units|AVG Unit Cost|AVG Unit Retail|Total Cost|Total "
                                              "Retail|Total G.Profit",
                                              "|||||||", "|TOTALS:|0|0.00|0.00|0.00|0.00|0.00"}));
}

TEST_P(ShelfworthTest, AFailingQueryEndsTheRunWithTheErrorShown)
{
    ScriptedMessages script;
    auto form = shownForm();
    // The product search opens before the query runs, so dropping the table in its handler makes
    // the query fail in the middle of the run.
    script.handleNextDialog([this](QDialog &) {
        session().execute(QStringLiteral("DROP TABLE BRANCHSTOCK"));
        return int(QDialog::Rejected);
    });
    form->SpeedButtonRunReportClick();
    EXPECT_FALSE(form->ReportHasRun());
    // The form must be usable again after the error, not left disabled.
    EXPECT_TRUE(form->isEnabled());
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith("The report could not be run: "));
}

TEST_P(ShelfworthTest, PrintsTheHeaderRowEveryRowAndTheTotals)
{
    ScriptedMessages script;
    auto form = shownForm();
    search(script, false);
    form->SpeedButtonRunReportClick();
    ASSERT_TRUE(form->ReportHasRun());
    // Accepts the dialog that printing opens; it has to be queued before the click.
    script.handleNextDialog([](QDialog &) { return int(QDialog::Accepted); });
    form->ButtonPrintOnClick();
    EXPECT_EQ(form->FormReport.title(), "Stock Evaluation By Department");

    QDir().mkpath(QStringLiteral(REPORT_TEST_OUTPUT));
    // The database's name in the file name keeps one run from overwriting the other's page.
    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/shelfworth-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
    ASSERT_TRUE(writeCheckedPdf(form->FormReport, pdf));
    const QString text = pdfText(pdf).simplified();
    EXPECT_TRUE(text.contains("Total Retail: " + form->PanelTotalRetail->text()));
    EXPECT_TRUE(text.contains("Gross Profit = Retail Price - Cost Price"));
    for (int row = 0; row < form->Grid->rowCount(); ++row) {
        // White space is collapsed on both sides, as the gaps on paper differ from the grid's; the
        // blank row comes out empty and is skipped.
        const QString line = form->Grid->row(row).join(QLatin1Char(' ')).simplified();
        if (!line.isEmpty()) {
            EXPECT_TRUE(text.contains(line)) << line.toStdString();
        }
    }
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(ShelfworthTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    // Fills the database before the form is shown, so that whatever the form loads on showing sees
    // the long texts too.
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    search(script, false);
    form->SpeedButtonRunReportClick();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/shelfworth-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintOnClick(); });
    EXPECT_GE(preview.pages, 1);
}

// TEST_P cases run only once they are instantiated; without this line none of them would.
INSTANTIATE_DATABASE_TEST(ShelfworthTest);

} // namespace
