/*
 * Tests the ISO week functions by themselves, then the whole hourly sales form on a database
 * filled with fixture sales. A form test fixes today's date, shows the form, sets its combos,
 * calls the button handlers and checks the grid, labels, colours, messages or printed PDF.
 * figures() adds up the fixture lines in C++, so the expected values do not come from the report's
 * own SQL. The date and the message script must be set up before the form, whose constructor reads
 * the one and may need the other.
 */
#include "reports/sales/clockview/form1.h"
#include "testsupport/longtexts.h"

#include <QDir>

#include "platform/report/testing/pdftext.h"
#include "reports/shell/reportclock.h"
#include "reports/shell/testing/previewcapture.h"
#include "reports/shell/testing/salesextras.h"
#include "testsupport/qstringprinter.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>

namespace {

using SalesFixture::Line;
using SalesFixture::Monday;

TEST(IsoWeeksTest, WeeksAndTheirMondays)
{
    struct Case
    {
        int year;
        int week;
        std::optional<QDate> monday;
    };
    const QList<Case> cases = {
        {2026, 1, QDate(2025, 12, 29)},   // week 1 starting in December
        {2026, 51, QDate(2026, 12, 14)},
        {2026, 53, QDate(2026, 12, 28)},  // a 53-week year, ending in January
        {2027, 1, QDate(2027, 1, 4)},
        {2027, 52, QDate(2027, 12, 27)},
        {2027, 53, std::nullopt},         // a 52-week year has no week 53
        {2027, 0, std::nullopt},
    };
    // Optionals are compared, so a case with nullopt passes only when Monday() gives no date at
    // all.
    for (const Case &test : cases)
        EXPECT_EQ(IsoWeeks::Monday(test.year, test.week), test.monday) << test.year << "/" << test.week;
    EXPECT_EQ(IsoWeeks::WeeksIn(2026), 53);
    EXPECT_EQ(IsoWeeks::WeeksIn(2027), 52);
    EXPECT_EQ(IsoWeeks::WeeksIn(2020), 53);
}

// The form tests share this fixture, which adds to the sales data a form that is ready to use and
// the expected figures.
class ClockviewTest : public SalesExtrasTest
{
protected:
    QString program() const override { return QStringLiteral("Clockview"); }

    // FormShow() is called by hand and fills the staff list. The constructor has already chosen
    // the week by then, so a test must fix today's date before calling this.
    std::unique_ptr<Clockview::TForm1> shownForm()
    {
        auto form = std::make_unique<Clockview::TForm1>();
        form->FormShow();
        return form;
    }

