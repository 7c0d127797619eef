/*
 * Runs the report form against a small fixed stock and compares its grid, total panel, messages
 * and PDF with results worked out here in plain C++. expectedGrid rebuilds the grid from the
 * fixture's arrays, without the report's SQL, and rows() gives the real grid as the same kind of
 * bar-joined lines. The pick dialog opens inside ImageRunReportClick, so a test queues its answer
 * on ScriptedMessages before the click. Printing comes after a completed run, since the print form
 * takes its rows from that run.
 */
#include "reports/stock/itemstand/mainform.h"
#include "testsupport/longtexts.h"
#include "reports/shell/testing/previewcapture.h"

#include "platform/report/testing/pdftext.h"
#include "reports/stock/testing/stockfixture.h"
#include "platform/report/testing/pagecheck.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>

namespace {

using namespace StockFixture;

struct Sums
{
    double cost = 0, retail = 0, branchPrice = 0;
    qint64 stock = 0;

    QString row(const QString &caption) const
    {
        return QStringList{caption, "", "", "", "", "", cents(cost), cents(retail), cents(branchPrice), QString::number(stock)}
            .join(QLatin1Char('|'));
    }
};

// Goes group by group and product by product, as a second way to the result the report gets by
// SQL. The overall stock goes to overallStock when that pointer is given.
QStringList expectedGrid(const QString &item, std::optional<int> branch, QString *overallStock = nullptr)
{
    QStringList rows;
    Sums overall;
    for (const Group &group : groupsOf(item)) {
        QStringList lines;
        Sums sums;
        for (const Product &p : Products) {  // in PLU order
            if (!group.holds(p, item))
                continue;
            int rowsFound = 0;
            qint64 stock = 0;
            double prices = 0;
            for (const Stock &s : StockRows) {
                if (qstrcmp(s.plu, p.plu) == 0 && inBranch(s.branch, branch)) {
                    ++rowsFound;
                    stock += s.quantity.value_or(0);
                    prices += money(s.price).toDouble();
                }
            }
            // A product without a stock row in the chosen branches is dropped, as the report's
            // inner join drops it; a row with an empty quantity still counts and adds 0.
            if (rowsFound == 0)
                continue;
            // The divisor counts every stock row found, zero-priced ones too, and the rounding
            // comes before the test for 0, so a tiny average that rounds to 0.00 also falls back
            // to the retail price.
            const double average = cents(prices / rowsFound).toDouble();
            const double shown = average == 0 ? money(p.retail).toDouble() : average;
            lines << QStringList{p.field(p.plu), p.field(p.supplier.name), p.field(p.brand.name),
                                 p.field(p.category.name), p.field(p.department.name), p.field(p.description),
                                 money(p.cost).toText(), money(p.retail).toText(), cents(shown), QString::number(stock)}
                         .join(QLatin1Char('|'));
            // The shown, rounded price goes into the sums, because the report adds up what its
            // lines display.
            sums.cost += money(p.cost).toDouble(), sums.retail += money(p.retail).toDouble(), sums.branchPrice += shown,
                sums.stock += stock;
        }
        // A group with no lines leaves no header or totals row either.
        if (lines.isEmpty())
            continue;
        // The third heading is expected as Brand for every group-by item; nine bars stand for a
        // row of ten empty cells.
        rows << "PLU:|Supplier|Brand|Category|Department|Description:|Cost:|Sell:|AVG Br Sell:|Qty" << lines
             << sums.row(QStringLiteral("TOTALS:")) << "|||||||||" << "|||||||||";
        overall.cost += sums.cost, overall.retail += sums.retail, overall.branchPrice += sums.branchPrice,
            overall.stock += sums.stock;
    }
    rows << overall.row(QStringLiteral("OVERALL TOTALS:"));
    if (overallStock)
        *overallStock = QString::number(overall.stock);
    return rows;
}

class ItemstandTest : public StockReportTest
{
protected:
    QString program() const override { return QStringLiteral("Itemstand"); }

    // FormShow is called by hand because building the form shows no window; the caller owns the
    // form.
    std::unique_ptr<Itemstand::TMainForm> shownForm()
    {
        auto form = std::make_unique<Itemstand::TMainForm>();
        form->FormShow();
        return form;
    }
};

TEST_P(ItemstandTest, EveryGroupByItemWithAndWithoutBranch)
{
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), "PLU Stock Report");
    EXPECT_EQ(form->ComboBoxGroupBy->currentText(), "Department");
    for (const QString &item : GroupByItems(GroupReport::Itemstand)) {
        for (std::optional<int> branch : {std::optional<int>(), std::optional<int>(1), std::optional<int>(2)}) {
            SCOPED_TRACE(item.toStdString() + " branch " + std::to_string(branch.value_or(0)));
            form->ComboBoxGroupBy->setCurrentText(item);
            // Branch ids start at 1 and the array at 0, hence the - 1. The combo entries read
            // name=id, and index -1 leaves no branch chosen.
            form->ComboBoxBranch->setCurrentIndex(branch ? form->ComboBoxBranch->findText(
                                                               QString::fromLatin1(Branches[*branch - 1].name) + '='
                                                               + QString::number(*branch))
                                                         : -1);
            pickAll(script);
            form->ImageRunReportClick();
            ASSERT_TRUE(form->ReportHasRun()) << script.texts().join('\n').toStdString();
            QString overallStock;
            EXPECT_EQ(rows(*form->Grid), expectedGrid(item, branch, &overallStock));
            EXPECT_EQ(form->PanelOverallTotal->text(), overallStock);
        }
    }
    EXPECT_TRUE(script.texts().isEmpty());
}

