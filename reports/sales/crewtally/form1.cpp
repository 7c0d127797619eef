/*
 * Drives the staff sales report screen from the period and staff pick to the filled grid, the
 * three overall panels and the printout. ValidateSelection leaves the picked IDs in m_staff and
 * BuildReport reads them, so validation has to come first. Printing reuses the grid and the panel
 * texts as they stand and runs no query here.
 */
#include "reports/sales/crewtally/form1.h"

#include "core/formats.h"
#include "office/framework/dmdb.h"
#include "reports/sales/listings/salelistingform.h"
#include "reports/sales/staff/stafflist.h"
#include "reports/shell/reportclock.h"

#include <QDateEdit>
#include <QLabel>

namespace Crewtally {

TForm1::TForm1(QWidget *parent) : ReportShellForm(QStringLiteral("Staff Sales Report"), QStringLiteral("SpeedButton2"), parent)
{
    // Read once, so both pickers start from the same day even if midnight passes in between.
    const QDate today = ReportClock::today();
    DateTimePicker1 = AddDatePicker(QStringLiteral("DateTimePicker1"), QStringLiteral("Start Date:"), FirstDayOfWeek(today));
    DateTimePicker2 = AddDatePicker(QStringLiteral("DateTimePicker2"), QStringLiteral("End Date:"), today);
    PanelTotalDiscount = AddTotalPanel(QStringLiteral("PanelTotalDiscount"), QStringLiteral("Overall Discount:"));
    PanelTotalSold = AddTotalPanel(QStringLiteral("PanelTotalSold"), QStringLiteral("Overall Sold:"));
    PanelTotalCost = AddTotalPanel(QStringLiteral("PanelTotalCost"), QStringLiteral("Overall Cost:"));
    // The size is changed on a copy and set back; DrawCell paints with this same grid font.
    QFont font = StringGrid1->font();
    font.setPixelSize(11);
    StringGrid1->setFont(font);
}

// Each call gives a new object with its own sums, working on the form's one grid.
StaffSales TForm1::sales()
{
    return StaffSales(*Grid, QueryRunner(), Office::DMDB->DBQueryRemote1);
}

void TForm1::InitReportGrid()
{
    sales().InitReportGrid();
}

bool TForm1::ValidateSelection()
{
    // The dates are checked first, so a bad range ends the run before the staff dialog opens.
    if (!CheckDateRange(DateTimePicker1->date(), DateTimePicker2->date()))
        return false;
    const StaffPick pick = PickStaff(FormSizesScales, QueryRunner(), Office::DMDB->DBQueryRemote2);
    m_staff = pick.staffIds;
    return pick.accepted;
}

bool TForm1::BuildReport()
{
    // Reset before the query runs: if Run throws, no figures of an earlier run stay beside the
    // cleared grid.
    for (QLabel *panel : {PanelTotalDiscount, PanelTotalSold, PanelTotalCost})
        panel->setText(QStringLiteral("0"));
    // Held in a variable because the overall sums live in this object; a second sales() call would
    // not have them.
    StaffSales run = sales();
    run.Run(m_staff, DateTimePicker1->date(), DateTimePicker2->date());
    PanelTotalDiscount->setText(Formats::fixed2(run.Overall().discount));
    PanelTotalSold->setText(Formats::fixed2(run.Overall().sold));
    PanelTotalCost->setText(Formats::fixed2(run.Overall().cost));
    return true;
}

void TForm1::LoadSelections()
{
    InitReportGrid();
}

void TForm1::PrintReport()
{
    HandOverRun(Form2, Grid, QStringLiteral("Staff Sales Report"));
    // Set before Preview, so the footer carries the very strings the panels show.
    Form2.QRLabelDiscount->setText(PanelTotalDiscount->text());
    Form2.QRLabelSold->setText(PanelTotalSold->text());
    Form2.QRLabelCost->setText(PanelTotalCost->text());
    Form2.Preview(this);
}

CellLook TForm1::LookOf(int row) const
{
    CellLook look;
    // The first cell decides for the whole row, which is why DrawCell ignores the column.
    look.bold = StaffSales::IsBoldRow(Grid->cell(0, row));
    return look;
}

void TForm1::DrawCell(QPainter *painter, const QRect &rect, int, int row, const QString &text)
{
    DrawCellLook(painter, rect, text, LookOf(row), StringGrid1->font());
}

} // namespace Crewtally
