#include "reports/sales/crewtrend/form1.h"
#include "testsupport/longtexts.h"

#include <QDir>

#include "platform/report/testing/pdftext.h"
#include "reports/shell/reportclock.h"
#include "reports/shell/testing/previewcapture.h"
#include "reports/shell/testing/salesextras.h"
#include "testsupport/qstringprinter.h"

namespace {

using SalesFixture::Line;

TEST(StaffMonthsTest, MonthsFollowFromToday)
{
    struct Case
    {
        QDate today;
        QList<QPair<QDate, QDate>> months;
    };
    const QList<Case> cases = {
        // On the 1st month 0 is that one day; July reaches back to February.
        {QDate(2027, 7, 1),
         {{QDate(2027, 7, 1), QDate(2027, 7, 1)}, {QDate(2027, 6, 1), QDate(2027, 6, 30)}, {QDate(2027, 5, 1), QDate(2027, 5, 31)},
          {QDate(2027, 4, 1), QDate(2027, 4, 30)}, {QDate(2027, 3, 1), QDate(2027, 3, 31)}, {QDate(2027, 2, 1), QDate(2027, 2, 28)}}},
        // February reaches back into the year before.
        {QDate(2027, 2, 10),
         {{QDate(2027, 2, 1), QDate(2027, 2, 10)}, {QDate(2027, 1, 1), QDate(2027, 1, 31)}, {QDate(2026, 12, 1), QDate(2026, 12, 31)},
          {QDate(2026, 11, 1), QDate(2026, 11, 30)}, {QDate(2026, 10, 1), QDate(2026, 10, 31)}, {QDate(2026, 9, 1), QDate(2026, 9, 30)}}},
        {QDate(2028, 3, 31),
         {{QDate(2028, 3, 1), QDate(2028, 3, 31)}, {QDate(2028, 2, 1), QDate(2028, 2, 29)}, {QDate(2028, 1, 1), QDate(2028, 1, 31)},
          {QDate(2027, 12, 1), QDate(2027, 12, 31)}, {QDate(2027, 11, 1), QDate(2027, 11, 30)}, {QDate(2027, 10, 1), QDate(2027, 10, 31)}}},
    };
    for (const Case &test : cases)
        EXPECT_EQ(StaffMonths::Months(test.today), test.months) << test.today.toString(Qt::ISODate).toStdString();
}

class CrewtrendTest : public SalesExtrasTest
{
protected:
    QString program() const override { return QStringLiteral("Crewtrend"); }

    std::unique_ptr<Crewtrend::TForm1> shownForm()
    {
        auto form = std::make_unique<Crewtrend::TForm1>();
        form->FormShow();
        return form;
    }

    static void tick(ScriptedMessages &script, Crewtrend::TForm1 &form, QList<int> entries)
    {
        script.handleNextDialog([&form, entries](QDialog &) {
            for (int entry : entries)
                form.FormSizesScales.SetChecked(entry, true);
            return int(QDialog::Accepted);
        });
    }

    static Money sold(int cashier, const QDate &start, const QDate &end)
    {
        return SalesExtras::sumOf([&](const Line &line) {
                   return line.cashier == cashier && line.date >= start && line.date <= end;
               }).sales;
    }

