/*
 * Tests the staff sales report against a database, mostly through the form with scripted dialogs
 * and once through StaffSales directly. The expected figures are summed from the fixture's lines
 * instead of the report's SQL, so the two check each other. Answers to dialogs are queued before
 * the click that opens them. The printing tests look at the PDF's text and at the laid-out
 * document.
 */
#include "reports/sales/crewtally/form1.h"
#include "testsupport/longtexts.h"

#include <QDir>

#include "platform/report/testing/pdftext.h"
#include "reports/shell/reportclock.h"
#include "reports/shell/testing/previewcapture.h"
#include "reports/shell/testing/salesextras.h"
#include "testsupport/qstringprinter.h"

#include <QDateEdit>
#include <QLabel>
#include <QLocale>

#include <map>

namespace {

using SalesFixture::Line;
using SalesFixture::Monday;
using SalesFixture::Wednesday;

// Adds to the shared sales fixture a form with a fixed period, a way to answer the staff dialog,
// and the expected sums per day.
class CrewtallyTest : public SalesExtrasTest
{
protected:
    QString program() const override { return QStringLiteral("Crewtally"); }

    std::unique_ptr<Crewtally::TForm1> shownForm()
    {
        auto form = std::make_unique<Crewtally::TForm1>();
        form->FormShow();
        // Replaces the default dates, which depend on today, with the fixture's days.
        form->DateTimePicker1->setDate(Monday);
        form->DateTimePicker2->setDate(Wednesday);
        return form;
    }

    // Queues the answer to the next staff dialog. Entries are positions in the list, not staff
    // IDs: 0 is Brown (ID 4), 1 and 2 are the two Tom Joneses (IDs 2 and 3), 3 is Smith (ID 1).
    static void tick(ScriptedMessages &script, Crewtally::TForm1 &form, QList<int> entries, int result = QDialog::Accepted)
    {
        // The entries are copied because the handler runs after tick has returned; the form is
        // held by reference and must still exist then.
        script.handleNextDialog([&form, entries, result](QDialog &) {
            for (int entry : entries)
                form.FormSizesScales.SetChecked(entry, true);
            return result;
        });
    }

    // The cashier's days in the range with their sums, from the fixture.
    static std::map<QDate, SalesFixture::Sums> daysOf(int cashier)
    {
        std::map<QDate, SalesFixture::Sums> days;
        for (const QDate &day : {Monday, Monday.addDays(1), Wednesday}) {
            const auto sums = SalesExtras::sumOf(
                [&](const Line &line) { return line.cashier == cashier && line.date == day; });
            // Days without lines are left out, as the grouped query returns no row for them. The
            // map's date order matches the query's.
            if (sums.rows > 0)
                days[day] = sums;
        }
        return days;
    }
};

// Takes one form through an empty pick, a good run, a cancelled pick and a wrong period, in that
// order, since the later steps compare with the result of the good run.
TEST_P(CrewtallyTest, AsksForStaffUntilOneIsTickedAndCancelKeepsTheResult)
{
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), QStringLiteral("Staff Sales Report"));
    QStringList seen;
    // Accepts the first dialog with nothing ticked, which brings the message and a second dialog;
    // the tick queued next answers that one.
    script.handleNextDialog([&](QDialog &) {
        seen << form->FormSizesScales.windowTitle() << form->FormSizesScales.Panel1->text()
             << form->FormSizesScales.PanelFound->text() << form->FormSizesScales.Items();
        return int(QDialog::Accepted);
    });
    tick(script, *form, {3});
    form->SpeedButton2Click();
    // The list is sorted by name and ends each entry with the ID, the one thing that tells the two
    // Tom Joneses apart.
    EXPECT_EQ(seen, (QStringList{"Staff:", "Staff:", "4", "Brown:Zoe=4", "Jones:Tom=2", "Jones:Tom=3", "Smith:Anna=1"}));
    EXPECT_EQ(script.texts(), QStringList{"Please select at least one staff member!"});
    ASSERT_TRUE(form->ReportHasRun());
    const QString sold = form->PanelTotalSold->text();
    tick(script, *form, {0}, QDialog::Rejected);
    form->SpeedButton2Click();
    EXPECT_TRUE(form->ReportHasRun());
    EXPECT_EQ(form->PanelTotalSold->text(), sold);
    // The start is now one day after the end. No dialog is queued, because the date check stops
    // the run before the staff pick.
    form->DateTimePicker1->setDate(Wednesday.addDays(1));
    form->SpeedButton2Click();
    EXPECT_EQ(script.texts().last(), QStringLiteral("The Start Date must be less than the End Date!"));
}

