/*
 * Checks the PLU sales report against figures worked out a second time from the fixture's own
 * sales. expectedGrid() filters and adds up the rows by hand, and the tests compare its text rows
 * with those of the form's grid or of a report object run directly. A form test makes the form
 * through shownForm(), sets up the answer to the group dialog, and then clicks run, because the
 * dialog opens inside that click. Other tests cover empty picks, a cancelled dialog, a failing
 * query and the printed page.
 */
#include "reports/stock/itemtally/mainform.h"
#include "testsupport/longtexts.h"
#include "reports/shell/testing/previewcapture.h"

#include "platform/report/reportpreview.h"
#include "platform/report/testing/pdftext.h"
#include "reports/stock/testing/stockfixture.h"
#include "platform/report/testing/pagecheck.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>

#include <map>

namespace {

using namespace StockFixture;

// Holds figures already rounded to cents, so a total equals the sum of the figures shown above it.
struct Sums
{
    qint64 qty = 0;
    double cost = 0, net = 0, vat = 0, sales = 0, profit = 0;

    void add(const Sums &o)
    {
        qty += o.qty, cost += o.cost, net += o.net, vat += o.vat, sales += o.sales, profit += o.profit;
    }
    QString row(const QString &caption) const
    {
        // A total's margin comes from its summed profit and net, not from the margins of its
        // lines. A net of zero gives 0.00 instead of a division by zero.
        const QString margin = net == 0 ? QStringLiteral("0.00") : cents(profit / net * 100);
        // Four empty cells follow the caption, which puts the quantity in the sixth column, the
        // same place as in a product line.
        return QStringList{caption, "", "", "", "", QString::number(qty), cents(cost), cents(net), cents(vat),
                           cents(sales), cents(profit), margin}
            .join(QLatin1Char('|'));
    }
};

// Goes through cents() so that a rounded number and its printed text cannot differ.
double round2(double value)
{
    return cents(value).toDouble();
}

QString labelOf(const Product &p, const QString &item)
{
    // Grouping by category or colour still labels the line with the product's brand;
    // expectedGrid() heads that column "Brand" to match.
    if (item == QLatin1String("Category") || item == QLatin1String("Colour") || item == QLatin1String("Brand"))
        return QString::fromLatin1(p.brand.name);
    return QString::fromLatin1(p.key(item).name);
}

// Builds the grid text group by group, as heading, product lines, totals and two empty rows, and
// closes with the overall row. A caller that passes overallQty also gets the quantity that the
// form's total panel should show.
QStringList expectedGrid(const QString &item, std::optional<int> branch, QString *overallQty = nullptr)
{
    const QString header = item == QLatin1String("Category") || item == QLatin1String("Colour") ? QStringLiteral("Brand") : item;
    QStringList rows;
    Sums overall;
    for (const Group &group : groupsOf(item)) {
        // (description, PLU, rate) -> quantity, cost, sales of the range's lines
        std::map<std::tuple<QString, QString, double>, std::tuple<qint64, Money, Money>> lines;
        for (const Sale &s : Sales) {
            const Product *p = product(s.plu);
            // Both ends of the date range count. This test must stand before the map is touched,
            // since looking up a key creates its entry and would give a group without sales a
            // line.
            if (!p || !group.holds(*p, item) || !inBranch(s.branch, branch) || s.date < RangeStart || s.date > RangeEnd)
                continue;
            // The map key merges sales of one product at one rate and also sets the line order:
            // description first, then PLU, then rate. A product sold at two rates therefore gets
            // two lines.
            auto &[qty, cost, sales] = lines[{QString::fromLatin1(p->description), QString::fromLatin1(p->plu), s.rate}];
            qty += s.quantity;
            cost += money(s.cost);
            sales += money(s.total);
        }
        // A group without sales adds nothing at all, not even its heading.
        if (lines.empty())
            continue;
        rows << QStringList{"PLU", header, "Description", "Category", "VAT Rate", "Qty", "Cost", "Sold - VAT", "VAT Sold",
                            "Sold", "Profit", "Margin"}
                    .join(QLatin1Char('|'));
        Sums sums;
        for (const auto &[key, figures] : lines) {
            const auto &[description, plu, rate] = key;
            const auto &[qty, cost, sales] = figures;
            const Product &p = *product(plu.toLatin1().constData());
            // Sales include VAT, so net is taken out of them: 58.75 at 17.5% gives 58.75 * 100 /
            // 117.5 = 50.00, which leaves 8.75 VAT.
            const double net = sales.toDouble() * 100 / (100 + rate);
            const Sums line{qty, round2(cost.toDouble()), round2(net), round2(sales.toDouble() - net),
                            round2(sales.toDouble()), round2(net - cost.toDouble())};
            // The margin uses the unrounded figures. For sales of -13.00 at 20% and a cost of
            // -4.00 the result is 63.08, while the rounded -6.83 / -10.83 would give 63.07.
            const QString margin = net == 0 ? QStringLiteral("0.00") : cents((net - cost.toDouble()) / net * 100);
            rows << QStringList{plu, labelOf(p, item), description, QString::fromLatin1(p.category.name), cents(rate),
                                QString::number(qty), cents(line.cost), cents(line.net), cents(line.vat),
                                cents(line.sales), cents(line.profit), margin}
                        .join(QLatin1Char('|'));
            sums.add(line);
        }
        // Eleven bars join twelve empty cells, so the two spacer rows are as wide as the rest.
        rows << sums.row(QStringLiteral("TOTALS")) << "|||||||||||" << "|||||||||||";
        overall.add(sums);
    }
    // The overall row is added even when no group had sales.
    rows << overall.row(QStringLiteral("OVERALL TOTALS"));
    if (overallQty)
        *overallQty = QString::number(overall.qty);
    return rows;
}

class ItemtallyTest : public StockReportTest
{
protected:
    QString program() const override { return QStringLiteral("Itemtally"); }

