/*
 * Checks Marginmix's category list, grid, panels and printed PDF against figures the test works
 * out itself from the fixture's products and sales. categories() rebuilds the expected list and
 * expectedGrid() the expected rows as text, with cells joined by bars. Dialogs open in the middle
 * of a click, so a test queues its answer with tick() or handleNextDialog() before it clicks.
 * ScriptedMessages gathers the messages shown, which lets a test prove that a run stayed silent or
 * gave one particular error.
 */
#include "reports/stock/marginmix/mainform.h"
#include "testsupport/longtexts.h"

#include <QDir>

#include "platform/report/testing/pdftext.h"
#include "reports/shell/testing/previewcapture.h"
#include "reports/stock/testing/profitfixture.h"

#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QLocale>

#include <map>

namespace {

using namespace ProfitFixture;

struct Category
{
    QString name;
    int id;
    // The ID is part of the text, so two categories of the same name can still be told apart when
    // ticking.
    QString entry() const { return name + QLatin1Char('=') + QString::number(id); }
};

// One entry per category ID, named by its products' smallest name, by name then ID.
QList<Category> categories()
{
    std::map<int, QString> names;
    for (const Product &p : allProducts()) {
        // Products without a category ID add no entry, so their sales are missing from the
        // expected grid as well.
        if (!p.category.id)
            continue;
        const QString name = QString::fromLatin1(p.category.name);
        auto found = names.find(*p.category.id);
        // The first name seen for an ID stands until a smaller one comes, so the order of the
        // products does not matter.
        if (found == names.end() || name < found->second)
            names[*p.category.id] = name;
    }
    QList<Category> list;
    for (const auto &[id, name] : names)
        list.append({name, id});
    // The map is in ID order and the list is needed by name. The ID settles equal names:
    // MENSWEAR=22 comes before MENSWEAR=24.
    std::sort(list.begin(), list.end(), [](const Category &a, const Category &b) {
        return a.name != b.name ? a.name < b.name : a.id < b.id;
    });
    return list;
}

// Rounds by way of the shown text, so 13.333 becomes 13.33 exactly as a cell has it. Totals built
// from such values add up the visible figures.
double round2(double value)
{
    return cents(value).toDouble();
}

// Holds the figures of a line or a sum of lines. Profit is added up like the rest and not worked
// out again from the sums, so a totals row agrees with the profits printed above it, even where
// rounding would make a fresh subtraction differ by a cent.
struct Figures
{
    double vat = 0, sold = 0, cost = 0, discount = 0, profit = 0;
    void add(const Figures &o) { vat += o.vat, sold += o.sold, cost += o.cost, discount += o.discount, profit += o.profit; }
    QString row(const QString &caption) const
    {
        // The margin cannot be added up, so a totals row works it out from its own sums: 80.00
        // sold with 13.33 VAT and 30.00 cost gives 36.67 / 66.67, shown as 55.00. A net of zero
        // gives 0.00 in place of a division by zero.
        const double net = sold - vat;
        const QString margin = net == 0 ? QStringLiteral("0.00") : cents((net - cost) / net * 100);
        return QStringList{caption, "", cents(vat), cents(sold), cents(cost), cents(discount), cents(profit), margin, "", "", ""}
            .join(QLatin1Char('|'));
    }
};

// Ten bars part eleven empty cells, the width of a full grid row.
const QString EmptyRow = QStringLiteral("||||||||||");

// The grid the test works out from its rows: per ticked category with sales, its lines per
// rate and day with VAT, profit and margin from the unrounded sums, the sums of the shown
// figures, the overall row.
QStringList expectedGrid(const QList<Category> &ticked, const QDate &start, const QDate &end, Figures *overallOut = nullptr)
{
    QStringList rows;
    Figures overall;
    for (const Category &category : ticked) {
        // The key sorts by rate and then by day, which is the order expected of the report's
        // lines. The amounts are summed as Money and turned into doubles after the last sale is
        // in.
        std::map<std::pair<double, QDate>, std::tuple<Money, Money, Money>> lines;
        for (const TillSale &sale : allSales()) {
            const Product *p = productOf(sale.plu);
            // Categories are matched by ID and not by name, which keeps the two MENSWEAR apart.
            // Sales on the start and end dates are both counted.
            if (!p || p->category.id != category.id || sale.date < start || sale.date > end)
                continue;
            // The names are references into the map, so the additions below change the stored
            // sums. The first sale of a rate and day creates its entry at zero.
            auto &[sold, cost, discount] = lines[{sale.rate, sale.date}];
            sold += money(sale.total);
            cost += money(sale.cost);
            discount += money(sale.discount);
        }
        // A ticked category without sales leaves no trace: no heading, no totals and no blank
        // rows.
        if (lines.empty())
            continue;
        rows << "VAT RATE:|DATE:|VAT PAID:|SALES:|COST:|DISCOUNT:|PROFIT:|MARGIN:|CATEGORY:||";
        Figures sums;
        for (const auto &[key, figures] : lines) {
            const auto &[rate, date] = key;
            const double s = std::get<0>(figures).toDouble();
            const double c = std::get<1>(figures).toDouble();
            // Prices include VAT, so the net is found by division: 80.00 at 20 % is 80 / 1.2 =
            // 66.67, leaving 13.33 as VAT. At rate 0 the net is the whole amount.
            const double net = s / (1 + rate / 100);
            const double vat = rate > 0 ? s - net : 0;
            const QString margin = net == 0 ? QStringLiteral("0.00") : cents((net - c) / net * 100);
            // Each figure is rounded once, at the end. Profit comes from the unrounded parts, 80 -
            // 13.333 - 30 = 36.667, shown as 36.67, and not from figures already rounded.
            const Figures line{round2(vat), round2(s), round2(c), round2(std::get<2>(figures).toDouble()), round2(s - vat - c)};
            rows << QStringList{cents(rate), QLocale().toString(date, QLocale::ShortFormat), cents(line.vat),
                                cents(line.sold), cents(line.cost), cents(line.discount), cents(line.profit), margin,
                                category.name, "", ""}
                        .join(QLatin1Char('|'));
            sums.add(line);
        }
        // The two blank rows follow each category that has sales, the last one too, so they also
        // stand before the overall row.
        rows << sums.row(QStringLiteral("TOTALS:")) << EmptyRow << EmptyRow;
        overall.add(sums);
    }
    // Added outside the loop, so a selection without sales still gives this one row.
    rows << overall.row(QStringLiteral("OVERALL TOTALS:"));
    if (overallOut)
        *overallOut = overall;
    return rows;
}

class MarginmixTest : public ProfitReportTest
{
protected:
    QString program() const override { return QStringLiteral("Marginmix"); }

