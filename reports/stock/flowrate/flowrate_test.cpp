/*
 * Checks the sell-through form, its report class and its printout against figures worked out a
 * second way. expectedGrid recomputes the grid and the totals in plain C++ from the fixture's
 * order lines, stock and sales, while the tests drive the form as a user would: choose options,
 * queue an answer for the search dialog, run, then compare. One test instead asks the database
 * group by group, and others cover empty results, a failing query and the PDF. Dialog answers have
 * to be queued before the click that opens the dialog.
 */
#include "reports/stock/flowrate/mainform.h"
#include "testsupport/longtexts.h"
#include "reports/shell/testing/previewcapture.h"

#include "office/framework/search/formadvancedsearch.h"
#include "platform/report/testing/pdftext.h"
#include "reports/stock/testing/supplyfixture.h"
#include "platform/report/testing/pagecheck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <cmath>

namespace {

using namespace SupplyFixture;

// A product's group under a "Sell Thru By:" item: empty or a value, and the text shown.
struct GroupOf
{
    // Set when the product has no key for the item, which keeps that group apart from those with a
    // value.
    bool empty = false;
    QString value;
    QString shown;
    // Key ids compare as numbers when sorting, so 9 comes before 10; PLUs and descriptions compare
    // as text.
    bool numeric = true;
};

// Keyed items take their value from the key's id and their text from its name. Whatever matches no
// branch falls through to the description, so a new item in the form's list needs its own branch
// here.
GroupOf groupOf(const Product &p, const QString &item)
{
    const auto byKey = [](const Key &key) {
        return GroupOf{!key.id, key.id ? QString::number(*key.id) : QString(), QString::fromLatin1(key.name), true};
    };
    if (item == QLatin1String("Supplier"))
        return byKey(p.supplier);
    if (item == QLatin1String("Department"))
        return byKey(p.department);
    if (item == QLatin1String("Category"))
        return byKey(p.category);
    if (item == QLatin1String("Brand Label"))
        return byKey(p.brand);
    // The VAT key is not in the product record but is looked up by PLU in the extra data.
    if (item == QLatin1String("Vat Rate"))
        return byKey(extra(p.plu).vat);
    const QString text = QString::fromLatin1(item == QLatin1String("PLU") ? p.plu : p.description);
    // A PLU or description is its own value and its own text, and never counts as empty.
    return {false, text, text, false};
}

// Compares the characters of the PLU, since equal PLUs may sit at different addresses.
bool ordered(const char *plu)
{
    for (const OrderLine &line : allOrderLines()) {
        if (qstrcmp(line.plu, plu) == 0)
            return true;
    }
    return false;
}

// Percent "0.00" as the reports show figures: to four decimals, then to two; 0 without a divisor.
QString percent(qint64 part, qint64 whole)
{
    if (whole == 0)
        return QStringLiteral("0.00");
    // For 1 of 3 the product 333333.33 rounds to 333333, so 33.3333 goes on to be cut to two
    // decimals: "33.33". Rounding in two stages can differ in the last digit from rounding once,
    // so both stages must stay.
    return cents(std::round(double(part) * 100 / double(whole) * 10000) / 10000);
}

// The choices of one run, as the form offers them; an unset branch stands for no branch chosen.
struct Options
{
    std::optional<int> branch;
    bool noDiscounts = false;
    bool onlyOrdered = false;
    // Lets every product through until a test narrows it.
    std::function<bool(const Product &)> filter = [](const Product &) { return true; };
};

struct Expected
{
    QStringList rows;
    QStringList totals;  // the six panels
};

// Makes three passes, over order lines, stock and sales, each adding to the group of its product.
// Groups without order lines are then dropped, the rest sorted and turned into text, and the
// totals summed over the groups that remain.
Expected expectedGrid(const QString &item, const Options &o)
{
    struct Group
    {
        GroupOf id;
        QString shown;
        qint64 ordered = 0, booked = 0, os = 0, sold = 0, stock = 0;
        // A flag, because the ordered quantity could add up to zero in a group that does have
        // order lines.
        bool hasOrders = false;
    };
    // Leaves out the shown text: products of one group are matched by key, whatever name goes with
    // it.
    const auto sameGroup = [](const GroupOf &a, const GroupOf &b) { return a.empty == b.empty && a.value == b.value; };
    QList<Group> groups;
    // Finds the product's group or adds it. The reference holds only until the next group is
    // added, as the list may then move its elements, so callers use it at once.
    const auto groupFor = [&](const Product &p) -> Group & {
        const GroupOf id = groupOf(p, item);
        for (Group &g : groups) {
            if (sameGroup(g.id, id))
                return g;
        }
        groups.append({id, QString()});
        return groups.last();
    };
    // Order lines answer to the product filter alone; branch and discount options do not touch
    // them.
    for (const OrderLine &line : allOrderLines()) {
        const Product &p = *anyProduct(line.plu);
        if (!o.filter(p))
            continue;
        Group &g = groupFor(p);
        const QString shown = groupOf(p, item).shown;
        // The group is labelled with the smallest of its texts. The flag is needed for the first
        // line: no text sorts before the empty one a new group starts with, so the label would
        // stay empty.
        if (!g.hasOrders || shown < g.shown)
            g.shown = shown;
        g.hasOrders = true;
        g.ordered += line.quantity;
        g.booked += line.delivered;
        // Booked in less ordered, so goods still to come are negative: 1 ordered and 0 delivered
        // gives -1.
        g.os += line.delivered - line.quantity;
    }
    for (const Stock &s : allStock()) {
        const Product &p = *anyProduct(s.plu);
        // The "only ordered" option works per product, not per group: in a group with an ordered
        // and an unordered product, only the stock of the first counts. A missing quantity adds 0,
        // just as SUM passes over NULL.
        if (inBranch(s.branch, o.branch) && o.filter(p) && (!o.onlyOrdered || ordered(s.plu)))
            groupFor(p).stock += s.quantity.value_or(0);
    }
    for (const Sale &sale : Sales) {
        // A sale without a PLU belongs to no product and so to no group.
        if (!sale.plu)
            continue;
        const Product &p = *anyProduct(sale.plu);
        // The same tests as for stock, and with discounts ignored a sale counts only if its
        // discount is zero.
        if (inBranch(sale.branch, o.branch) && o.filter(p) && (!o.onlyOrdered || ordered(sale.plu))
            && (!o.noDiscounts || money(sale.discount).isZero()))
            groupFor(p).sold += sale.quantity;
    }
    QList<Group> shown;
    // Stock and sales may have opened groups that nobody ordered from; these get no row and add
    // nothing to the totals.
    for (const Group &g : groups) {
        if (g.hasOrders)
            shown.append(g);
    }
    // Groups can share a shown text, so ties go to the group without a value first and then to the
    // smaller key. As two groups never agree in both, the order is fully determined and rows can
    // be compared one by one.
    std::sort(shown.begin(), shown.end(), [](const Group &a, const Group &b) {
        if (a.shown != b.shown)
            return a.shown < b.shown;
        if (a.id.empty != b.id.empty)
            return a.id.empty;
        return a.id.numeric ? a.id.value.toInt() < b.id.value.toInt() : a.id.value < b.id.value;
    });
    Expected expected;
    // Row 0 is the header, with the chosen item as the first caption; cells are joined by a bar to
    // match the text form of the real grid's rows.
    expected.rows << QStringList{item, "Ordered", "Booked In", "Outstanding", "Sold", "Stock", "Sell Thru", "Sold/BookIn"}
                         .join('|');
    Group total;
    for (const Group &g : shown) {
        expected.rows << QStringList{g.shown,
                                     QString::number(g.ordered),
                                     QString::number(g.booked),
                                     QString::number(g.os),
                                     QString::number(g.sold),
                                     QString::number(g.stock),
                                     percent(g.sold, g.sold + g.stock),
                                     percent(g.sold, g.booked)}
                             .join('|');
        total.ordered += g.ordered, total.booked += g.booked, total.os += g.os, total.sold += g.sold,
            total.stock += g.stock;
    }
    // The last total is worked out from the summed figures, not averaged over the rows: 1 sold
    // with 0 left and 0 sold with 3 left give 25.00, not 50.00. Sold per booked in has no total.
    expected.totals = {QString::number(total.ordered), QString::number(total.booked), QString::number(total.os),
                       QString::number(total.sold),    QString::number(total.stock),
                       percent(total.sold, total.sold + total.stock)};
    return expected;
}

class FlowrateTest : public SupplyReportTest
{
protected:
    QString program() const override { return QStringLiteral("Flowrate"); }

