/*
 * Checks the supplier performance report, mostly through its form, against figures worked out a
 * second time in plain C++ from the fixture's orders, supplier returns and sales. figuresOf sums
 * one group, Figures::row turns the sums into a grid line joined by bars, and expectedGrid puts
 * the header before the groups and the overall row after them, ready to compare with the real
 * grid. Dialogs are answered by scripted handlers, which have to be queued before the click that
 * opens them: first the group pick, then the product search. One test calls the report class
 * directly, without the form.
 */
#include "reports/stock/vendorscore/mainform.h"
#include "testsupport/longtexts.h"
#include "reports/shell/testing/previewcapture.h"

#include "office/framework/search/formadvancedsearch.h"
#include "platform/report/reportpreview.h"
#include "platform/report/testing/pdftext.h"
#include "reports/stock/testing/stockfixture.h"
#include "reports/stock/vendorscore/formreport.h"
#include "platform/report/testing/pagecheck.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>

namespace {

using namespace StockFixture;

// The test's own figures of one group.
struct Figures
{
    // custQty and custCost hold customer returns as positive amounts, so unsold adds them back.
    qint64 ordQty = 0, delQty = 0, retQty = 0, fullQty = 0, discQty = 0, custQty = 0;
    Money ordCost, delCost, retCost, fullCost, discCost, custCost;

    void add(const Figures &o)
    {
        ordQty += o.ordQty, delQty += o.delQty, retQty += o.retQty, fullQty += o.fullQty, discQty += o.discQty,
            custQty += o.custQty;
        ordCost += o.ordCost, delCost += o.delCost, retCost += o.retCost, fullCost += o.fullCost,
            discCost += o.discCost, custCost += o.custCost;
    }

