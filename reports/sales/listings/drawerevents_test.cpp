/*
 * Drives the drawer-event form the way a user would, from choosing dates and staff to the grid,
 * the panels, the messages and the printed PDF, for both listing programs. Expected rows are
 * picked from the SalesExtras event list by the rules the query should apply, then compared with
 * what the form shows. Each test creates its ScriptedMessages before the form, so that the
 * messages of a run can be checked afterwards.
 */
#include "reports/sales/listings/drawereventform.h"
#include "testsupport/longtexts.h"

#include "office/framework/officeapplication.h"
#include "reports/sales/staff/stafflist.h"
#include "platform/report/testing/pdftext.h"
#include "reports/shell/testing/previewcapture.h"
#include "reports/shell/testing/salesextras.h"
#include "testsupport/qstringprinter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QToolButton>

namespace {

using SalesExtras::DrawerEvent;
using SalesFixture::Monday;
using SalesFixture::Wednesday;

class DrawerEventsTest : public SalesExtrasTest
{
protected:
    // The tests of both listings run under this one program name.
    QString program() const override { return QStringLiteral("Cashoutview"); }

    std::unique_ptr<DrawerEventForm> shownForm(const DrawerEventProgram &program)
    {
        auto form = std::make_unique<DrawerEventForm>(program);
        // The tests count on the staff combo being filled after this call. The dates are set
        // afterwards, replacing the constructor's defaults, which follow ReportClock.
        form->FormShow();
        form->DateTimePicker1->setDate(Monday);
        form->DateTimePicker2->setDate(Wednesday);
        return form;
    }