    std::unique_ptr<Marginmix::TForm1> shownForm()
    {
        auto form = std::make_unique<Marginmix::TForm1>();
        // The fixture's range goes in after the form is shown and replaces the dates taken from
        // the clock, so the result does not depend on the day the test runs.
        form->FormShow();
        form->DateTimePicker1->setDate(RangeStart);
        form->DateTimePicker2->setDate(RangeEnd);
        return form;
    }

    // The next showing of the list ticks the entries that pass and answers; what it showed
    // is kept.
    static void tick(ScriptedMessages &script, Marginmix::TForm1 &form, std::function<bool(const QString &)> ticked,
                     int result = QDialog::Accepted, QStringList *shown = nullptr)
    {
        // The handler runs later, inside the click that opens the list, so form and shown are used
        // through a reference and a pointer and must live until then. The test function is copied
        // and may be a temporary. Ticks are set here but not removed, so a caller relies on the
        // list opening with nothing ticked.
        script.handleNextDialog([&form, ticked, result, shown](QDialog &) {
            QListWidget *list = form.FormSizesScales.CheckListBox1;
            for (int row = 0; row < list->count(); ++row) {
                if (shown)
                    *shown << list->item(row)->text();
                if (ticked(list->item(row)->text()))
                    form.FormSizesScales.SetChecked(row, true);
            }
            return result;
        });
    }