    // The 22 cells follow the report's Column order, so a swapped cell here would fail the grid
    // comparison. The last one is the bold marker, "1" or empty.
    QString row(const QString &label, bool bold) const
    {
        // A zero whole gives "0.00" instead of a division by zero. The factor 100.0 makes the
        // division floating point: 3 of 8 is 37.5, not 37.
        const auto pct = [](qint64 part, qint64 whole) { return whole == 0 ? QStringLiteral("0.00") : cents(part * 100.0 / whole); };
        const auto n = [](qint64 v) { return QString::number(v); };
        const auto c = [](const Money &m) { return m.toText(); };
        const qint64 avlQty = delQty - retQty;
        // Costs are rounded before they are subtracted, so the result agrees with the cells shown.
        // Delivered 10.006 and returned 4.004 show as 10.01 and 4.00, giving 6.01, while the
        // unrounded difference 6.002 would show 6.00.
        const Money avlCost = delCost.roundedToCents() - retCost.roundedToCents();
        // For example, 10 delivered, 2 returned, 3 sold at full price, 1 at a discount and 1
        // brought back leave 8 - 3 - 1 + 1 = 5.
        const qint64 unsoldQty = avlQty - fullQty - discQty + custQty;
        const Money unsoldCost = avlCost - fullCost.roundedToCents() - discCost.roundedToCents() + custCost.roundedToCents();
        // Each percentage has its own base: delivered is measured against ordered, returned
        // against delivered, and both kinds of sale against available.
        return QStringList{label,        n(ordQty),      c(ordCost),       pct(delQty, ordQty),  n(delQty),
                           c(delCost),   pct(retQty, delQty), n(retQty),   c(retCost),           n(avlQty),
                           c(avlCost),   pct(fullQty, avlQty), n(fullQty), c(fullCost),          pct(discQty, avlQty),
                           n(discQty),   c(discCost),    n(custQty),       c(custCost),          n(unsoldQty),
                           c(unsoldCost), bold ? QStringLiteral("1") : QString()}
            .join(QLatin1Char('|'));
    }
};

using ProductTest = std::function<bool(const Product &)>;

// Selection differs by stage: orders count whatever their branch or date, supplier returns are
// limited by branch only, and sales by both branch and date range.
Figures figuresOf(const Group &group, const QString &item, std::optional<int> branch, const ProductTest &filter)
{
    // A row counts only if its PLU belongs to a known product that is in the group and passes the
    // filter. The null test has to come first, as the other two dereference the product.
    const auto counts = [&](const char *plu) {
        const Product *p = product(plu);
        return p && group.holds(*p, item) && filter(*p);
    };
    Figures f;
    for (const Order &o : Orders) {
        if (!counts(o.plu))
            continue;
        f.ordQty += o.quantity;
        f.ordCost += money(o.cost);
        f.delQty += o.delivered;
        // The order's cost covers the whole quantity, so the delivered part takes its share: 50.00
        // for 10 ordered with 4 delivered gives 20.00. An order of zero pieces adds no delivered
        // cost, though its delivered quantity still counts.
        if (o.quantity != 0)
            f.delCost += money(o.cost) * o.delivered / o.quantity;
    }
    for (const SupplierReturn &r : SupplierReturns) {
        if (counts(r.plu) && inBranch(r.source, branch))
            f.retQty += r.quantity, f.retCost += money(r.cost);
    }
    for (const Sale &s : Sales) {
        // Both end dates belong to the range.
        if (!counts(s.plu) || !inBranch(s.branch, branch) || s.date < RangeStart || s.date > RangeEnd)
            continue;
        // The sign is tested before the discount, so a returned discount sale counts as a customer
        // return and not as a negative discount sale. Subtracting turns the amounts positive:
        // quantity -2 at cost -15.00 adds 2 and 15.00.
        if (s.quantity < 0)
            f.custQty -= s.quantity, f.custCost -= money(s.cost);
        else if (money(s.discount).isZero())
            f.fullQty += s.quantity, f.fullCost += money(s.cost);
        else
            f.discQty += s.quantity, f.discCost += money(s.cost);
    }
    return f;
}

// Groups come in the order of groupsOf, and one without any movement still gets its line of zeros.
QStringList expectedGrid(const QString &item, std::optional<int> branch, const ProductTest &filter)
{
    QStringList rows{QStringList{item,       "Ord Qty",   "Ord Cost",   "Del %",      "Del Qty",   "Del Cost",
                                 "Ret %",    "Ret Qty",   "Ret Cost",   "Avl Qty",    "Avl Cost",  "SFull %",
                                 "SFull Qty", "SFull Cost", "SDisc %",  "SDisc Qty",  "SDisc Cost", "RCust Qty",
                                 "RCust Cost", "USold Qty", "USold Cost", "1"}
                         .join(QLatin1Char('|'))};
    Figures overall;
    for (const Group &group : groupsOf(item)) {
        Figures f = figuresOf(group, item, branch, filter);
        // Each cost rounded to cents as shown; the overall row adds the shown figures.
        for (Money *m : {&f.ordCost, &f.delCost, &f.retCost, &f.fullCost, &f.discCost, &f.custCost})
            *m = m->roundedToCents();
        // The group's name as stored, an equals sign included.
        rows << f.row(group.name, false);
        // Two groups at 10.004 each show 10.00, so the overall row must say 20.00, not the 20.01
        // that the unrounded sum 20.008 would give.
        overall.add(f);
    }
    // Overall percentages come from the summed quantities, not from averaging the groups: 1 of 2
    // and 8 of 8 delivered make 9 of 10, or 90%, not 75%.
    rows << overall.row(QStringLiteral("Overall"), true);
    return rows;
}

class VendorscoreTest : public StockReportTest
{
protected:
    QString program() const override { return QStringLiteral("Vendorscore"); }

    // The dates are set after FormShow, so the fixture's range is in force whatever FormShow does
    // to the pickers.
    std::unique_ptr<Vendorscore::TMainForm> shownForm()
    {
        auto form = std::make_unique<Vendorscore::TMainForm>();
        form->FormShow();
        form->DateTimePickerStart->setDate(RangeStart);
        form->DateTimePickerEnd->setDate(RangeEnd);
        return form;
    }

