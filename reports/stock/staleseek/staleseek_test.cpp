/*
 * Drives the real form through scripted dialogs and compares its grid and PDF with the fixture's
 * data. expectedGrid works out the rows in C++ from the fixture's products and stock, without the
 * report's SQL, so a slip in the query or in the grid layout shows as a difference. The tests rely
 * on the fixture's fixed Now for dates and ages. They are instantiated at the end through the
 * macro for the databases.
 */
#include "reports/stock/staleseek/mainform.h"
#include "testsupport/longtexts.h"
#include "reports/shell/testing/previewcapture.h"

#include "core/formats.h"
#include "office/framework/officeapplication.h"
#include "platform/report/testing/pdftext.h"
#include "reports/stock/testing/supplyfixture.h"
#include "platform/report/reportfonts.h"
#include "platform/report/testing/pagecheck.h"

#include <QDateEdit>
#include <QDir>

#include <cmath>

namespace {

using namespace SupplyFixture;

// Rows are compared as cells joined by bars, so 13 columns need 12 bars: emptyCells(12) is a whole
// empty row.
QString emptyCells(int count)
{
    return QString(count, QLatin1Char('|'));
}

// Builds the grid the report should show for these dates and ticked names, one joined string per
// row. It must follow any change to the report's columns, filter, sorting or empty rows.
QStringList expectedGrid(const QDate &from, const QDate &to, const std::function<bool(const QString &)> &ticked)
{
    QStringList rows{"PLU|Supplier|SKU|Serial No|Category|Department||Total Cost|Total Retail|Stock|Age(mths)|Created|"
                     "Last Del"};
    Money allCost, allRetail;
    qint64 allStock = 0;
    for (const Supplier &supplier : suppliersByName()) {
        const QString name = QString::fromLatin1(supplier.name);
        if (!ticked(name))
            continue;
        // The bar after the caption and the eleven behind the name make up the twelve of a full
        // row.
        rows << "SUPPLIER:|" + name + emptyCells(11);
        struct Line
        {
            QDate created;
            int stock;
            QString plu;
            int branch;
            QString text;
            Money cost, retail;
        };
        QList<Line> lines;
        // Walking the stock rows and not the products gives one line per branch, as the report's
        // join does.
        for (const Stock &s : SupplyFixture::allStock()) {
            const Product &p = *anyProduct(s.plu);
            const ProductExtra &e = extra(s.plu);
            const QDate created = daysAgo(e.createdDaysAgo);
            // The same filter as the WHERE clause: a missing quantity counts as zero and drops
            // out, and both end dates belong to the range.
            if (p.supplier.id != supplier.id || s.quantity.value_or(0) <= 0 || created < from || created > to)
                continue;
            const int stock = *s.quantity;
            const Money cost = (money(p.cost) * stock).roundedToCents();
            const Money retail = (money(p.retail) * stock).roundedToCents();
            // No abs is needed here, because a creation date past the end of the range was skipped
            // above and the cases end their ranges at today or earlier.
            const double days = created.daysTo(Now.date()) + Now.time().msecsSinceStartOfDay() / 86400000.0;
            const QString age = QString::number(int(days / 30.4375));
            const QString lastDelivery = e.lastDeliveryDaysAgo ? shortDate(daysAgo(*e.lastDeliveryDaysAgo)) : QString();
            lines.append({created, stock, p.plu, s.branch,
                          QStringList{p.plu, p.supplier.name, p.sku, e.serial, p.category.name, p.department.name, "",
                                      Formats::fixed2(cost), Formats::fixed2(retail), QString::number(stock), age,
                                      shortDate(created), lastDelivery}
                              .join('|'),
                          cost, retail});
        }
        // Negating the stock sorts it downwards while the other keys rise. With equal dates,
        // stocks of 5 and 2 become -5 and -2, so the 5 comes first.
        std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
            return std::tuple(a.created, -a.stock, a.plu, a.branch) < std::tuple(b.created, -b.stock, b.plu, b.branch);
        });
        Money cost, retail;
        qint64 stock = 0;
        for (const Line &line : lines) {
            rows << line.text;
            // The sums add the rounded line values; rounding only the final sum could differ by
            // cents.
            cost += line.cost, retail += line.retail, stock += line.stock;
        }
        // Written even when no line matched, since the report closes each ticked supplier's block
        // with its totals.
        rows << QStringList{"TOTALS:", name, "", "", "", "", "", Formats::fixed2(cost), Formats::fixed2(retail),
                            QString::number(stock), "", "", ""}
                    .join('|')
             << emptyCells(12);
        allCost += cost, allRetail += retail, allStock += stock;
    }
    // Two more empty rows: three after the last supplier's totals, two after the header alone.
    rows << emptyCells(12) << emptyCells(12);
    rows << QStringList{"ALL SUPPLIERS", "", "", "", "", "", "", Formats::fixed2(allCost), Formats::fixed2(allRetail),
                        QString::number(allStock), "", "", ""}
                .join('|');
    return rows;
}