    static QStringList panelTexts(const Marginmix::TForm1 &form)
    {
        // The same order as TForm1::panels(): profit, margin, VAT, discount, sold, cost.
        return {form.PanelProfit->text(), form.PanelMargin->text(), form.PanelTotalVATPaid->text(),
                form.PanelTotalDiscount->text(), form.PanelTotalSold->text(), form.PanelTotalCost->text()};
    }
};

TEST_P(MarginmixTest, StartsAtZeroAndRefusesAStartAfterTheEnd)
{
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), QStringLiteral("Profit Sales By Category Report"));
    EXPECT_EQ(panelTexts(*form), QStringList(6, QStringLiteral("0")));
    // Printing before the first run must be refused with a message, which is the first of the two
    // texts expected below.
    form->ButtonPrintOnClick();
    // One day past the end is the smallest wrong range. No list answer is queued, since the run
    // has to stop at the dates.
    form->DateTimePicker1->setDate(RangeEnd.addDays(1));
    form->SpeedButton2Click();
    EXPECT_EQ(script.texts(), (QStringList{"Please Run Report first!", "The Start Date must be less than the End Date!"}));
    EXPECT_FALSE(form->ReportHasRun());
}

// Two categories of one name are two entries; a category renamed on one product is one.
TEST_P(MarginmixTest, ListsCategoriesByIdAndReportsEveryTickedOne)
{
    ScriptedMessages script;
    auto form = shownForm();
    QStringList shown;
    tick(script, *form, [](const QString &) { return true; }, QDialog::Accepted, &shown);
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join('\n').toStdString();
    QStringList entries;
    for (const Category &category : categories())
        entries << category.entry();
    EXPECT_EQ(shown, entries);
    // Names the entries the case is about, so the comparison above cannot pass on a fixture that
    // has lost its pair of equal names.
    EXPECT_TRUE(shown.contains("MENSWEAR=22") && shown.contains("MENSWEAR=24") && shown.contains("WOMENSWEAR=20"));
    EXPECT_EQ(form->FormSizesScales.windowTitle(), QStringLiteral("Categories:"));
    EXPECT_EQ(form->FormSizesScales.Panel1->text(), QStringLiteral("Categories:"));
    EXPECT_EQ(form->FormSizesScales.PanelFound->text(), QString::number(entries.size()));

    Figures overall;
    EXPECT_EQ(rows(*form->Grid), expectedGrid(categories(), RangeStart, RangeEnd, &overall));
    // The overall margin is worked out from the overall sums; averaging the categories' margins
    // would give another figure.
    const double net = overall.sold - overall.vat;
    EXPECT_EQ(panelTexts(*form), (QStringList{cents(overall.profit), cents((net - overall.cost) / net * 100), cents(overall.vat),
                                              cents(overall.discount), cents(overall.sold), cents(overall.cost)}));
    EXPECT_TRUE(script.texts().isEmpty());
}