    // Replaces the form's default dates, which depend on today, with the fixture's fixed range.
    std::unique_ptr<Itemtally::TMainForm> shownForm()
    {
        auto form = std::make_unique<Itemtally::TMainForm>();
        form->FormShow();
        form->DateTimePickerStart->setDate(RangeStart);
        form->DateTimePickerEnd->setDate(RangeEnd);
        return form;
    }
};

TEST_P(ItemtallyTest, StartsWithDepartmentAndSixItems)
{
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), "PLU Sales Report");
    EXPECT_EQ(form->ComboBoxGroupBy->count(), 6);
    EXPECT_EQ(form->ComboBoxGroupBy->currentText(), "Department");
    EXPECT_EQ(form->PanelOverallTotal->text(), "0");
    // Printing before a run must end in the message and nothing else.
    form->ButtonPrintClick();
    EXPECT_EQ(script.texts(), QStringList{"Please Run Report first!"});
}

TEST_P(ItemtallyTest, EveryGroupByItemWithAndWithoutBranch)
{
    ScriptedMessages script;
    auto form = shownForm();
    for (const QString &item : GroupByItems(GroupReport::Itemtally)) {
        for (std::optional<int> branch : {std::optional<int>(), std::optional<int>(1), std::optional<int>(3)}) {
            SCOPED_TRACE(item.toStdString() + " branch " + std::to_string(branch.value_or(0)));
            form->ComboBoxGroupBy->setCurrentText(item);
            // Combo entries read "name=number", and branch n is taken from Branches[n - 1]. Index
            // -1 clears the choice, which stands for all branches.
            form->ComboBoxBranch->setCurrentIndex(branch ? form->ComboBoxBranch->findText(
                                                               QString::fromLatin1(Branches[*branch - 1].name) + '='
                                                               + QString::number(*branch))
                                                         : -1);
            QString title;
            QStringList shown;
            // Has to come before the click: the run asks for the groups while it checks the
            // selection, and title and shown are filled then.
            pickGroups(script, [](const QString &) { return true; }, true, &shown, &title);
            form->ImageRunReportClick();
            ASSERT_TRUE(form->ReportHasRun()) << script.texts().join('\n').toStdString();
            EXPECT_EQ(title, item);
            EXPECT_EQ(shown.size(), groupsOf(item).size());
            QString overallQty;
            EXPECT_EQ(rows(*form->Grid), expectedGrid(item, branch, &overallQty));
            // The panel shows the quantity that Run() returned, so this checks it apart from the
            // grid's overall row.
            EXPECT_EQ(form->PanelOverallTotal->text(), overallQty);
        }
    }
    EXPECT_TRUE(script.texts().isEmpty());
}