    // The product search of a run: OK with a description and a PLU text, or Cancel.
    static void search(ScriptedMessages &script, bool ok, const QString &description = QString(),
                       const QString &plu = QString())
    {
        // The handler runs later, when the click opens the dialog, so it captures the texts by
        // value; references to the default arguments would dangle by then.
        script.handleNextDialog([=](QDialog &dialog) {
            // The cast to a reference throws if another kind of dialog opens here, so a change in
            // the order of dialogs does not pass unnoticed.
            auto &search = dynamic_cast<Office::TFormAdvancedSearch &>(dialog);
            search.EditDescription->setText(description);
            search.EditPLU->setText(plu);
            return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }
};

TEST_P(VendorscoreTest, StartsWithSupplierAndTheBranchesUnchosen)
{
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), "Supplier Performance");
    EXPECT_EQ(form->ComboBoxGroupBy->currentText(), "Supplier");
    EXPECT_EQ(form->ComboBoxBranch->itemText(0), "HARBOUR=1");
    EXPECT_EQ(form->ComboBoxBranch->currentIndex(), -1);
    EXPECT_EQ(form->Grid->colCount(), 22);
    EXPECT_EQ(form->Grid->columnWidth(2), 72);
    form->ButtonPrintClick();
    EXPECT_EQ(script.texts(), QStringList{"Please run the report first."});
}

// All cases share one form and their order matters: the Department case cancels its search and
// relies on the filter the Brand case confirmed.
TEST_P(VendorscoreTest, EveryGroupByItemWithAndWithoutBranchAndFilter)
{
    struct Case
    {
        const char *item;
        std::optional<int> branch;
        bool searchOk;
        const char *description;
        const char *plu;
        ProductTest filter;  // what the filter in force lets through
    };
    const ProductTest all = [](const Product &) { return true; };
    const ProductTest startsWithC = [](const Product &p) { return QString::fromLatin1(p.description).startsWith('C'); };
    const Case cases[] = {
        {"Supplier", None, true, "", "", all},
        {"Brand", 1, true, "C", "", startsWithC},
        // A cancelled search keeps the filter of the last confirmed one.
        {"Department", 2, false, "", "", startsWithC},
        // The joined tables have PLU and DESCRIPTION too: the filter names the product's.
        {"Category", None, true, "", "10", all},
        {"Supplier", 3, true, "", "0103", [](const Product &p) { return qstrcmp(p.plu, "0000000103") == 0; }},
    };
    ScriptedMessages script;
    auto form = shownForm();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.item) + " branch " + std::to_string(c.branch.value_or(0)));
        form->ComboBoxGroupBy->setCurrentText(QString::fromLatin1(c.item));
        // Entries read NAME=id, as in HARBOUR=1, and the index assumes branch ids count from 1 in
        // the order of Branches. A case without a branch must clear the choice, because the
        // previous case's branch is still selected.
        if (c.branch)
            form->ComboBoxBranch->setCurrentIndex(form->ComboBoxBranch->findText(
                QString::fromLatin1(Branches[*c.branch - 1].name) + QLatin1Char('=') + QString::number(*c.branch)));
        else
            form->SpeedButtonClearBranchClick();
        QString title;
        QStringList shown;
        // shown and title are filled only when the dialog opens, so they can be checked only after
        // the run click.
        pickGroups(script, [](const QString &) { return true; }, true, &shown, &title);
        search(script, c.searchOk, QString::fromLatin1(c.description), QString::fromLatin1(c.plu));
        form->ImageRunReportClick();
        ASSERT_TRUE(form->ReportHasRun()) << script.texts().join('\n').toStdString();
        EXPECT_EQ(title, c.item);
        // The pick offers every group of the item, whatever branch or product filter applies.
        EXPECT_EQ(shown.size(), groupsOf(QString::fromLatin1(c.item)).size());
        EXPECT_EQ(rows(*form->Grid), expectedGrid(QString::fromLatin1(c.item), c.branch, c.filter));
    }
    EXPECT_TRUE(script.texts().isEmpty());
}

// The run takes each block for every picked group in one grouped query; each group's figures
// must equal that group's blocks run alone.
TEST_P(VendorscoreTest, GroupedBlocksGiveEachGroupItsOwnFigures)
{
    for (const QString item : {"Supplier", "Brand", "Category", "Department"}) {
        SCOPED_TRACE(item.toStdString());
        const GroupByDefinition groupBy =
            GroupByFor(GroupReport::Vendorscore, int(GroupByItems(GroupReport::Vendorscore).indexOf(item)));
        const PickedGroups picked = allPicked(item);
        for (const std::optional<qint64> branch : {std::optional<qint64>(), std::optional<qint64>(2)}) {
            const Vendorscore::PerformanceSelection selection{RangeStart, RangeEnd, branch, groupBy, picked, {}};
            ReportGrid grid;
            DbQuery query(session());
            // The report keeps references to the grid and the query, so both must outlive it.
            Vendorscore::SupplierPerformanceReport report(grid, runQuery, query);
            const auto grouped = report.Figures(selection, PickedGroupsCondition(groupBy, picked));
            for (const PickedGroup &group : picked) {
                SCOPED_TRACE(group.name.toStdString());
                // A group without rows is absent from the hash, and value() then yields default
                // figures, all zero. The comparison covers all twelve stored quantities and costs.
                EXPECT_TRUE(report.GroupFigures(selection, group.key) == grouped.value(GroupKeyText(group.key)));
            }
            // Fewer entries than picked groups is correct, since groups without rows are left out;
            // more would mean rows of a group nobody picked.
            EXPECT_LE(grouped.size(), picked.size());
        }
    }
}