    // The grid of a run on the day for the staff in list order, from the fixture.
    static void expectGrid(const ReportGrid &grid, const QDate &today, const QList<std::tuple<int, const char *, const char *>> &staff)
    {
        ASSERT_EQ(grid.rowCount(), staff.size() + 2);
        EXPECT_EQ(grid.row(0), (QStringList{"Staff ID:", "Surname:", "First Name:", "Month 0:", "Month 1:", "Month 2:",
                                            "Month 3:", "Month 4:", "Month 5:", "Totals:"}));
        std::array<Money, 7> sums{};
        QDate start(today.year(), today.month(), 1);
        QList<QPair<QDate, QDate>> months = {{start, today}};
        for (int back = 1; back < 6; ++back) {
            start = start.addMonths(-1);
            months.append({start, start.addMonths(1).addDays(-1)});
        }
        for (int index = 0; index < staff.size(); ++index) {
            const auto &[id, surname, first] = staff[index];
            QStringList row = {QString::number(id), surname, first};
            Money total;
            for (int month = 0; month < 6; ++month) {
                const Money value = sold(id, months[month].first, months[month].second);
                row << value.toText();
                sums[month] += value;
                total += value;
            }
            row << total.toText();
            sums[6] += total;
            EXPECT_EQ(grid.row(index + 1), row) << id;
        }
        QStringList totals = {"TOTALS:", "", ""};
        for (const Money &sum : sums)
            totals << sum.toText();
        EXPECT_EQ(grid.row(staff.size() + 1), totals);
    }
};

TEST_P(CrewtrendTest, EachPickedMemberOverSixMonthsAcrossTheYearEnd)
{
    ReportClock::ScopedToday today(QDate(2027, 2, 10));
    ScriptedMessages script;
    auto form = shownForm();
    EXPECT_EQ(form->Title(), QStringLiteral("Staff 6 Months Sales Report"));
    script.handleNextDialog([](QDialog &) { return int(QDialog::Accepted); });
    tick(script, *form, {0, 1, 2, 3});
    form->SpeedButton2Click();
    EXPECT_EQ(script.texts(), QStringList{"Please select at least one staff member!"});
    ASSERT_TRUE(form->ReportHasRun());
    expectGrid(*form->Grid, QDate(2027, 2, 10), {{4, "Brown", "Zoe"}, {2, "Jones", "Tom"}, {3, "Jones", "Tom"}, {1, "Smith", "Anna"}});
    // December's returns and sales, and a negative month (November) for Smith.
    EXPECT_EQ(form->Grid->cell(6, 4), QStringLiteral("-50.00"));
    EXPECT_EQ(form->LookOf(0).background, QColor(194, 209, 243));
    EXPECT_EQ(form->LookOf(1).background, QColor(Qt::white));
}

TEST_P(CrewtrendTest, OnTheFirstOfJuly)
{
    ReportClock::ScopedToday today(QDate(2027, 7, 1));
    ScriptedMessages script;
    auto form = shownForm();
    tick(script, *form, {1, 3});
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    expectGrid(*form->Grid, QDate(2027, 7, 1), {{2, "Jones", "Tom"}, {1, "Smith", "Anna"}});
    EXPECT_EQ(form->Grid->cell(3, 1), QStringLiteral("50.00"));  // month 0 is 1 July alone
    EXPECT_EQ(form->Grid->cell(3, 2), QStringLiteral("0.00"));

    const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/crewtrend-%1.pdf").arg(isPostgres() ? "pg" : "sqlite");
    PreviewCapture preview;
    preview.expectNext(script, pdf);
    form->ButtonPrintOnClick();
    ASSERT_TRUE(preview.written);
    const QString text = pdfText(pdf).simplified();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Staff 6 Months Sales Report")));
    for (int row = 0; row < form->Grid->rowCount(); ++row)
        EXPECT_TRUE(text.contains(form->Grid->row(row).join(QLatin1Char(' ')).simplified())) << row;
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1")));
}

TEST_P(CrewtrendTest, AnIdGoneFromStaffLeavesNoRowAndOneTotalsRow)
{
    for (const QList<int> &ids : {QList<int>{9, 1}, QList<int>{1, 9}}) {
        ReportGrid grid;
        DbQuery staff(session()), sales(session());
        StaffMonths report(grid, countingRunner(), staff, sales);
        report.Run(ids, QDate(2027, 2, 10));
        expectGrid(grid, QDate(2027, 2, 10), {{1, "Smith", "Anna"}});
    }
}

TEST_P(CrewtrendTest, AFailingMonthQueryTakesTheFailedRunPath)
{
    {
        ReportGrid grid;
        DbQuery staff(session()), sales(session());
        StaffMonths report(grid, countingRunner(), staff, sales);
        failAtCall = 3;  // the second staff lookup, after the month sums and the first
        EXPECT_THROW(report.Run({1, 2}, QDate(2027, 2, 10)), ReportQueryError);
    }
    ScriptedMessages script;
    auto form = shownForm();
    tick(script, *form, {3});
    execute(QStringLiteral("DROP TABLE TRANSACTIONS"));
    form->SpeedButton2Click();
    EXPECT_FALSE(form->ReportHasRun());
    EXPECT_TRUE(form->isEnabled());
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts().first().startsWith(QStringLiteral("The report could not be run: ")));
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(CrewtrendTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    ReportClock::ScopedToday today(QDate(2027, 7, 1));
    LongTexts::fill(session());
    ScriptedMessages script;
    auto form = shownForm();
    tick(script, *form, {1, 3});
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
    const PreviewCapture preview = expectCleanPrint(
        script, QStringLiteral(REPORT_TEST_OUTPUT "/crewtrend-long-%1.pdf").arg(isPostgres() ? "pg" : "sqlite"),
        [&] { form->ButtonPrintOnClick(); });
    EXPECT_GE(preview.pages, 1);
}

INSTANTIATE_DATABASE_TEST(CrewtrendTest);

} // namespace