// The groups are read a run of groups per query; the grid is the same whatever the run's size.
TEST_P(ItemtallyTest, GroupsReadInRunsKeepThePickOrder)
{
    // Drives the report object without the form, so the grouping is looked up by the item's index
    // and the groups are given ready picked.
    for (const QString &item : GroupByItems(GroupReport::Itemtally)) {
        const GroupByDefinition groupBy =
            GroupByFor(GroupReport::Itemtally, int(GroupByItems(GroupReport::Itemtally).indexOf(item)));
        const PickedGroups picked = allPicked(item);
        // With one group per query no query spans two groups; two and three make a query's rows
        // cover several groups, which must still come out apart and in order.
        for (int groupsPerQuery : {1, 2, 3}) {
            SCOPED_TRACE(item.toStdString() + " by " + std::to_string(groupsPerQuery));
            ReportGrid grid;
            DbQuery query(session());
            Itemtally::ItemSalesReport report(grid, runQuery, query);
            report.setGroupsPerQuery(groupsPerQuery);
            report.Run({RangeStart, RangeEnd, std::nullopt, groupBy, picked});
            EXPECT_EQ(rows(grid), expectedGrid(item, std::nullopt));
        }
    }
}

TEST_P(ItemtallyTest, AProductAtTwoRatesAndAReturnedOneShowTheirOwnLines)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBoxGroupBy->setCurrentText(QStringLiteral("Supplier"));
    // Ticks a single supplier, so the grid holds that supplier's lines and the totals.
    pickGroups(script, [](const QString &line) { return line == QLatin1String("NORDKNIT=10"); });
    form->ImageRunReportClick();
    ASSERT_TRUE(form->ReportHasRun());
    const QStringList grid = rows(*form->Grid);
    EXPECT_TRUE(grid.contains("0000000101|NORDKNIT|ARAN JUMPER|WOMENSWEAR|17.50|1|20.00|50.00|8.75|58.75|30.00|60.00"));
    // 110.00 at 20% is 91.67 net and 18.33 VAT; less the cost of 40.00 that leaves 51.67, a margin
    // of 56.36. The same PLU stands above at 17.50 as a line of its own.
    EXPECT_TRUE(grid.contains("0000000101|NORDKNIT|ARAN JUMPER|WOMENSWEAR|20.00|2|40.00|91.67|18.33|110.00|51.67|56.36"));
    // A return has negative amounts throughout, but its margin is positive because profit and net
    // are both negative.
    EXPECT_TRUE(grid.contains("0000000106|NORDKNIT|WOOL SOCKS|WOMENSWEAR|20.00|-2|-4.00|-10.83|-2.17|-13.00|-6.83|63.08"));
}