    // The figure of each hour and day of the week of 14 December 2026, from the fixture.
    static std::map<std::pair<int, int>, Money> figures(bool quantity, std::optional<int> cashier = {})
    {
        // Keyed by hour and weekday, Monday being 1. A missing key means no lines, which differs
        // from a sum of 0 where sales and returns cancel out.
        std::map<std::pair<int, int>, Money> cells;
        for (const Line &line : SalesExtras::allLines()) {
            // Both ends of the week count, as in the report's query. Without a cashier the lines
            // of all cashiers are taken.
            if (line.date < Monday || line.date > Monday.addDays(6) || (cashier && line.cashier != *cashier))
                continue;
            cells[{line.time.hour(), line.date.dayOfWeek()}] += quantity ? Money::fromUnits(line.quantity * 10000) : line.totalPrice();
        }
        return cells;
    }
};

TEST_P(ClockviewTest, StartsOnTodaysWeekAndListsTheWeeksOfTheChosenYear)
{
    // This Wednesday lies in ISO week 51 of a year with 53 weeks, and the list of years must run
    // on to 2027.
    ReportClock::ScopedToday today(QDate(2026, 12, 16));
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), QStringLiteral("Hourly Staff Sales Reports"));
    EXPECT_EQ(form->ComboBoxWeekNo->count(), 53);
    EXPECT_EQ(form->ComboBoxWeekNo->currentText(), QStringLiteral("51"));
    EXPECT_EQ(form->ComboBoxYear->itemText(0), QStringLiteral("2000"));
    EXPECT_EQ(form->ComboBoxYear->itemText(form->ComboBoxYear->count() - 1), QStringLiteral("2027"));
    EXPECT_EQ(form->PanelStartDate->text(), QLocale().toString(Monday, QLocale::ShortFormat));
    EXPECT_EQ(form->PanelEndDate->text(), QLocale().toString(QDate(2026, 12, 20), QLocale::ShortFormat));
    EXPECT_EQ(form->ComboBoxStaff->currentText(), QStringLiteral("ALL STAFF=0"));
    EXPECT_EQ(form->ComboBoxStaff->itemText(1), QStringLiteral("Brown, Zoe=4"));

    // Week 53 of 2026, then the same week number in 2027, which has 52 weeks.
    form->ComboBoxWeekNo->setCurrentIndex(52);
    // Setting the index from code sends no activated signal, so the handler is called directly,
    // here and below.
    form->ComboBoxWeekNoSelect();
    EXPECT_EQ(form->PanelEndDate->text(), QLocale().toString(QDate(2027, 1, 3), QLocale::ShortFormat));
    form->ComboBoxYear->setCurrentText(QStringLiteral("2027"));
    form->ComboBoxYearSelect();
    EXPECT_EQ(form->ComboBoxWeekNo->count(), 52);
    // Week 53 cannot be kept in 2027. No week is chosen, the date panels are emptied and the
    // message appears once.
    EXPECT_EQ(form->ComboBoxWeekNo->currentIndex(), -1);
    EXPECT_TRUE(form->PanelStartDate->text().isEmpty());
    EXPECT_EQ(script.texts(), QStringList{"Please select a week no!"});
    form->SpeedButton2Click();
    // The run is refused with the same message, as there is no Monday to start from.
    EXPECT_FALSE(form->ReportHasRun());
    EXPECT_EQ(script.texts().last(), QStringLiteral("Please select a week no!"));
    // Choosing week 1 brings the form back to a valid state, with 4 January 2027 as its Monday.
    form->ComboBoxWeekNo->setCurrentIndex(0);
    form->ComboBoxWeekNoSelect();
    EXPECT_EQ(form->PanelStartDate->text(), QLocale().toString(QDate(2027, 1, 4), QLocale::ShortFormat));
}

// The year combo follows the calendar year 2027, while the day belongs to the last ISO week of
// 2026. The form must not fall back on some other week.
TEST_P(ClockviewTest, EarlyJanuaryInAFiftyTwoWeekYearChoosesNoWeek)
{
    ReportClock::ScopedToday today(QDate(2027, 1, 2));  // ISO week 53 of 2026
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->ComboBoxYear->currentText(), QStringLiteral("2027"));
    EXPECT_EQ(form->ComboBoxWeekNo->count(), 52);
    EXPECT_EQ(form->ComboBoxWeekNo->currentIndex(), -1);
    EXPECT_TRUE(form->PanelStartDate->text().isEmpty());
    EXPECT_EQ(form->Week(), std::nullopt);
    form->SpeedButton2Click();
    EXPECT_FALSE(form->ReportHasRun());
    // The first message comes from the constructor, the second from the refused run.
    EXPECT_EQ(script.texts(), (QStringList{"Please select a week no!", "Please select a week no!"}));
}

TEST_P(ClockviewTest, TheMatrixHoldsEachHourOfEachDayWithItsTotals)
{
    ReportClock::ScopedToday today(QDate(2026, 12, 16));
    // Each mode gets a new form, so nothing from the quantity run can carry over into the price
    // run.
    for (bool quantity : {true, false}) {
        SCOPED_TRACE(quantity ? "Quantity" : "Price");
        ScriptedMessages script;
        auto form = shownForm();
        form->RadioGroup1->SetItemIndex(quantity ? 0 : 1);
        form->SpeedButton2Click();
        ASSERT_TRUE(form->ReportHasRun());
        const ReportGrid &grid = *form->Grid;
        ASSERT_EQ(grid.rowCount(), 26);
        EXPECT_EQ(grid.row(0), (QStringList{"Hours:", "Monday:", "Tuesday:", "Wednesday:", "Thursday:", "Friday:",
                                            "Saturday:", "Sunday:", "TOTALS:"}));
        EXPECT_EQ(grid.cell(0, 1), QStringLiteral("00.00 to 01.00"));
        EXPECT_EQ(grid.cell(0, 24), QStringLiteral("23.00 to 24.00"));
        EXPECT_EQ(grid.cell(0, 25), QStringLiteral("TOTALS:"));
        const auto cells = figures(quantity);
        // Writes an expected figure as the grid does: a quantity as a whole number, a price as
        // money text.
        auto text = [quantity](const Money &value) { return quantity ? QString::number(value.toDouble()) : value.toText(); };
        std::map<int, Money> days, hours;
        Money all;
        for (int hour = 0; hour < 24; ++hour) {
            for (int day = 1; day <= 7; ++day) {
                const auto found = cells.find({hour, day});
                // An hour without lines must be an empty cell, whereas lines that add up to zero
                // must show a zero.
                EXPECT_EQ(grid.cell(day, hour + 1), found == cells.end() ? QString() : text(found->second)) << hour << "," << day;
                if (found != cells.end()) {
                    days[day] += found->second;
                    hours[hour] += found->second;
                    all += found->second;
                }
            }
            // For an hour without sales, hours[hour] creates a zero amount, so the total is
            // expected to read as zero, not to be empty.
            EXPECT_EQ(grid.cell(8, hour + 1), text(hours[hour])) << hour;
        }
        for (int day = 1; day <= 7; ++day)
            EXPECT_EQ(grid.cell(day, 25), text(days[day])) << day;
        EXPECT_EQ(grid.cell(8, 25), text(all));
        // 00:00 on the Monday and 23:59 on the Sunday.
        EXPECT_FALSE(grid.cell(1, 1).isEmpty());
        // These two cells lie at the outer ends of the week, and would be empty if the query left
        // out its first or last day.
        EXPECT_FALSE(grid.cell(7, 24).isEmpty());
        EXPECT_EQ(form->PanelStaff->text(), QStringLiteral("ALL STAFF"));
    }
}

