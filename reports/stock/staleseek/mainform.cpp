/*
 * Joins the date pickers and the supplier pick to the aged items run and its printout.
 * ValidateSelection stores the ticked suppliers, BuildReport reads them together with the dates,
 * and PrintReport works from the grid that run filled. The validation therefore has to succeed
 * before the build.
 */
#include "reports/stock/staleseek/mainform.h"

#include "office/framework/dmdb.h"
#include "reports/shell/reportclock.h"

#include <QDateEdit>

namespace Staleseek {

TForm1::TForm1(QWidget *parent)
    : ReportShellForm(QStringLiteral("Locate Aged Items By Suppliers"), QStringLiteral("SpeedButton2"), parent)
{
    const QDate today = ReportClock::today();
    DateTimePicker1 = AddDatePicker(QStringLiteral("DateTimePicker1"), QStringLiteral("Created Date Between:"),
                                    FirstDayOfWeek(today));
    DateTimePicker2 = AddDatePicker(QStringLiteral("DateTimePicker2"), QString(), today);
    // A virtual call inside a constructor reaches this class's own version here; from the base
    // constructor it would not.
    InitReportGrid();
}

AgedItemsReport TForm1::report()
{
    return AgedItemsReport(*Grid, QueryRunner(), Office::DMDB->DBQueryRemote1);
}

void TForm1::InitReportGrid()
{
    report().ResetGrid();
}

// The date check, then the supplier pick; Cancel leaves the last result on screen.
bool TForm1::ValidateSelection()
{
    // An empty result means stop, and m_suppliers keeps its old value. A pick with nothing ticked
    // is a list with no entries, which passes.
    const auto picked = CheckDatesAndPickSuppliers(DateTimePicker1->date(), DateTimePicker2->date(),
                                                   QStringLiteral("Start Date cannot be Greater than End Date!"), FormSuppliers);
    if (!picked)
        return false;
    m_suppliers = *picked;
    return true;
}

bool TForm1::BuildReport()
{
    // The time is read once, so all ages in a run count to the same moment.
    report().Run({DateTimePicker1->date(), DateTimePicker2->date(), m_suppliers}, ReportClock::now());
    return true;
}

void TForm1::PrintReport()
{
    HandOverRun(QuickReport1, Grid, QStringLiteral("Locate Aged Items By Suppliers Report"));
    QuickReport1.Preview(this);
}

// No drawing of its own: the grid's default look.
void TForm1::DrawCell(QPainter *painter, const QRect &rect, int, int row, const QString &text)
{
    DrawDefaultGridCell(painter, rect, row, text, *StringGrid1);
}

} // namespace Staleseek
