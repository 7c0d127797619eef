#include "reports/stock/buydigest/mainform.h"

#include "office/framework/dmdb.h"
#include "reports/shell/reportclock.h"

#include <QDateEdit>
#include <QLabel>
#include <QLocale>

namespace Buydigest {

TForm1::TForm1(QWidget *parent) : ReportShellForm(QStringLiteral("Summary Of Orders By Supplier"), QStringLiteral("SpeedButton2"), parent)
{
    const QDate today = ReportClock::today();
    DateTimePicker1 = AddDatePicker(QStringLiteral("DateTimePicker1"), QStringLiteral("Start Date:"),
                                    QDate(today.year(), today.month(), 1));
    DateTimePicker2 = AddDatePicker(QStringLiteral("DateTimePicker2"), QStringLiteral("End Date:"), today);
    RadioGroup1 = AddRadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("Search By"),
                                {QStringLiteral("Order Date"), QStringLiteral("Delivery Date")});
    PanelTotalCost = AddTotalPanel(QStringLiteral("PanelTotalCost"), QStringLiteral("Total Cost:"));
    PanelTotalRetail = AddTotalPanel(QStringLiteral("PanelTotalRetail"), QStringLiteral("Total Retail:"));
    PanelTotalOrdered = AddTotalPanel(QStringLiteral("PanelTotalOrdered"), QStringLiteral("Total Ordered:"));
    PanelTotalDelivered = AddTotalPanel(QStringLiteral("PanelTotalDelivered"), QStringLiteral("Total Del:"));
    PanelTotalBalance = AddTotalPanel(QStringLiteral("PanelTotalBalance"), QStringLiteral("Total Balance:"));
    InitReportGrid();
}

OrdersBySupplierReport TForm1::report()
{
    return OrdersBySupplierReport(*Grid, QueryRunner(), Office::DMDB->DBQueryRemote1);
}

OrdersSelection TForm1::Selection() const
{
    return {DateTimePicker1->date(), DateTimePicker2->date(), RadioGroup1->ItemIndex() == 1, m_suppliers};
}

void TForm1::InitReportGrid()
{
    report().ResetGrid();
    PanelTotalCost->setText(QStringLiteral("0.00"));
    PanelTotalRetail->setText(QStringLiteral("0.00"));
    for (QLabel *panel : {PanelTotalOrdered, PanelTotalDelivered, PanelTotalBalance})
        panel->setText(QStringLiteral("0"));
}

// The date check, then the supplier pick; Cancel leaves everything as it was.
bool TForm1::ValidateSelection()
{
    const auto picked = CheckDatesAndPickSuppliers(DateTimePicker1->date(), DateTimePicker2->date(),
                                                   QStringLiteral("The Start Date must be less than the End Date!"), FormSuppliers);
    if (!picked)
        return false;
    m_suppliers = *picked;
    return true;
}

bool TForm1::BuildReport()
{
    const OrderFigures total = report().Run(Selection());
    PanelTotalCost->setText(OrdersBySupplierReport::MoneyText(total.cost));
    PanelTotalRetail->setText(OrdersBySupplierReport::MoneyText(total.retail));
    PanelTotalOrdered->setText(OrdersBySupplierReport::CountText(total.ordered));
    PanelTotalDelivered->setText(OrdersBySupplierReport::CountText(total.delivered));
    PanelTotalBalance->setText(OrdersBySupplierReport::CountText(total.balance));
    return true;
}

void TForm1::PrintReport()
{
    HandOverRun(QuickReport1, Grid, QStringLiteral("Summary Of Orders By Supplier Report"));
    QuickReport1.StartDateText = QLocale().toString(DateTimePicker1->date(), QLocale::ShortFormat);
    QuickReport1.EndDateText = QLocale().toString(DateTimePicker2->date(), QLocale::ShortFormat);
    QuickReport1.Preview(this);
}

// No drawing of its own: the grid's default look.
void TForm1::DrawCell(QPainter *painter, const QRect &rect, int, int row, const QString &text)
{
    DrawDefaultGridCell(painter, rect, row, text, *StringGrid1);
}

} // namespace Buydigest