TEST_P(ClockviewTest, CellsAreColouredBySignAndTheTotalsYellow)
{
    ReportClock::ScopedToday today(QDate(2026, 12, 16));
    ScriptedMessages script;
    auto form = shownForm();
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    // The form's Qt::darkGreen has these values: 0, 128, 0.
    const QColor green(0, 128, 0), yellow(255, 255, 0), red(255, 0, 0);
    // Wednesday 09:00 (returns outweigh sales), Tuesday 11:00 (an exchange), Monday 10:00.
    ASSERT_EQ(form->Grid->cell(3, 10).toInt(), -1);
    // Asserted before the colours, because the checks below mean something only if the fixture
    // really gives -1 and 0 here. Column 2 is Tuesday, and row 12 is hour 11, as row 0 holds the
    // captions.
    ASSERT_EQ(form->Grid->cell(2, 12), QStringLiteral("0"));
    EXPECT_EQ(form->LookOf(3, 10).background, red);
    EXPECT_EQ(form->LookOf(3, 10).pen, QColor(Qt::white));
    EXPECT_EQ(form->LookOf(2, 12).background, yellow);
    // Zero has a look of its own, neither the green of a gain nor the red of a loss.
    EXPECT_EQ(form->LookOf(2, 12).pen, QColor(128, 0, 0));
    EXPECT_EQ(form->LookOf(1, 11).background, green);
    EXPECT_TRUE(form->LookOf(1, 11).alignment & Qt::AlignRight);
    EXPECT_EQ(form->LookOf(4, 3).background, QColor(Qt::white));  // an hour without lines
    EXPECT_EQ(form->LookOf(0, 3).background, yellow);
    EXPECT_EQ(form->LookOf(8, 3).background, yellow);
    // The top right corner is both caption and totals column, and the totals rule wins.
    EXPECT_TRUE(form->LookOf(8, 0).alignment & Qt::AlignRight);
    // Wednesday's total may have either sign in the fixture, so the expected colour follows the
    // figure in the cell.
    EXPECT_EQ(form->LookOf(3, 25).background, form->Grid->cell(3, 25).toInt() < 0 ? red : yellow);
}