    // The events a run lists: of the type, in the range, by a member of staff still in STAFF.
    static QList<DrawerEvent> expected(const char *type, std::optional<int> staff = {})
    {
        QList<DrawerEvent> events;
        for (const DrawerEvent &event : SalesExtras::drawerEvents()) {
            // The type is a C string, so it is wrapped to compare text and not addresses. The
            // limit of 4 mirrors the query's join: events with higher staff IDs have no STAFF row
            // to match.
            if (QLatin1String(event.type) == QLatin1String(type) && event.date >= Monday && event.date <= Wednesday
                && event.staff <= 4 && (!staff || event.staff == *staff))
                events << event;
        }
        return events;
    }
};

TEST_P(DrawerEventsTest, PayoutsShowTheirAmountsPositiveAndTotalThem)
{
    ScriptedMessages script;
    auto form = shownForm(DrawerEventProgram::Payouts());
    EXPECT_EQ(form->Title(), QStringLiteral("Payouts Reports"));
    // Staff in surname order, two of one name both kept.
    EXPECT_EQ(form->ComboBox1->count(), 4);
    // The ID after the equals sign is what tells the two entries named Jones, Tom apart.
    EXPECT_EQ(form->ComboBox1->itemText(0), QStringLiteral("Brown, Zoe=4"));
    EXPECT_EQ(form->ComboBox1->itemText(1), QStringLiteral("Jones, Tom=2"));
    EXPECT_EQ(form->ComboBox1->itemText(2), QStringLiteral("Jones, Tom=3"));
    EXPECT_EQ(form->PanelTotalAmount->text(), QStringLiteral("0.00"));
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    const QList<DrawerEvent> events = expected("PAYOUT");
    ASSERT_EQ(events.size(), 3);
    // Three events and the header row.
    ASSERT_EQ(form->Grid->rowCount(), 4);
    EXPECT_EQ(form->Grid->row(0), (QStringList{"Date:", "Time:", "Staff:", "Transaction:", "Reason:", "Amount:"}));
    Money total;
    // Events are matched to rows by position, so the SalesExtras list has to be in the query's
    // ascending order. Row 0 holds the headers, hence row - 1.
    for (int row = 1; row <= events.size(); ++row) {
        const DrawerEvent &event = events[row - 1];
        EXPECT_EQ(form->Grid->cell(0, row), QLocale().toString(event.date, QLocale::ShortFormat));
        EXPECT_EQ(form->Grid->cell(1, row), event.time.toString(QStringLiteral("HH:mm:ss")));
        EXPECT_EQ(form->Grid->cell(2, row), event.staff == 1 ? QStringLiteral("Smith, Anna") : QStringLiteral("Jones, Tom"));
        EXPECT_EQ(form->Grid->cell(4, row), QString::fromLatin1(event.reason));
        EXPECT_EQ(form->Grid->cell(5, row), (-Money::fromText(QString::fromLatin1(event.amount))).toText());
        total -= Money::fromText(QString::fromLatin1(event.amount));
    }
    // The fixed figure is checked as well, so a changed event list can't shift the expected and
    // the shown total together unnoticed.
    EXPECT_EQ(total.toText(), QStringLiteral("17.50"));
    EXPECT_EQ(form->PanelTotalAmount->text(), QStringLiteral("17.50"));
    EXPECT_EQ(form->PanelTransactions->text(), QStringLiteral("3"));
    // The event number is the OPENTILL ID: the events were stored in list order from 1.
    EXPECT_EQ(form->Grid->cell(3, 1), QStringLiteral("1"));
    EXPECT_EQ(form->Grid->cell(3, 3), QStringLiteral("3"));

    // Item 1 is the descending order, and it takes effect with the next run: STAMPS moves from row
    // 3 to row 1 and MILK from row 1 to row 3.
    form->RadioGroup1->SetItemIndex(1);
    form->SpeedButton2Click();
    EXPECT_EQ(form->Grid->cell(4, 1), QStringLiteral("STAMPS"));
    EXPECT_EQ(form->Grid->cell(4, 3), QStringLiteral("MILK"));
    EXPECT_TRUE(script.texts().isEmpty());
}

TEST_P(DrawerEventsTest, NoSalesOfAllStaffOrOneAndNeverPayIns)
{
    ScriptedMessages script;
    auto form = shownForm(DrawerEventProgram::NoSales());
    EXPECT_EQ(form->Title(), QStringLiteral("No Sales Reports"));
    // This listing has no amounts, so the panel is never created and the form has to cope with the
    // null pointer in the run below.
    EXPECT_EQ(form->PanelTotalAmount, nullptr);
    form->SpeedButton2Click();
    ASSERT_TRUE(form->ReportHasRun());
    EXPECT_EQ(form->Grid->colCount(), 5);
    EXPECT_EQ(form->Grid->rowCount(), expected("NOSALE").size() + 1);
    EXPECT_EQ(form->PanelTransactions->text(), QString::number(expected("NOSALE").size()));
    // A row with this reason would mean the TYPE condition had let another kind of event through.
    for (int row = 1; row < form->Grid->rowCount(); ++row)
        EXPECT_NE(form->Grid->cell(4, row), QStringLiteral("FLOAT TOP UP"));

    // The whole entry is looked up because the name alone fits two people. If it weren't found,
    // the index would be -1, the run would list all staff and the row count would give it away.
    form->ComboBox1->setCurrentIndex(form->ComboBox1->findText(QStringLiteral("Jones, Tom=3")));
    form->SpeedButton2Click();
    ASSERT_EQ(form->Grid->rowCount(), expected("NOSALE", 3).size() + 1);
    EXPECT_EQ(form->Grid->cell(4, 1), QStringLiteral("WRONG KEY"));
    // The Clear button must leave no staff filter at all, which is not the same as a filter on ID
    // 0.
    form->SpeedButton1->click();
    EXPECT_EQ(form->Filter().staff, std::nullopt);

    // This member of staff has no such event in the range, so the run finds nothing.
    form->ComboBox1->setCurrentIndex(form->ComboBox1->findText(QStringLiteral("Brown, Zoe=4")));
    form->SpeedButton2Click();
    EXPECT_FALSE(form->ReportHasRun());
    // The count is still that of the last successful run, for staff 3; clearing the combo in
    // between ran nothing.
    EXPECT_EQ(form->PanelTransactions->text(), QString::number(expected("NOSALE", 3).size()));
    // One message over all the runs of this test: the successful ones stayed silent.
    EXPECT_EQ(script.texts(), QStringList{"Unable to find any records!"});
}

TEST_P(DrawerEventsTest, PrintsEveryColumnWithTheFooterOfTheProgram)
{
    for (const DrawerEventProgram *program : {&DrawerEventProgram::Payouts(), &DrawerEventProgram::NoSales()}) {
        ScriptedMessages script;
        auto form = shownForm(*program);
        form->SpeedButton2Click();
        ASSERT_TRUE(form->ReportHasRun());
        // The name carries the listing and the database, so the PDFs of different runs don't
        // overwrite each other.
        const QString pdf = QStringLiteral(REPORT_TEST_OUTPUT "/%1-%2.pdf")
                                .arg(program->withAmount ? "cashoutview" : "draweropenview", isPostgres() ? "pg" : "sqlite");
        PreviewCapture preview;
        // Has to be set up before the click, which is what opens the preview.
        preview.expectNext(script, pdf);
        form->ButtonPrintOnClick();
        ASSERT_TRUE(preview.written);
        // Runs of white space become single spaces, so a grid row joined with single spaces can be
        // found as one piece of text.
        const QString text = pdfText(pdf).simplified();
        EXPECT_TRUE(text.startsWith(program->printTitle)) << text.toStdString();
        EXPECT_TRUE(text.contains(form->Grid->row(0).join(QLatin1Char(' '))));
        for (int row = 1; row < form->Grid->rowCount(); ++row)
            EXPECT_TRUE(text.contains(form->Grid->row(row).join(QLatin1Char(' ')))) << row;
        // Pay-outs print two footer totals, no-sales a single one with its own caption.
        if (program->withAmount) {
            EXPECT_TRUE(text.contains(QStringLiteral("Transactions: 3")));
            EXPECT_TRUE(text.contains(QStringLiteral("Total Amount: 17.50")));
        } else {
            EXPECT_TRUE(text.contains(QStringLiteral("No Sales: ") + form->PanelTransactions->text()));
        }
        EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1")));
    }
}

TEST_P(DrawerEventsTest, NoStaffEndsTheProgramAndAFailingQueryTheRun)
{
    {
        // The block ends this script and form before the second pair is made, so each half counts
        // only its own messages.
        ScriptedMessages script;
        auto form = shownForm(DrawerEventProgram::Payouts());
        // Dropped once the form is shown, so it is the run's query that fails and not the opening
        // of the form.
        dropTable(QStringLiteral("OPENTILL"));
        form->SpeedButton2Click();
        EXPECT_FALSE(form->ReportHasRun());
        // A failed run must leave the form usable for another try.
        EXPECT_TRUE(form->isEnabled());
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_TRUE(script.texts().first().startsWith(QStringLiteral("The report could not be run: ")));
    }
    ScriptedMessages script;
    auto form = shownForm(DrawerEventProgram::NoSales());
    // The form filled its combo while there was still staff; the direct call below then meets the
    // empty table.
    execute(QStringLiteral("DELETE FROM STAFF"));
    EXPECT_FALSE(LoadStaffCombo(form->ComboBox1));
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests().first().text, QStringLiteral("There is no Staff!"));
    EXPECT_TRUE(OfficeProgramEnding());
}