// Walks the grid from top to bottom with a running row number, so a missing, extra or misplaced
// row shows up as a mismatch.
TEST_P(CrewtallyTest, EachCashierDayByDayThenTheOverallTotals)
{
    ScriptedMessages script;
    auto form = shownForm();
    tick(script, *form, {0, 1, 2, 3});  // Brown has no lines: left out
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    const ReportGrid &grid = *form->Grid;
    int row = 0;
    SalesFixture::Sums overall;
    const std::map<int, std::pair<const char *, const char *>> names = {{1, {"Smith", "Anna"}}, {2, {"Jones", "Tom"}},
                                                                        {3, {"Jones", "Tom"}}};
    // Ticked entries 1, 2 and 3 stand for the IDs 2, 3 and 1.
    for (int cashier : {2, 3, 1}) {  // the list's order
        SCOPED_TRACE(cashier);
        EXPECT_EQ(grid.row(row).mid(0, 7), (QStringList{"ID:", "SURNAME:", "FIRST NAME:", "DATE:", "DISCOUNTS:", "COST:", "SOLD:"}));
        ++row;
        SalesFixture::Sums total;
        for (const auto &[day, sums] : daysOf(cashier)) {
            // Compares all eleven cells, which also proves that the last four columns stay empty.
            EXPECT_EQ(grid.row(row), (QStringList{QString::number(cashier), names.at(cashier).first, names.at(cashier).second,
                                                  QLocale().toString(day, QLocale::ShortFormat), sums.discount.toText(),
                                                  sums.cost.toText(), sums.sales.toText(), "", "", "", ""}));
            total.discount += sums.discount;
            total.cost += sums.cost;
            total.sales += sums.sales;
            ++row;
        }
        EXPECT_EQ(grid.row(row).mid(0, 7),
                  (QStringList{"TOTALS:", "", "", "", total.discount.toText(), total.cost.toText(), total.sales.toText()}));
        EXPECT_TRUE(grid.row(row + 1).join(QString()).isEmpty());
        EXPECT_TRUE(grid.row(row + 2).join(QString()).isEmpty());
        // Steps over the totals row and the two empty rows checked above.
        row += 3;
        overall.discount += total.discount;
        overall.cost += total.cost;
        overall.sales += total.sales;
    }
    // Proves that the overall row is the last one, and stops here if the count is off, before that
    // row is read.
    ASSERT_EQ(grid.rowCount(), row + 1);
    EXPECT_EQ(grid.row(row).mid(0, 7), (QStringList{"OVERALL TOTALS:", "", "", "", overall.discount.toText(),
                                                    overall.cost.toText(), overall.sales.toText()}));
    EXPECT_EQ(form->PanelTotalDiscount->text(), overall.discount.toText());
    EXPECT_EQ(form->PanelTotalCost->text(), overall.cost.toText());
    EXPECT_EQ(form->PanelTotalSold->text(), overall.sales.toText());
    // Row 0 is a header, row 1 the first cashier's first day and the last row the overall totals.
    EXPECT_TRUE(form->LookOf(0).bold);
    EXPECT_FALSE(form->LookOf(1).bold);
    EXPECT_TRUE(form->LookOf(row).bold);
}

