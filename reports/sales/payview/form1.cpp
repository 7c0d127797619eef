#include "reports/sales/payview/form1.h"

#include "common/forms/look.h"
#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "office/framework/storednames.h"
#include "reports/sales/listings/salelistingform.h"
#include "reports/shell/reportclock.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QToolButton>

namespace Payview {

TForm1::TForm1(QWidget *parent) : ReportShellForm(QStringLiteral("Tenders Report"), QStringLiteral("SpeedButton2"), parent)
{
    const QDate today = ReportClock::today();
    DateTimePicker1 = AddDatePicker(QStringLiteral("DateTimePicker1"), QStringLiteral("Start Date:"), FirstDayOfWeek(today));
    DateTimePicker2 = AddDatePicker(QStringLiteral("DateTimePicker2"), QStringLiteral("End Date:"), today);
    ComboBoxBranch = AddCombo(QStringLiteral("ComboBoxBranch"), QStringLiteral("Branch:"));
    // Empties the branch combo, as the till's Clear does the till's: all branches again.
    SpeedButtonClearBranch = AddClearButton(QStringLiteral("SpeedButtonClearBranch"), ComboBoxBranch);
    ComboBox2 = AddCombo(QStringLiteral("ComboBox2"), QStringLiteral("Till:"), 80);
    for (int till = 0; till <= 20; ++till)
        ComboBox2->addItem(QString::number(till));
    ComboBox2->setCurrentIndex(-1);
    SpeedButtonClearTill = AddClearButton(QStringLiteral("SpeedButtonClearTill"), ComboBox2);
    RadioGroup1 = AddRadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("Order By:"),
                                {QStringLiteral("Ascending by Date"), QStringLiteral("Descending by Date")});
    const SaleListingTotalPanels panels = AddSaleListingTotals(*this);
    PanelTransactions = panels.transactions;
    PanelItems = panels.items;
    PanelDiscount = panels.discount;
    PanelSold = panels.sold;
}

TendersReport TForm1::report()
{
    return TendersReport(*Grid, QueryRunner(), Office::DMDB->DBQueryRemote1, Office::DMDB->DBQueryRemote2,
                         Office::DMDB->DBQueryRemote3);
}

TendersFilter TForm1::Filter() const
{
    TendersFilter filter{DateTimePicker1->date(), DateTimePicker2->date(), {}, {}, RadioGroup1->ItemIndex() == 1};
    if (ComboBox2->currentIndex() >= 0)
        filter.till = ComboBox2->currentIndex();
    if (ComboBoxBranch->currentIndex() >= 0)
        filter.branch = ComboSelectedValue(ComboBoxBranch).toInt();
    return filter;
}

void TForm1::InitReportGrid()
{
    report().InitReportGrid();
}

bool TForm1::ValidateSelection()
{
    return CheckDateRange(DateTimePicker1->date(), DateTimePicker2->date());
}

bool TForm1::BuildReport()
{
    const TendersFilter filter = Filter();
    TillCaption = filter.till ? QStringLiteral("Till ") + QString::number(*filter.till) : QStringLiteral(" All Tills");
    BranchCaption = filter.branch ? QStringLiteral("Branch ") + StoredNames::branch(Office::DMDB->DBSessionRemote, ComboSelectedValue(ComboBoxBranch))
                                  : QStringLiteral(" All Branches");
    TendersReport tenders = report();
    if (!tenders.Run(filter, [this](const QString &text) { ShowProgress(text); }))
        return false;
    const TendersTotals &totals = tenders.Totals();
    ShowSaleListingTotals({PanelTransactions, PanelItems, PanelDiscount, PanelSold}, totals.transactions, totals.items,
                          totals.discount, totals.sold);
    return true;
}

void TForm1::StorePrintTexts()
{
    m_start = DateTimePicker1->date();
    m_end = DateTimePicker2->date();
}

void TForm1::LoadSelections()
{
    LoadBranchCombo(ComboBoxBranch, BranchQuery::Grossview);
    InitReportGrid();
    ResetSaleListingTotals({PanelTransactions, PanelItems, PanelDiscount, PanelSold});
}

void TForm1::PrintReport()
{
    // A long branch name is cut, never the till after it.
    PrintListing(QuickReport1, Grid,
                 FitKeepingFigures(QuickReport1.QRLabelTitle, QStringLiteral("Tenders Report - "), BranchCaption,
                                   QLatin1Char(' ') + TillCaption),
                 {PanelTransactions, PanelItems, PanelDiscount, PanelSold}, m_start, m_end, this);
}

CellLook TForm1::LookOf(int row) const
{
    if (TendersReport::IsHeaderRow(Grid->cell(0, row)))
        return HeaderRowLook();
    CellLook look;
    look.background = vclColour(ListingCream);
    return look;
}

void TForm1::DrawCell(QPainter *painter, const QRect &rect, int, int row, const QString &text)
{
    DrawCellLook(painter, rect, text, LookOf(row), StringGrid1->font());
}

} // namespace Payview