TEST_P(DrawerEventsTest, TheSaleListingTotalsAreKeptHiddenAndResetByEachRun)
{
    struct Case
    {
        // A copy, to which the form keeps a reference; the array outlives each form made in the
        // loop.
        DrawerEventProgram program;
        QStringList hidden;  // panel names, value and caption never shown
        QStringList shown;
    };
    const Case cases[] = {
        {DrawerEventProgram::Payouts(), {QStringLiteral("PanelItems"), QStringLiteral("PanelDiscount")},
         {QStringLiteral("PanelTransactions"), QStringLiteral("PanelTotalAmount")}},
        {DrawerEventProgram::NoSales(), {QStringLiteral("PanelItems"), QStringLiteral("PanelDiscount"), QStringLiteral("PanelSold")},
         {QStringLiteral("PanelTransactions")}},
    };
    for (const Case &test : cases) {
        ScriptedMessages script;
        auto form = shownForm(test.program);
        // A child widget counts as visible only while its window is shown. Without this the hidden
        // checks would pass for the wrong reason and the shown ones would fail.
        form->show();
        for (const QString &name : test.hidden) {
            for (const QString &panel : {name, name + QStringLiteral("Caption")}) {
                auto *label = form->findChild<QLabel *>(panel);
                ASSERT_NE(label, nullptr) << panel.toStdString();
                EXPECT_FALSE(label->isVisible()) << panel.toStdString();
            }
        }
        for (const QString &name : test.shown)
            EXPECT_TRUE(form->findChild<QLabel *>(name)->isVisible()) << name.toStdString();
        EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("PanelItemsCaption"))->text(), QStringLiteral("Total Items:"));
        EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("PanelDiscountCaption"))->text(), QStringLiteral("Total Discount:"));
        EXPECT_EQ(form->PanelSold != nullptr, test.program.withAmount == false);

        // Values a reset would never leave, so finding zeros after the run proves that the run
        // itself wrote them.
        form->PanelItems->setText(QStringLiteral("7"));
        form->PanelDiscount->setText(QStringLiteral("1.00"));
        if (form->PanelSold)
            form->PanelSold->setText(QStringLiteral("2.00"));
        form->SpeedButton2Click();
        ASSERT_TRUE(form->ReportHasRun());
        EXPECT_EQ(form->PanelItems->text(), QStringLiteral("0"));
        EXPECT_EQ(form->PanelDiscount->text(), QStringLiteral("0.00"));
        if (form->PanelSold) {
            EXPECT_EQ(form->PanelSold->text(), QStringLiteral("0.00"));
            EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("PanelSoldCaption"))->text(), QStringLiteral("Total Sold:"));
        }
        form->hide();
    }
}

// The longest texts the data can hold and large figures: nothing over another text or off the
// page, no figure cut.
TEST_P(DrawerEventsTest, TheLongestTextsStayInTheirColumnsOnPaper)
{
    // Filled before the forms are made, so their staff combos load the long names too.
    LongTexts::fill(session());
    for (const DrawerEventProgram *program : {&DrawerEventProgram::Payouts(), &DrawerEventProgram::NoSales()}) {
        ScriptedMessages script;
        auto form = shownForm(*program);
        form->SpeedButton2Click();
        // The collected messages are printed on failure, since they tell why a run was refused.
        ASSERT_TRUE(form->ReportHasRun()) << script.texts().join(QLatin1Char(' ')).toStdString();
        expectCleanPrint(script,
                         QStringLiteral(REPORT_TEST_OUTPUT "/%1-long-%2.pdf")
                             .arg(program->withAmount ? "cashoutview" : "draweropenview", isPostgres() ? "pg" : "sqlite"),
                         [&] { form->ButtonPrintOnClick(); });
    }
}

INSTANTIATE_DATABASE_TEST(DrawerEventsTest);

} // namespace