TEST_P(ClockviewTest, OneCashierAndThePrintedWeek)
{
    ReportClock::ScopedToday today(QDate(2026, 12, 16));
    ScriptedMessages script;
    auto form = shownForm();
    form->ComboBoxStaff->setCurrentText(QStringLiteral("Jones, Tom=3"));
    form->RadioGroup1->SetItemIndex(1);
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    Money total;
    // Adds up the lines of cashier 3 only, the ID behind "=" in the chosen entry.
    for (const auto &[key, value] : figures(false, 3))
        total += value;
    EXPECT_EQ(form->Grid->cell(8, 25), total.toText());
    // Monday from 00:00 and, on the next line, Sunday from 23:00: the cashier filter must keep
    // both ends of the week.
    EXPECT_EQ(form->Grid->cell(1, 1), QStringLiteral("30.00"));
    EXPECT_EQ(form->Grid->cell(7, 24), QStringLiteral("100.00"));
    EXPECT_EQ(form->PanelStaff->text(), QStringLiteral("Jones, Tom"));  // the name, without its ID

    // One file for each database, so that one run does not overwrite the output of the other.
    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/clockview-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
    PreviewCapture preview;
    // Must be set up before the click, because the preview opens while the click is being handled.
    preview.expectNext(script, pdf);
    form->ButtonPrintOnClick();
    ASSERT_TRUE(preview.written);
    const QList<QStringList> pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    // Page pieces are joined with spaces and runs of spaces reduced to one, so the checks do not
    // depend on the gaps between columns.
    const QString text = pages[0].join(QLatin1Char(' ')).simplified();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Hourly Staff Sales Report"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("DATE RANGE: ") + form->PanelStartDate->text() + QStringLiteral(" - ")
                              + form->PanelEndDate->text()));
    EXPECT_TRUE(text.contains(QStringLiteral("STAFF: Jones, Tom"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Tom=3")));
    // Empty cells leave double spaces in the joined row, which simplified() removes in the same
    // way as in the page text.
    for (int row = 0; row < 26; ++row)
        EXPECT_TRUE(text.contains(form->Grid->row(row).join(QLatin1Char(' ')).simplified())) << row;
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1")));
}

TEST_P(ClockviewTest, AChangedSelectionClearsTheResultSoNoPrintShowsItUnderOtherDates)
{
    ReportClock::ScopedToday today(QDate(2026, 12, 16));
    ScriptedMessages script;
    auto form = shownForm();
    // Makes a fresh result before each change and expects that change alone to clear it. A result
    // cleared by an earlier step could otherwise hide a missing connection.
    const auto runThen = [&](const std::function<void()> &change) {
        form->SpeedButton2Click();
        EXPECT_TRUE(form->ReportHasRun());
        change();
        EXPECT_FALSE(form->ReportHasRun());
    };
    runThen([&] {
        // Goes from week 51 to week 50. Both exist in 2026, and 2025 also has a week 50 for the
        // next step, so no message about the week may appear.
        form->ComboBoxWeekNo->setCurrentIndex(form->ComboBoxWeekNo->currentIndex() - 1);
        form->ComboBoxWeekNoSelect();
    });
    runThen([&] {
        form->ComboBoxYear->setCurrentText(QStringLiteral("2025"));
        form->ComboBoxYearSelect();
    });
    // The signal is sent by hand, as a user's choice would send it. The combo's own index stays as
    // it was, since only the connection is tested.
    runThen([&] { emit form->ComboBoxStaff->activated(1); });
    // A real click on the second option, Price, which has to reach the form through ItemChosen.
    runThen([&] { form->RadioGroup1->findChildren<QRadioButton *>().at(1)->click(); });
    EXPECT_TRUE(script.texts().isEmpty()) << script.texts().join(QLatin1Char('|')).toStdString();
    // Print now says the report has not been run instead of printing the old grid.
    form->ButtonPrintOnClick();
    // The script was empty before the click, so this one message comes from the print button.
    ASSERT_EQ(script.texts().size(), 1);
}

TEST_P(ClockviewTest, AFailingQueryTakesTheFailedRunPath)
{
    ScriptedMessages script;
    ReportClock::ScopedToday today(QDate(2026, 12, 16));
    auto form = shownForm();
    // Dropped only after the form is shown, so that its lists load normally and the report's query
    // is what fails.
    dropTable(QStringLiteral("TRANSACTIONS"));
    form->SpeedButton2Click();
    EXPECT_FALSE(form->ReportHasRun());
    // A failed run must leave the form usable and report the failure in a single message.
    EXPECT_TRUE(form->isEnabled());
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith(QStringLiteral("The report could not be run: ")));
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(ClockviewTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    ReportClock::ScopedToday today(QDate(2026, 12, 16));
    // Filled before the form is shown, because the staff list is read at that moment.
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    // "ALL STAFF" is the first entry, so the last one puts a member's name into the printed
    // heading.
    form->ComboBoxStaff->setCurrentIndex(form->ComboBoxStaff->count() - 1);
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    // The print is passed in as a function, so the helper can prepare the capture before the
    // preview opens.
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/clockview-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintOnClick(); });
    EXPECT_GE(preview.pages, 1);
}

// TEST_P only defines the cases; they run once the suite is instantiated with its databases.
INSTANTIATE_DATABASE_TEST(ClockviewTest);

} // namespace
