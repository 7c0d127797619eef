/*
 * Builds the controls and total panels of a drawer-event listing from its program record and fills
 * in the hooks of the report shell. A run turns the controls into a filter, gives it to a
 * short-lived DrawerEvents that writes the grid, then copies count and total into the panels.
 * Printing reads the grid, those panels and the dates stored apart from the pickers.
 */
#include "reports/sales/listings/drawereventform.h"

#include "common/forms/look.h"
#include "core/formats.h"
#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "reports/sales/listings/salelistingform.h"
#include "reports/sales/staff/stafflist.h"
#include "reports/shell/reportclock.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

namespace {

// One slot per grid column in screen order: 6 columns give slots 0 to 5.
QList<PrintSlot> everyColumn(int columns)
{
    QList<PrintSlot> printSlots;
    for (int column = 0; column < columns; ++column)
        printSlots << PrintSlot{column};
    return printSlots;
}

// A total the sale-line listings show and these forms keep, caption and value, always hidden.
QLabel *addHiddenTotalPanel(ReportShellForm &form, const QString &name, const QString &caption)
{
    // The caption is a separate label, found by the panel's name plus "Caption"; if there is none,
    // only the value is hidden.
    QLabel *value = form.AddTotalPanel(name, caption);
    value->hide();
    if (auto *captionPanel = form.Panel2->findChild<QLabel *>(name + QStringLiteral("Caption")))
        captionPanel->hide();
    return value;
}

} // namespace

// The program is kept by reference and must outlive the form. QuickReport1 is declared before
// m_program and so is built first, which is why its arguments come from the parameter.
DrawerEventForm::DrawerEventForm(const DrawerEventProgram &program, QWidget *parent)
    : ReportShellForm(program.title, QStringLiteral("SpeedButton2"), parent),
      QuickReport1(everyColumn(int(program.columns.size())), program.footerCaptions), m_program(program)
{
    const QDate today = ReportClock::today();
    DateTimePicker1 = AddDatePicker(QStringLiteral("DateTimePicker1"), QStringLiteral("Start Date:"), FirstDayOfWeek(today));
    DateTimePicker2 = AddDatePicker(QStringLiteral("DateTimePicker2"), QStringLiteral("End Date:"), today);
    ComboBox1 = AddCombo(QStringLiteral("ComboBox1"), QStringLiteral("Staff:"), 240);
    SpeedButton1 = AddClearButton(QStringLiteral("SpeedButton1"), ComboBox1);
    RadioGroup1 = AddRadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("Order By:"),
                                {QStringLiteral("Ascending by Date"), QStringLiteral("Descending by Date")});
    PanelTransactions = AddTotalPanel(QStringLiteral("PanelTransactions"), QStringLiteral("Transactions:"));
    PanelTransactions->setText(QStringLiteral("0"));
    PanelItems = addHiddenTotalPanel(*this, QStringLiteral("PanelItems"), QStringLiteral("Total Items:"));
    PanelDiscount = addHiddenTotalPanel(*this, QStringLiteral("PanelDiscount"), QStringLiteral("Total Discount:"));
    // One of PanelTotalAmount and PanelSold is created and the other stays null; the later methods
    // test the pointers.
    if (program.withAmount) {
        PanelTotalAmount = AddTotalPanel(QStringLiteral("PanelTotalAmount"), QStringLiteral("Total Amount:"));
        PanelTotalAmount->setText(QStringLiteral("0.00"));
    } else {
        PanelSold = addHiddenTotalPanel(*this, QStringLiteral("PanelSold"), QStringLiteral("Total Sold:"));
    }
    resetHiddenTotals();
    QuickReport1.setTitle(program.printTitle);
}

DrawerEventFilter DrawerEventForm::Filter() const
{
    DrawerEventFilter filter{DateTimePicker1->date(), DateTimePicker2->date(), {}, RadioGroup1->ItemIndex() == 1};
    // With nobody selected the index is -1 and staff stays empty, which lists everyone.
    if (ComboBox1->currentIndex() >= 0)
        filter.staff = ComboSelectedValue(ComboBox1).toInt();
    return filter;
}

void DrawerEventForm::resetHiddenTotals()
{
    PanelItems->setText(QStringLiteral("0"));
    PanelDiscount->setText(QStringLiteral("0.00"));
    if (PanelSold)
        PanelSold->setText(QStringLiteral("0.00"));
}

void DrawerEventForm::InitReportGrid()
{
    resetHiddenTotals();
    // No rows are asked for, so this leaves the header row alone and runs no query.
    DrawerEvents(m_program, *Grid, QueryRunner(), Office::DMDB->DBQueryRemote1).InitReportGrid();
}

bool DrawerEventForm::ValidateSelection()
{
    return CheckDateRange(DateTimePicker1->date(), DateTimePicker2->date());
}

bool DrawerEventForm::BuildReport()
{
    DrawerEvents events(m_program, *Grid, QueryRunner(), Office::DMDB->DBQueryRemote1);
    // When nothing matches, the grid and the panels both keep the previous run's figures, so they
    // still agree with each other.
    if (!events.Run(Filter()))
        return false;
    resetHiddenTotals();
    PanelTransactions->setText(QString::number(events.Events()));
    if (PanelTotalAmount)
        PanelTotalAmount->setText(Formats::fixed2(events.TotalAmount()));
    return true;
}

void DrawerEventForm::StorePrintTexts()
{
    // Copied so that later changes to the pickers don't reach the printed dates.
    m_start = DateTimePicker1->date();
    m_end = DateTimePicker2->date();
}

void DrawerEventForm::LoadSelections()
{
    LoadStaffCombo(ComboBox1);
    InitReportGrid();
}

void DrawerEventForm::PrintReport()
{
    // PrintListing pairs totals and footer captions by index, so this order must follow the
    // program's footerCaptions: for pay-outs 0 is the count and 1 the amount.
    QList<QLabel *> totals = {PanelTransactions};
    if (PanelTotalAmount)
        totals << PanelTotalAmount;
    PrintListing(QuickReport1, Grid, m_program.printTitle, totals, m_start, m_end, this);
}

void DrawerEventForm::DrawCell(QPainter *painter, const QRect &rect, int, int row, const QString &text)
{
    // The grid's own drawing: the fixed header row pale blue, the rest white.
    CellLook look;
    if (row == 0)
        look.background = Look::paleBlue();
    DrawCellLook(painter, rect, text, look, StringGrid1->font());
}
