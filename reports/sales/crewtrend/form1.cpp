/*
 * Drives the staff six-month report: the staff are picked, StaffMonths fills the grid, and the
 * grid is printed as it stands. ValidateSelection leaves the IDs in m_staff for BuildReport. No
 * period is asked for, as the months count back from the report clock's day.
 */
#include "reports/sales/crewtrend/form1.h"

#include "common/forms/look.h"
#include "office/framework/dmdb.h"
#include "reports/sales/staff/stafflist.h"
#include "reports/shell/reportclock.h"

namespace Crewtrend {

namespace {

constexpr int FixedRowColour = 15978946;

} // namespace

// Ten widths, one for each grid column that StaffMonths fills.
TQuickReport1::TQuickReport1() : GridPrintForm({86, 65, 75, 75, 75, 75, 75, 75, 70, 70}, false)
{
    setTitle(QStringLiteral("Staff 6 Months Sales Report"));
}

TForm1::TForm1(QWidget *parent)
    : ReportShellForm(QStringLiteral("Staff 6 Months Sales Report"), QStringLiteral("SpeedButton2"), parent)
{
}

// The second query also serves the staff pick; by the time a run reuses it, the picked IDs are
// already in m_staff.
StaffMonths TForm1::months()
{
    return StaffMonths(*Grid, QueryRunner(), Office::DMDB->DBQueryRemote1, Office::DMDB->DBQueryRemote2);
}

void TForm1::InitReportGrid()
{
    months().InitReportGrid();
}

bool TForm1::ValidateSelection()
{
    const StaffPick pick = PickStaff(FormSizesScales, QueryRunner(), Office::DMDB->DBQueryRemote2);
    m_staff = pick.staffIds;
    return pick.accepted;
}

bool TForm1::BuildReport()
{
    months().Run(m_staff, ReportClock::today());
    return true;
}

void TForm1::PrintReport()
{
    HandOverRun(QuickReport1, Grid, QStringLiteral("Staff 6 Months Sales Report"));
    QuickReport1.Preview(this);
}

CellLook TForm1::LookOf(int row) const
{
    CellLook look;
    // Row 0 holds the captions; other rows keep the default look.
    if (row == 0)
        look.background = vclColour(FixedRowColour);
    return look;
}

void TForm1::DrawCell(QPainter *painter, const QRect &rect, int, int row, const QString &text)
{
    DrawCellLook(painter, rect, text, LookOf(row), StringGrid1->font());
}

} // namespace Crewtrend