class StaleseekTest : public SupplyReportTest
{
protected:
    QString program() const override { return QStringLiteral("Staleseek"); }

    // Calls FormShow directly, so the start-up work bound to showing the form has run before a
    // test touches it.
    std::unique_ptr<Staleseek::TForm1> shownForm()
    {
        auto form = std::make_unique<Staleseek::TForm1>();
        form->FormShow();
        return form;
    }
};

TEST_P(StaleseekTest, StartsOnThisWeekWithTheGridHidden)
{
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), "Locate Aged Items By Suppliers");
    // The Monday of the week that holds the fixture's Now; moving that clock to another week
    // changes this date.
    EXPECT_EQ(form->DateTimePicker1->date(), QDate(2026, 12, 14));  // Monday
    EXPECT_EQ(form->DateTimePicker2->date(), Now.date());
    EXPECT_FALSE(form->ReportHasRun());
    // Printing before a run must stop at a message. No preview dialog is scripted for it.
    form->ButtonPrintOnClick();
    EXPECT_EQ(script.texts(), QStringList{"Please Run Report first!"});
}

// One form serves all the cases, so each run also has to clear the rows of the one before. The
// last case ticks nobody and still counts as a run: header, two empty rows and the grand total.
TEST_P(StaleseekTest, EveryRangeAndSupplierChoice)
{
    struct Case
    {
        QDate from, to;
        std::function<bool(const QString &)> ticked;
    };
    const auto all = [](const QString &) { return true; };
    const Case cases[] = {
        {daysAgo(35), Now.date(), all},                      // a month of creation dates
        {daysAgo(29), daysAgo(29), all},                     // one day, both ends inclusive
        {daysAgo(70), Now.date(), all},
        {daysAgo(35), Now.date(), [](const QString &name) { return name == "NORDKNIT"; }},
        {daysAgo(35), Now.date(), [](const QString &name) { return name == "QUIET MILLS"; }},
        {daysAgo(35), Now.date(), [](const QString &) { return false; }},  // OK with none ticked
    };
    ScriptedMessages script;
    auto form = shownForm();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from.toString().toStdString() + " " + c.to.toString().toStdString());
        form->DateTimePicker1->setDate(c.from);
        form->DateTimePicker2->setDate(c.to);
        // The answer is queued before the click, because the dialog opens and closes within it.
        pickSuppliers(script, c.ticked);
        form->SpeedButton2Click();
        ASSERT_TRUE(form->ReportHasRun()) << script.texts().join('\n').toStdString();
        EXPECT_EQ(rows(*form->Grid), expectedGrid(c.from, c.to, c.ticked));
    }
    // Any message during the six runs would be left in the script and fail here.
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join('\n').toStdString();
}

TEST_P(StaleseekTest, AgesCountWholeMonthsToTheMoment)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->DateTimePicker1->setDate(daysAgo(35));
    pickSuppliers(script, [](const QString &name) { return name == "NORDKNIT"; });
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    // Created 31 days ago: 1 month; 29 days ago: 0. The oldest first.
    EXPECT_EQ(form->Grid->cell(0, 2), "0000000101");
    EXPECT_EQ(form->Grid->cell(10, 2), "1");
    EXPECT_EQ(form->Grid->cell(0, 3), "0000000102");
    EXPECT_EQ(form->Grid->cell(10, 3), "0");
    EXPECT_EQ(form->Grid->cell(12, 3), "");  // no last delivery
    // 30 days and 10 hours lie under 30.4375 days, 30 days and 11 hours above; the distance counts either way.
    const auto age = [](const QDate &created, const QDateTime &now) {
        return Staleseek::AgedItemsReport::AgeInMonths(created, now);
    };
    // The two moments lie on either side of one average month: 30.417 / 30.4375 is just under 1,
    // 30.458 / 30.4375 just over.
    EXPECT_EQ(age(QDate(2026, 1, 1), QDateTime(QDate(2026, 1, 31), QTime(10, 0))), 0);
    EXPECT_EQ(age(QDate(2026, 1, 1), QDateTime(QDate(2026, 1, 31), QTime(11, 0))), 1);
    // The creation date is 61 days after now; 61 / 30.4375 is 2.004, so the age is 2 and not -2.
    EXPECT_EQ(age(QDate(2026, 3, 3), QDateTime(QDate(2026, 1, 1), QTime(0, 0))), 2);
}