TEST_P(VendorscoreTest, NoGroupTickedGivesTheHeaderAndAZeroOverallRow)
{
    ScriptedMessages script;
    auto form = shownForm();
    pickGroups(script, [](const QString &) { return false; });
    search(script, true);
    form->ImageRunReportClick();
    ASSERT_TRUE(form->ReportHasRun());
    ASSERT_EQ(form->Grid->rowCount(), 2);
    EXPECT_EQ(form->Grid->row(1).join('|'),
              "Overall|0|0.00|0.00|0|0.00|0.00|0|0.00|0|0.00|0.00|0|0.00|0.00|0|0.00|0|0.00|0|0.00|1");
}

TEST_P(VendorscoreTest, CancelledPickLeavesTheLastResult)
{
    ScriptedMessages script;
    auto form = shownForm();
    pickAll(script);
    search(script, true);
    form->ImageRunReportClick();
    const QStringList before = rows(*form->Grid);
    form->ComboBoxGroupBy->setCurrentText(QStringLiteral("Brand"));
    // The last argument false cancels the pick, although every group was ticked.
    pickGroups(script, [](const QString &) { return true; }, false);
    form->ImageRunReportClick();
    EXPECT_TRUE(form->ReportHasRun());
    // The grid still holds the supplier lines even though the box now says Brand.
    EXPECT_EQ(rows(*form->Grid), before);
    EXPECT_EQ(script.dialogsAsked().size(), 3);  // no search after a cancelled pick
}

TEST_P(VendorscoreTest, AFailingQueryEndsTheRunWithTheErrorShown)
{
    ScriptedMessages script;
    auto form = shownForm();
    pickAll(script);
    // The returns table goes away between the pick and the run.
    script.handleNextDialog([this](QDialog &) {
        session().execute(QStringLiteral("DROP TABLE RETURNS"));
        return int(QDialog::Accepted);
    });
    // The pick has already succeeded by now, so the failure arises inside the run itself.
    form->ImageRunReportClick();
    EXPECT_FALSE(form->ReportHasRun());
    // A form left disabled after the error would lock the user out.
    EXPECT_TRUE(form->isEnabled());
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith("The report could not be run: "));
    form->ButtonPrintClick();
    EXPECT_EQ(script.texts().last(), "Please run the report first.");
}

TEST_P(VendorscoreTest, PrintsEveryGroupLineWithCaptionsAndSummary)
{
    ScriptedMessages script;
    auto form = shownForm();
    pickAll(script);
    search(script, true);
    form->ImageRunReportClick();
    ASSERT_TRUE(form->ReportHasRun());

    QString pdf;
    script.handleNextDialog([&](QDialog &dialog) {
        auto &preview = dynamic_cast<ReportPreview &>(dialog);
        QDir().mkpath(QStringLiteral(REPORT_TEST_OUTPUT));
        // The backend is part of the name, so the runs on the two databases do not overwrite each
        // other's file.
        pdf = QStringLiteral(REPORT_TEST_OUTPUT "/vendorscore-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
        EXPECT_TRUE(writeCheckedPdf(preview.document(), pdf));
        return int(QDialog::Accepted);
    });
    form->ButtonPrintClick();
    // An empty name means the preview never opened, so there is nothing to read.
    ASSERT_FALSE(pdf.isEmpty());
    // Collapsing white space here and in the expected lines keeps line breaks and column gaps in
    // the PDF text from mattering.
    const QString text = pdfText(pdf).simplified();
    for (const QString &needle : {QStringLiteral("Supplier Performance By Supplier"),
                                  QStringLiteral("Ordered Delivered Returned To Supplier Available Sold Full Price "
                                                 "Sold Discount Returns Unsold"),
                                  QStringLiteral("Delivered % = Delivered Qty / Ordered Qty"),
                                  QStringLiteral("Unsold = Available - Sold Full Price - Sold Discount + Ret By Cust"),
                                  form->DatesText})
        EXPECT_TRUE(text.contains(needle)) << needle.toStdString();
    // Every row from 1 prints as one line: its 21 cells in order.
    for (int row = 1; row < form->Grid->rowCount(); ++row) {
        // The cut after 21 cells drops the bold marker, which only steers the formatting.
        const QString line = form->Grid->row(row).mid(0, 21).join(QLatin1Char(' ')).simplified();
        EXPECT_TRUE(text.contains(line)) << line.toStdString();
    }
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(VendorscoreTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    // The long texts go in before the form is made, so the form, the pick and the run all read
    // them.
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    pickAll(script);
    search(script, true);
    form->ImageRunReportClick();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/vendorscore-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintClick(); });
    EXPECT_GE(preview.pages, 1);
}

INSTANTIATE_DATABASE_TEST(VendorscoreTest);

} // namespace