    // Calls FormShow directly, so each test starts from a form that has been through its opening
    // step.
    std::unique_ptr<Flowrate::TForm1> shownForm()
    {
        auto form = std::make_unique<Flowrate::TForm1>();
        form->FormShow();
        return form;
    }

    // Queues the answer to the product search that the next run opens, so it must be called before
    // that run. The texts are typed even when the search is to be cancelled, which lets a test
    // prove that they are then ignored.
    static void search(ScriptedMessages &script, bool ok, const QString &supplier = QString(),
                       const QString &description = QString())
    {
        script.handleNextDialog([=](QDialog &dialog) {
            // Casting to a reference throws if some other dialog turns up, instead of filling the
            // wrong one.
            auto &search = dynamic_cast<Office::TFormAdvancedSearch &>(dialog);
            search.EditSupplier->setText(supplier);
            search.EditDescription->setText(description);
            return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }

    // Builds the entry as the combo shows it, name, equals sign and id. Branch 2 is read from
    // Branches[1], so ids must run from 1 in array order. An entry not found gives -1, which is
    // the same as no branch.
    static void chooseBranch(Flowrate::TForm1 &form, std::optional<int> branch)
    {
        form.ComboBoxBranch->setCurrentIndex(
            branch ? form.ComboBoxBranch->findText(QString::fromLatin1(Branches[*branch - 1].name) + '='
                                                   + QString::number(*branch))
                   : -1);
    }

    // In the same order as Expected::totals, so that the two lists compare directly.
    static QStringList totals(const Flowrate::TForm1 &form)
    {
        return {form.PanelTotalOrdered->text(), form.PanelTotalBookedIn->text(), form.PanelTotalOS->text(),
                form.PanelTotalSold->text(),    form.PanelTotalStock->text(),    form.PanelTotalSellThru->text()};
    }
};

TEST_P(FlowrateTest, StartsBySupplierWithOptionsOffAndZeroTotals)
{
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), "Sell Through Report");
    EXPECT_EQ(form->ComboBoxFilter->currentText(), "Supplier");
    QStringList items;
    for (int index = 0; index < form->ComboBoxFilter->count(); ++index)
        items << form->ComboBoxFilter->itemText(index);
    EXPECT_EQ(items, (QStringList{"Supplier", "Department", "Category", "Brand Label", "Vat Rate", "PLU", "Description"}));
    EXPECT_EQ(form->ComboBoxBranch->currentIndex(), -1);
    EXPECT_FALSE(form->CheckBoxNoDisc->isChecked());
    EXPECT_FALSE(form->CheckBoxNoNotOrdered->isChecked());
    // Before a run all six panels hold a plain "0"; the percentage gets its two decimals only from
    // a run.
    EXPECT_EQ(totals(*form), QStringList(6, "0"));
    EXPECT_FALSE(form->ReportHasRun());
    // Printing without a result must end in the message alone.
    form->ButtonPrintOnClick();
    EXPECT_EQ(script.texts(), QStringList{"Please Run Report first!"});
}

// Runs each grouping with six sets of options on one and the same form, so anything left over from
// an earlier run, such as a filter or a header, would show up in a later comparison.
TEST_P(FlowrateTest, EveryGroupingUnderEveryOption)
{
    // The C++ counterpart of searching for supplier "NORD".
    const auto nord = [](const Product &p) { return QString::fromLatin1(p.supplier.name).startsWith("NORD"); };
    struct Case
    {
        std::optional<int> branch;
        bool noDiscounts;
        bool onlyOrdered;
        bool searchOk;
        const char *supplier;
        // Kept apart from the search text because a cancelled search has the text typed but must
        // not filter.
        bool nordOnly;
    };
    const Case cases[] = {
        {None, false, false, true, "", false},
        {1, false, false, true, "", false},
        {2, true, false, false, "NORD", false},  // a cancelled search: no filter
        {None, false, true, true, "", false},
        {3, true, true, true, "", false},
        {None, true, false, true, "NORD", true},
    };
    ScriptedMessages script;
    auto form = shownForm();
    for (int index = 0; index < form->ComboBoxFilter->count(); ++index) {
        const QString item = form->ComboBoxFilter->itemText(index);
        for (const Case &c : cases) {
            SCOPED_TRACE(item.toStdString() + " branch " + std::to_string(c.branch.value_or(0)) + " nodisc "
                         + std::to_string(c.noDiscounts) + " ordered " + std::to_string(c.onlyOrdered) + " " + c.supplier);
            form->ComboBoxFilter->setCurrentIndex(index);
            chooseBranch(*form, c.branch);
            form->CheckBoxNoDisc->setChecked(c.noDiscounts);
            form->CheckBoxNoNotOrdered->setChecked(c.onlyOrdered);
            search(script, c.searchOk, QString::fromLatin1(c.supplier));
            form->SpeedButtonRunRepClick();
            ASSERT_TRUE(form->ReportHasRun()) << script.texts().join('\n').toStdString();
            Options options{c.branch, c.noDiscounts, c.onlyOrdered};
            if (c.nordOnly)
                options.filter = nord;
            const Expected expected = expectedGrid(item, options);
            EXPECT_EQ(rows(*form->Grid), expected.rows);
            EXPECT_EQ(totals(*form), expected.totals);
            EXPECT_TRUE(form->isEnabled());
        }
    }
    // Checked once after all the runs: none of them may have put up a message.
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('\n').toStdString();
}

// The grouped stock and sales queries give, group by group, what one query per group gives
// (with IS NULL for the group without a value).
TEST_P(FlowrateTest, GroupedFiguresEqualOneQueryPerGroup)
{
    // Works on the report class directly, with a grid of its own and no form or dialogs.
    ReportGrid grid;
    DbQuery query(session());
    Flowrate::SellThroughReport report(grid, runQuery, query);
    for (const Flowrate::SellThroughGrouping &grouping : Flowrate::Groupings()) {
        for (const auto &[branch, noDiscounts, onlyOrdered] :
             {std::tuple<std::optional<int>, bool, bool>{None, false, false}, {1, true, false}, {2, false, true}}) {
            SCOPED_TRACE(grouping.item.toStdString() + " " + std::to_string(branch.value_or(0)));
            Flowrate::SellThroughSelection selection;
            selection.grouping = grouping;
            if (branch)
                selection.branchId = *branch;
            selection.ignoreDiscounts = noDiscounts;
            selection.ignoreNotOrdered = onlyOrdered;
            // Fill needs the summary of the same selection: the summary supplies the groups, and
            // Fill puts their figures in the grid.
            const QList<Flowrate::OrderSummaryRow> summary = report.OrderSummary(selection);
            ASSERT_FALSE(summary.isEmpty());
            report.Fill(selection, summary);
            for (int index = 0; index < summary.size(); ++index) {
                const QVariant value = summary[index].groupValue;
                const QString group = "PRODUCTS." + grouping.groupColumn;
                // In SQL "= NULL" is never true, so the group without a value needs IS NULL, and
                // then no :GROUP parameter is bound either.
                QString where = value.isNull() ? " WHERE " + group + " IS NULL" : " WHERE " + group + " = :GROUP";
                DbParams params;
                if (!value.isNull())
                    params.append({":GROUP", value});
                // The table name is filled in for each query, so stock and sales share the
                // condition and its parameter.
                const QString branchColumn = "%1.BRANCH_ID = :BRANCH";
                if (branch)
                    params.append({":BRANCH", *branch});
                if (onlyOrdered)
                    where += " AND PRODUCTS.PLU IN (SELECT PLU FROM ORDERS)";
                DbQuery single(session());
                single.run("SELECT SUM(BRANCHSTOCK.STOCK_QUANTITY) AS STOCK FROM BRANCHSTOCK INNER JOIN PRODUCTS ON "
                           "PRODUCTS.PLU = BRANCHSTOCK.PLU"
                               + where + (branch ? " AND " + branchColumn.arg("BRANCHSTOCK") : QString()) + " GROUP BY "
                               + group,
                           params);
                // Grid rows are one ahead of the summary because row 0 is the header. With GROUP
                // BY, a group without stock returns no row at all rather than a NULL sum, hence
                // the check for an empty result.
                EXPECT_EQ(grid.cell(Flowrate::SellThroughReport::Stock, index + 1),
                          QString::number(single.isEmpty() ? 0 : single.integer("STOCK")));
                single.run("SELECT SUM(TRANSACTIONS.QUANTITY) AS SALES FROM TRANSACTIONS INNER JOIN PRODUCTS ON "
                           "PRODUCTS.PLU = TRANSACTIONS.PLU"
                               + where + (branch ? " AND " + branchColumn.arg("TRANSACTIONS") : QString())
                               + (noDiscounts ? " AND TRANSACTIONS.DISCOUNT = 0" : "") + " GROUP BY " + group,
                           params);
                // Sales without a match likewise return no row and must show as 0.
                EXPECT_EQ(grid.cell(Flowrate::SellThroughReport::Sold, index + 1),
                          QString::number(single.isEmpty() ? 0 : single.integer("SALES")));
            }
        }
    }
}

TEST_P(FlowrateTest, ZeroDivisorsShowZeroAndTheRunCompletes)
{
    // The second argument of SellThruText is stock, not the divisor: 1 sold and 2 left is 1 of 3,
    // or 33.33. SoldPerBookInText divides by its second argument directly, and a negative sold
    // figure keeps its sign.
    EXPECT_EQ(Flowrate::SellThroughReport::SellThruText(0, 0), "0.00");
    EXPECT_EQ(Flowrate::SellThroughReport::SoldPerBookInText(3, 0), "0.00");
    EXPECT_EQ(Flowrate::SellThroughReport::SellThruText(1, 2), "33.33");
    EXPECT_EQ(Flowrate::SellThroughReport::SoldPerBookInText(-1, 3), "-33.33");
    ScriptedMessages script;
    auto form = shownForm();
    // The quoted description: nothing booked in, no stock, no sales.
    form->ComboBoxFilter->setCurrentText("Description");
    // The apostrophe also proves that a quote in the search text does not break the query.
    search(script, true, QString(), QStringLiteral("O'NEILL"));
    form->SpeedButtonRunRepClick();
    ASSERT_TRUE(form->ReportHasRun());
    EXPECT_EQ(rows(*form->Grid), (QStringList{"Description|Ordered|Booked In|Outstanding|Sold|Stock|Sell Thru|Sold/BookIn",
                                              "O'NEILL CAP|1|0|-1|0|0|0.00|0.00"}));
    EXPECT_EQ(form->PanelTotalSellThru->text(), "0.00");
    EXPECT_TRUE(form->isEnabled());
}

TEST_P(FlowrateTest, NoOrderLinesKeepTheLastResultAndClearEmptiesTheBranch)
{
    ScriptedMessages script;
    auto form = shownForm();
    chooseBranch(*form, 2);
    form->SpeedButtonClearBranch->click();
    EXPECT_EQ(form->ComboBoxBranch->currentIndex(), -1);
    // A cancelled search runs unfiltered, which gives a full result to hold on to.
    search(script, false);
    form->SpeedButtonRunRepClick();
    ASSERT_TRUE(form->ReportHasRun());
    const QStringList before = rows(*form->Grid);
    const QStringList beforeTotals = totals(*form);
    // No order line matches this supplier, so the run stops at its checks and must leave the
    // earlier rows, totals and state as they were.
    search(script, true, QStringLiteral("NOBODY"));
    form->SpeedButtonRunRepClick();
    EXPECT_EQ(script.texts(), QStringList{"Sorry, could not find any purchase orders."});
    EXPECT_TRUE(form->ReportHasRun());
    EXPECT_EQ(rows(*form->Grid), before);
    EXPECT_EQ(totals(*form), beforeTotals);
}

TEST_P(FlowrateTest, AFailingQueryEndsTheRunWithTheErrorShown)
{
    ScriptedMessages script;
    auto form = shownForm();
    // The handler runs while the search dialog is open, so the table disappears after the form has
    // loaded but before the report reads its sales.
    script.handleNextDialog([this](QDialog &) {
        session().execute(QStringLiteral("DROP TABLE TRANSACTIONS"));
        return int(QDialog::Rejected);
    });
    form->SpeedButtonRunRepClick();
    // A failed run must not count as a result, yet the form has to be usable again.
    EXPECT_FALSE(form->ReportHasRun());
    EXPECT_TRUE(form->isEnabled());
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith("The report could not be run: "));
}