TEST_P(MarginmixTest, EachSelectionGivesTheTestsOwnFigures)
{
    struct Case
    {
        const char *name;
        QStringList ticked;
        QDate start;
        QDate end;
    };
    // The case without sales must stay last, because the check after the loop reads the grid it
    // leaves behind.
    const QList<Case> cases = {
        {"the second menswear only", {"MENSWEAR=24"}, RangeStart, RangeEnd},
        {"womenswear and children in list order", {"CHILDRENSWEAR=23", "WOMENSWEAR=20"}, RangeStart, RangeEnd},
        {"one day", {"MENSWEAR=22", "MENSWEAR=24", "WOMENSWEAR=20"}, QDate(2026, 12, 12), QDate(2026, 12, 12)},
        {"a week before", {"WOMENSWEAR=20"}, QDate(2026, 12, 1), QDate(2026, 12, 6)},
        {"no sales", {"ACCESSORIES=21", "WOMENSWEAR=20"}, QDate(2020, 1, 1), QDate(2020, 1, 31)},
    };
    ScriptedMessages script;
    // One form serves all the cases, so each run also has to clear away the rows and ticks of the
    // run before.
    auto form = shownForm();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        form->DateTimePicker1->setDate(c.start);
        form->DateTimePicker2->setDate(c.end);
        tick(script, *form, [&c](const QString &entry) { return c.ticked.contains(entry); });
        form->SpeedButton2Click();
        ASSERT_TRUE(form->ReportHasRun());
        // Collected in the order of categories() and not of the case, because the report follows
        // the list whatever order the ticks were named in.
        QList<Category> ticked;
        for (const Category &category : categories()) {
            if (c.ticked.contains(category.entry()))
                ticked << category;
        }
        EXPECT_EQ(rows(*form->Grid), expectedGrid(ticked, c.start, c.end));
    }
    // Nothing sold: the one overall row at zero.
    EXPECT_EQ(rows(*form->Grid), QStringList{"OVERALL TOTALS:||0.00|0.00|0.00|0.00|0.00|0.00|||"});
    EXPECT_TRUE(script.texts().isEmpty());
}

// These rows are written out by hand, so an error that expectedGrid() shared with the report would
// still be noticed. For the return, profit is -8.00 less -3.00 = -5.00, and -5.00 / -8.00 gives a
// margin of plus 62.50: a loss on a negative sale shows a positive percentage.
TEST_P(MarginmixTest, ARateOfZeroAndAReturnShowTheirOwnFigures)
{
    ScriptedMessages script;
    auto form = shownForm();
    tick(script, *form, [](const QString &entry) { return entry == QLatin1String("CHILDRENSWEAR=23") || entry == QLatin1String("MENSWEAR=22"); });
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    const QStringList grid = rows(*form->Grid);
    const QString day = QLocale().toString(QDate(2026, 12, 13), QLocale::ShortFormat);
    // KIDS TEE returned at VAT 0: no VAT, the margin on the whole amount.
    EXPECT_TRUE(grid.contains("0.00|" + day + "|0.00|-8.00|-3.00|0.00|-5.00|62.50|CHILDRENSWEAR||")) << grid.join('\n').toStdString();
    // DENIM JACKET at 20 % on the 11th: 80.00 less 13.33 VAT and 30.00 cost.
    EXPECT_TRUE(grid.contains("20.00|" + QLocale().toString(QDate(2026, 12, 11), QLocale::ShortFormat)
                              + "|13.33|80.00|30.00|9.99|36.67|55.00|MENSWEAR||"));
}

TEST_P(MarginmixTest, NoneTickedAsksAgainAndCancelKeepsTheResult)
{
    ScriptedMessages script;
    auto form = shownForm();
    tick(script, *form, [](const QString &) { return false; });
    // Both answers are queued before the single click: the first accepts an empty selection, which
    // brings the message, and the second answers the list when it opens again.
    tick(script, *form, [](const QString &entry) { return entry == QLatin1String("MENSWEAR=24"); });
    form->SpeedButton2Click();
    EXPECT_EQ(script.texts(), QStringList{"Please select at least one Category!"});
    ASSERT_TRUE(form->ReportHasRun());
    const QStringList before = rows(*form->Grid);
    const QString profit = form->PanelProfit->text();
    // Everything is ticked before the refusal, so a run that used the ticks in spite of the cancel
    // would change the grid and fail the comparison.
    tick(script, *form, [](const QString &) { return true; }, QDialog::Rejected);
    form->SpeedButton2Click();
    EXPECT_TRUE(form->ReportHasRun());
    EXPECT_EQ(rows(*form->Grid), before);
    EXPECT_EQ(form->PanelProfit->text(), profit);
}