// The groups are read a run of groups per query; the grid is the same whatever the run's size.
TEST_P(ItemstandTest, GroupsReadInRunsKeepThePickOrder)
{
    for (const QString &item : GroupByItems(GroupReport::Itemstand)) {
        const GroupByDefinition groupBy =
            GroupByFor(GroupReport::Itemstand, int(GroupByItems(GroupReport::Itemstand).indexOf(item)));
        const PickedGroups picked = allPicked(item);
        // With 1 each group has its own query; with 2 or 3 a query's rows can mix groups and must
        // be sorted back into pick order.
        for (int groupsPerQuery : {1, 2, 3}) {
            SCOPED_TRACE(item.toStdString() + " by " + std::to_string(groupsPerQuery));
            ReportGrid grid;
            DbQuery query(session());
            Itemstand::ItemStockReport report(grid, runQuery, query);
            report.setGroupsPerQuery(groupsPerQuery);
            report.Run({std::nullopt, groupBy, picked});
            EXPECT_EQ(rows(grid), expectedGrid(item, std::nullopt));
        }
    }
}

// (55.00 + 0 + 0) / 3 gives 18.33; leaving the zero and empty prices out of the divisor would give
// 55.00. The stock is 10 + 0 - 2 = 8.
TEST_P(ItemstandTest, BranchPricesAverageWithZerosAndFallBackToTheRetailPrice)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBoxGroupBy->setCurrentText(QStringLiteral("Supplier"));
    pickAll(script);
    form->ImageRunReportClick();
    const QStringList grid = rows(*form->Grid);
    // 55.00, 0 and an empty price at three branches; stock 10, empty and -2.
    EXPECT_TRUE(grid.contains("0000000101|NORDKNIT|FJELL|WOMENSWEAR|KNITWEAR TOPS|ARAN JUMPER|20.00|60.00|18.33|8"));
    // Every branch price 0: the retail price.
    EXPECT_TRUE(grid.contains("0000000103|OSTRAND=DENIM|OSTRAND|MENSWEAR|JACKETS|DENIM JACKET|30.00|89.99|89.99|7"));
    // No stock rows: not listed.
    EXPECT_FALSE(grid.join('\n').contains("WOOL SOCKS"));
}

// With no group picked the run still counts as completed, and the grid is the overall row with
// zero sums.
TEST_P(ItemstandTest, NoGroupTickedGivesOnlyTheOverallRow)
{
    ScriptedMessages script;
    auto form = shownForm();
    pickGroups(script, [](const QString &) { return false; });
    form->ImageRunReportClick();
    ASSERT_TRUE(form->ReportHasRun());
    EXPECT_EQ(rows(*form->Grid), QStringList{"OVERALL TOTALS:||||||0.00|0.00|0.00|0"});
    EXPECT_EQ(form->PanelOverallTotal->text(), "0");
}

TEST_P(ItemstandTest, AFailingQueryEndsTheRunWithTheErrorShown)
{
    ScriptedMessages script;
    auto form = shownForm();
    // The table is dropped while the pick dialog is open, after the form has loaded, so it is the
    // report's own query that fails; one group is ticked so that there is a query to run.
    script.handleNextDialog([this](QDialog &dialog) {
        session().execute(QStringLiteral("DROP TABLE BRANCHSTOCK"));
        dialog.findChild<QListWidget *>()->item(1)->setCheckState(Qt::Checked);
        return int(QDialog::Accepted);
    });
    form->ImageRunReportClick();
    EXPECT_FALSE(form->ReportHasRun());
    // The failed run must leave the form usable but with nothing to print.
    EXPECT_TRUE(form->isEnabled());
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith("The report could not be run: "));
    form->ButtonPrintClick();
    EXPECT_EQ(script.texts().last(), "Please Run Report first!");
}

TEST_P(ItemstandTest, PrintsEveryRowAndTheOverallStock)
{
    ScriptedMessages script;
    auto form = shownForm();
    pickAll(script);
    form->ImageRunReportClick();
    ASSERT_TRUE(form->ReportHasRun());
    script.handleNextDialog([](QDialog &) { return int(QDialog::Accepted); });
    form->ButtonPrintClick();
    EXPECT_EQ(form->Form2.title(), "PLU Stock Report By Department");

    QDir().mkpath(QStringLiteral(REPORT_TEST_OUTPUT));
    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/itemstand-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
    ASSERT_TRUE(writeCheckedPdf(form->Form2, pdf));
    // simplified() folds runs of blanks and line ends into single spaces on both sides, so a row's
    // cells are found whatever gaps the page layout leaves between them.
    const QString text = pdfText(pdf).simplified();
    EXPECT_TRUE(text.contains("Overall Totals: " + form->PanelOverallTotal->text()));
    for (int row = 0; row < form->Grid->rowCount(); ++row) {
        const QString line = form->Grid->row(row).join(QLatin1Char(' ')).simplified();
        // The spacer rows come out empty and are skipped, as an empty text is found in everything.
        if (!line.isEmpty()) {
            EXPECT_TRUE(text.contains(line)) << line.toStdString();
        }
    }
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(ItemstandTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    pickAll(script);
    form->ImageRunReportClick();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    // The database is part of the file name, so runs on different databases keep separate PDFs.
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/itemstand-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintClick(); });
    EXPECT_GE(preview.pages, 1);
}

INSTANTIATE_DATABASE_TEST(ItemstandTest);

} // namespace