TEST_P(FlowrateTest, PrintsTheTitleEveryRowAndTheTotals)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBoxFilter->setCurrentText("Category");
    search(script, false);
    form->SpeedButtonRunRepClick();
    ASSERT_TRUE(form->ReportHasRun());
    // Accepts the dialog that printing opens, so the test does not wait for a user.
    script.handleNextDialog([](QDialog &) { return int(QDialog::Accepted); });
    form->ButtonPrintOnClick();
    EXPECT_EQ(form->QuickReport1.title(), "Sell Through Report By Category");

    QDir().mkpath(QStringLiteral(REPORT_TEST_OUTPUT));
    // One file name per database, so that neither run overwrites the other's PDF.
    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/flowrate-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
    ASSERT_TRUE(writeCheckedPdf(form->QuickReport1, pdf));
    // Runs of white space shrink to one space, since the gaps between columns in the PDF carry no
    // meaning here.
    const QString text = pdfText(pdf).simplified();
    EXPECT_TRUE(text.contains("Sell Through Report By Category"));
    EXPECT_TRUE(text.contains("Totals: " + totals(*form).join(' '))) << text.toStdString();
    // Starts at row 0, so the captions are looked for on paper as well.
    for (int row = 0; row < form->Grid->rowCount(); ++row) {
        const QString line = form->Grid->row(row).join(QLatin1Char(' ')).simplified();
        if (!line.isEmpty()) {
            EXPECT_TRUE(text.contains(line)) << line.toStdString();
        }
    }
}

// The embedded fixture stays in the build tree beside the PDFs.
TEST_P(FlowrateTest, KeepsTheEmbeddedFixture)
{
    if (isPostgres())
        GTEST_SKIP() << "only the embedded database is a file";
    EXPECT_GT(keepEmbeddedFixture(QStringLiteral(REPORT_TEST_OUTPUT "/supplyfixture")), 0);
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(FlowrateTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    // Comes before the form is opened, so that its lists and the report both see the long texts.
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBoxFilter->setCurrentText("Category");
    search(script, false);
    form->SpeedButtonRunRepClick();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    // The print click is handed over as a function, to be made once the capture is ready for it.
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/flowrate-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintOnClick(); });
    EXPECT_GE(preview.pages, 1);
}

// Parameterised tests run only where they are instantiated; without this line none of the above
// would.
INSTANTIATE_DATABASE_TEST(FlowrateTest);

} // namespace