// Walks one form through the ways a run can stop: wrong dates, a cancelled pick and an empty
// supplier list.
TEST_P(StaleseekTest, WrongDatesCancelAndNoSuppliers)
{
    ScriptedMessages script;
    auto form = shownForm();
    // The end date stays at today, so a start of tomorrow is one day too late. No supplier pick is
    // queued, as the date check comes first.
    form->DateTimePicker1->setDate(Now.date().addDays(1));
    form->SpeedButton2Click();
    EXPECT_EQ(script.texts(), QStringList{"Start Date cannot be Greater than End Date!"});
    EXPECT_FALSE(form->ReportHasRun());

    form->DateTimePicker1->setDate(daysAgo(35));
    pickSuppliers(script, [](const QString &) { return true; });
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    const QStringList before = rows(*form->Grid);
    // After a cancel the earlier grid and its run state must both survive, so the old result can
    // still be printed.
    pickSuppliers(script, [](const QString &) { return false; }, false);  // Cancel
    form->SpeedButton2Click();
    EXPECT_EQ(rows(*form->Grid), before);
    EXPECT_TRUE(form->ReportHasRun());

    execute("DELETE FROM PARAMETERS WHERE TYPE = 'SUPPLIER'");
    form->SpeedButton2Click();
    // The date message was the first request, so this one has to be the second; the cancelled pick
    // added none.
    ASSERT_EQ(script.requests().size(), 2);
    EXPECT_EQ(script.requests().last().text, "There is no Suppliers!");
    EXPECT_TRUE(OfficeProgramEnding());
}

// The failure has to come after the supplier list is loaded, so that it hits the stock query and
// not the pick.
TEST_P(StaleseekTest, AFailingQueryEndsTheRunWithTheErrorShown)
{
    ScriptedMessages script;
    auto form = shownForm();
    // The handler runs while the pick dialog is open. The suppliers were read by then, and the
    // table disappears before the first stock query.
    script.handleNextDialog([this](QDialog &dialog) {
        session().execute(QStringLiteral("DROP TABLE BRANCHSTOCK"));
        dynamic_cast<CheckListDialog &>(dialog).SelectAll();
        return int(QDialog::Accepted);
    });
    form->SpeedButton2Click();
    EXPECT_FALSE(form->ReportHasRun());
    // The form must be usable again after the error, and only one message may appear.
    EXPECT_TRUE(form->isEnabled());
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith("The report could not be run: "));
}

TEST_P(StaleseekTest, PrintsTheTitleAndElevenColumnsOfEveryRow)
{
    ScriptedMessages script;
    auto form = shownForm();
    form->DateTimePicker1->setDate(daysAgo(70));
    pickSuppliers(script, [](const QString &) { return true; });
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    // Answers the preview dialog that the print click opens; without it queued first, the click
    // would meet an unscripted dialog.
    script.handleNextDialog([](QDialog &) { return int(QDialog::Accepted); });
    form->ButtonPrintOnClick();
    EXPECT_EQ(form->QuickReport1.title(), "Locate Aged Items By Suppliers Report");

    QDir().mkpath(QStringLiteral(REPORT_TEST_OUTPUT));
    // The backend is part of the file name, so the runs on the two databases don't overwrite each
    // other's PDF.
    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/staleseek-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
    ASSERT_TRUE(writeCheckedPdf(form->QuickReport1, pdf));
    const QString text = pdfText(pdf).simplified();
    EXPECT_TRUE(text.contains("Locate Aged Items By Suppliers Report"));
    // A supplier name wider than its column ends there in "…" rather than running into the SKU;
    // beside an empty SKU it takes that room too.
    const std::remove_reference_t<decltype(form->QuickReport1)> placed;
    // Font and width come from a newly built print form, as laid out by its constructor, and not
    // from the one that has just printed.
    const ReportElement *supplier = placed.DetailLabels.value(Staleseek::AgedItemsReport::Supplier);
    for (int row = 0; row < form->Grid->rowCount(); ++row) {
        // Eleven of the thirteen cells are printed; mid(0, 11) leaves out the creation and last
        // delivery dates.
        QStringList cells = form->Grid->row(row).mid(0, 11);
        const QString whole = cells.join(QLatin1Char(' ')).simplified();
        cells[Staleseek::AgedItemsReport::Supplier] =
            ReportFonts::elidedText(cells[Staleseek::AgedItemsReport::Supplier], supplier->font(), supplier->rect().width());
        const QString line = cells.join(QLatin1Char(' ')).simplified();
        // An empty row gives an empty string, which any text contains, so checking it would prove
        // nothing.
        if (!line.isEmpty()) {
            EXPECT_TRUE(text.contains(line) || text.contains(whole)) << line.toStdString();
        }
    }
    EXPECT_TRUE(text.contains(QStringLiteral("OSTRAND=DE") + QChar(0x2026))) << text.toStdString();
    // The creation dates stay on screen.
    EXPECT_FALSE(text.contains(shortDate(daysAgo(31))));
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(StaleseekTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    // The long texts go into the database before the form runs its queries, so that both the pick
    // list and the report read them.
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    form->DateTimePicker1->setDate(daysAgo(70));
    pickSuppliers(script, [](const QString &) { return true; });
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    // The print click is passed in as a function, so the helper can set up its capture before the
    // preview opens.
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/staleseek-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintOnClick(); });
    EXPECT_GE(preview.pages, 1);
}

INSTANTIATE_DATABASE_TEST(StaleseekTest);

} // namespace