TEST_P(ItemtallyTest, NoGroupTickedOrNoSalesGivesOnlyTheOverallRow)
{
    ScriptedMessages script;
    auto form = shownForm();
    // Accepting the dialog with nothing ticked is a valid run, unlike cancelling it.
    pickGroups(script, [](const QString &) { return false; });
    form->ImageRunReportClick();
    ASSERT_TRUE(form->ReportHasRun());
    EXPECT_EQ(rows(*form->Grid), QStringList{"OVERALL TOTALS|||||0|0.00|0.00|0.00|0.00|0.00|0.00"});

    // A ticked group without sales in the range leaves no trace.
    form->DateTimePickerStart->setDate(QDate(2020, 1, 1));
    form->DateTimePickerEnd->setDate(QDate(2020, 1, 2));
    pickAll(script);
    form->ImageRunReportClick();
    EXPECT_EQ(rows(*form->Grid), QStringList{"OVERALL TOTALS|||||0|0.00|0.00|0.00|0.00|0.00|0.00"});

    // Cancel keeps the grid as it was.
    pickGroups(script, [](const QString &) { return true; }, false);
    // Cancelling makes ValidateSelection() return false, so BuildReport() is not reached and the
    // single row of the previous run remains.
    form->ImageRunReportClick();
    EXPECT_TRUE(form->ReportHasRun());
    EXPECT_EQ(form->Grid->rowCount(), 1);
}

TEST_P(ItemtallyTest, AFailingQueryEndsTheRunWithTheErrorShown)
{
    ScriptedMessages script;
    auto form = shownForm();
    // The table is dropped while the dialog is open, so the groups have been listed by then and it
    // is the report's own reading that fails.
    script.handleNextDialog([this](QDialog &dialog) {
        session().execute(QStringLiteral("DROP TABLE TRANSACTIONS"));
        dialog.findChild<QListWidget *>()->item(0)->setCheckState(Qt::Checked);
        return int(QDialog::Accepted);
    });
    form->ImageRunReportClick();
    EXPECT_FALSE(form->ReportHasRun());
    EXPECT_TRUE(form->isEnabled());
    // An assertion, because first() below needs a list that is not empty.
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith("The report could not be run: "));
}

TEST_P(ItemtallyTest, PrintsEveryRowWithTheQuantityBeforeTheRate)
{
    ScriptedMessages script;
    auto form = shownForm();
    pickAll(script);
    form->ImageRunReportClick();
    ASSERT_TRUE(form->ReportHasRun());
    // Answers the preview dialog, which would otherwise wait for a user.
    script.handleNextDialog([](QDialog &) { return int(QDialog::Accepted); });
    form->ButtonPrintClick();
    EXPECT_EQ(form->Form2.title(), "PLU Sales Report By Department");

    QDir().mkpath(QStringLiteral(REPORT_TEST_OUTPUT));
    // The database name in the file name keeps the runs from overwriting each other's PDF.
    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/itemtally-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
    ASSERT_TRUE(writeCheckedPdf(form->Form2, pdf));
    const QString text = pdfText(pdf).simplified();
    EXPECT_TRUE(text.contains(form->DatesText));
    EXPECT_TRUE(text.contains("PLU Sales Report By Department"));
    for (int row = 0; row < form->Grid->rowCount(); ++row) {
        QStringList cells = form->Grid->row(row);
        // The grid has the rate before the quantity and the paper has them the other way round, so
        // the two cells are swapped before the search.
        cells.swapItemsAt(4, 5);
        // Empty cells leave runs of blanks when joined; simplified() reduces them to one, as was
        // done with the PDF text.
        const QString line = cells.join(QLatin1Char(' ')).simplified();
        if (!line.isEmpty()) {
            EXPECT_TRUE(text.contains(line)) << line.toStdString();
        }
    }
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(ItemtallyTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    // The long rows go in before the form is made, so that whatever the form loads already
    // contains them.
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    pickAll(script);
    form->ImageRunReportClick();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/itemtally-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintClick(); });
    EXPECT_GE(preview.pages, 1);
}

// Parameterised tests run only once they are instantiated; the parameter here is the database.
INSTANTIATE_DATABASE_TEST(ItemtallyTest);

} // namespace