// Entry 0 is Brown, who has no lines. The panel's "0.00" also shows that it was written after the
// run, since BuildReport first sets it to "0".
TEST_P(CrewtallyTest, NoLinesGiveOnlyTheOverallRow)
{
    ScriptedMessages script;
    auto form = shownForm();
    tick(script, *form, {0});
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    ASSERT_EQ(form->Grid->rowCount(), 1);
    EXPECT_EQ(form->Grid->row(0).mid(0, 7), (QStringList{"OVERALL TOTALS:", "", "", "", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(form->PanelTotalSold->text(), QStringLiteral("0.00"));
}

TEST_P(CrewtallyTest, PrintsEveryRowWithOnlyTheTotalsBold)
{
    ScriptedMessages script;
    auto form = shownForm();
    tick(script, *form, {1, 3});
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    // The database's name is part of the file name, so the runs on the two databases do not
    // overwrite each other's output.
    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/crewtally-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
    PreviewCapture preview;
    preview.expectNext(script, pdf);
    form->ButtonPrintOnClick();
    ASSERT_TRUE(preview.written);
    // Runs of blanks and line breaks shrink to one blank here and in the grid rows below, so the
    // two can be compared whatever the spacing on paper.
    const QString text = pdfText(pdf).simplified();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Staff Sales Report")));
    for (int row = 0; row < form->Grid->rowCount(); ++row) {
        const QString cells = form->Grid->row(row).join(QLatin1Char(' ')).simplified();
        // An empty text is contained in every string, so checking the spacer rows would prove
        // nothing.
        if (!cells.isEmpty()) {
            EXPECT_TRUE(text.contains(cells)) << cells.toStdString();
        }
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Overall Discount: ") + form->PanelTotalDiscount->text()));
    EXPECT_TRUE(text.contains(QStringLiteral("Overall Sold: ") + form->PanelTotalSold->text()));
    EXPECT_TRUE(text.contains(QStringLiteral("Overall Cost: ") + form->PanelTotalCost->text()));
    // The comparison is case-sensitive, so the grid's own "OVERALL TOTALS:" row does not trip it.
    EXPECT_FALSE(text.contains(QStringLiteral("Overall Totals:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1")));

    // Bold on paper: the cashiers' "TOTALS:" rows only.
    const ReportDocument document = form->Form2.layout();
    QStringList firstCells;
    for (const ReportItem &item : document.pages().first().items) {
        // IsBoldRow serves to find the rows that are bold on screen; the suffix then records which
        // of them are bold on paper.
        if (item.band == BandKind::Detail && StaffSales::IsBoldRow(item.text))
            firstCells << item.text + (item.font.bold() ? QStringLiteral(" bold") : QString());
    }
    EXPECT_EQ(firstCells, (QStringList{"ID:", "TOTALS: bold", "ID:", "TOTALS: bold", "OVERALL TOTALS:"}));
}

TEST_P(CrewtallyTest, AFailingCashierQueryTakesTheFailedRunPath)
{
    {
        ReportGrid grid;
        DbQuery query(session());
        StaffSales sales(grid, countingRunner(), query);
        // The first call is the one to fail, as Run makes a single query however many staff are
        // picked.
        failAtCall = 1;
        EXPECT_THROW(sales.Run({1, 2}, Monday, Wednesday), ReportQueryError);
    }
    ScriptedMessages script;
    auto form = shownForm();
    tick(script, *form, {1});
    // STAFF stays in place, so the pick still works and it is the report's query that fails.
    // Afterwards the form must be usable again and have shown exactly one message.
    execute(QStringLiteral("DROP TABLE TRANSACTIONS"));
    form->SpeedButton2Click();
    EXPECT_FALSE(form->ReportHasRun());
    EXPECT_TRUE(form->isEnabled());
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith(QStringLiteral("The report could not be run: ")));
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(CrewtallyTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    // Filled in before the form is shown, so both the staff list and the report read the long
    // texts.
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    tick(script, *form, {1, 3});
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    // The click is passed as a function, so the helper can run it as part of its own check.
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/crewtally-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintOnClick(); });
    EXPECT_GE(preview.pages, 1);
}

INSTANTIATE_DATABASE_TEST(CrewtallyTest);

} // namespace