TEST_P(MarginmixTest, AFailingQueryEndsTheRunWithTheErrorShown)
{
    ScriptedMessages script;
    auto form = shownForm();
    // The table is dropped while the list is open. By then the categories are loaded, so the
    // failure falls in the report's own query and not in the list's.
    script.handleNextDialog([this, &form](QDialog &) {
        session().execute(QStringLiteral("DROP TABLE TRANSACTIONS"));
        form->FormSizesScales.SetChecked(0, true);
        return int(QDialog::Accepted);
    });
    form->SpeedButton2Click();
    EXPECT_FALSE(form->ReportHasRun());
    // The form must be usable again after an error, not left disabled by the broken run.
    EXPECT_TRUE(form->isEnabled());
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith("The report could not be run: "));
}

TEST_P(MarginmixTest, AFailingCategoryListEndsTheRunBeforeTheListShows)
{
    ScriptedMessages script;
    auto form = shownForm();
    // Dropped before the click, so loading the categories is what fails. No answer is queued
    // because the list must not open; the error is the one message expected.
    session().execute(QStringLiteral("DROP TABLE PRODUCTS"));
    form->SpeedButton2Click();
    EXPECT_FALSE(form->ReportHasRun());
    EXPECT_TRUE(form->isEnabled());
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith("The report could not be run: "));
}

TEST_P(MarginmixTest, PrintsEveryRowWithTheDatesAndTheOverallFigures)
{
    ScriptedMessages script;
    auto form = shownForm();
    tick(script, *form, [](const QString &) { return true; });
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    // The database is part of the file name, so the runs on the two databases do not overwrite
    // each other's output.
    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/marginmix-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
    PreviewCapture preview;
    // Must be set up before the print click, since the preview opens during it.
    preview.expectNext(script, pdf);
    form->ButtonPrintOnClick();
    ASSERT_TRUE(preview.written);
    keepSqliteFixture(QStringLiteral(REPORT_TEST_OUTPUT "/profitfixture.sqlite"));
    // Runs of white space become single spaces here and in the grid lines below, so the comparison
    // does not depend on the gaps between printed columns.
    const QString text = pdfText(pdf).simplified();
    EXPECT_TRUE(text.startsWith("Profit Sales By Category Report Start Date: "
                                + QLocale().toString(RangeStart, QLocale::ShortFormat)
                                + " End Date: " + QLocale().toString(RangeEnd, QLocale::ShortFormat)));
    for (int row = 0; row < form->Grid->rowCount(); ++row) {
        const QString line = form->Grid->row(row).join(QLatin1Char(' ')).simplified();
        // Blank spacer rows are passed over: they leave no text to look for, and an empty string
        // would be found anywhere.
        if (!line.isEmpty()) {
            EXPECT_TRUE(text.contains(line)) << line.toStdString();
        }
    }
    EXPECT_TRUE(text.contains("Overall Profit: " + form->PanelProfit->text() + " Overall Margin: " + form->PanelMargin->text()
                              + " Overall VAT Paid: " + form->PanelTotalVATPaid->text() + " Overall Discount: "
                              + form->PanelTotalDiscount->text() + " Overall Sales: " + form->PanelTotalSold->text()
                              + " Overall Cost: " + form->PanelTotalCost->text()));
    EXPECT_TRUE(text.contains("Page 1 of 1"));
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(MarginmixTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    // The data is filled in before the run, so the category list and the report both read the long
    // texts.
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    tick(script, *form, [](const QString &) { return true; });
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/marginmix-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintOnClick(); });
    // Asks for at least one page and no exact number, as the page count is not what this test is
    // about.
    EXPECT_GE(preview.pages, 1);
}

INSTANTIATE_DATABASE_TEST(MarginmixTest);

} // namespace
