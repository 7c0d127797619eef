#include "reports/sales/payview/form1.h"

#include "common/forms/look.h"
#include "core/formats.h"
#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "reports/sales/listings/salelistingform.h"
#include "reports/shell/reportclock.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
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
    return CheckListingDates(DateTimePicker1->date(), DateTimePicker2->date());
}

bool TForm1::BuildReport()
{
    const TendersFilter filter = Filter();
    TillCaption = filter.till ? QStringLiteral("Till ") + QString::number(*filter.till) : QStringLiteral(" All Tills");
    BranchCaption = filter.branch ? QStringLiteral("Branch ") + ComboSelectedName(ComboBoxBranch) : QStringLiteral(" All Branches");
    TendersReport tenders = report();
    if (!tenders.Run(filter, [this](const QString &text) { ShowProgress(text); }))
        return false;
    const TendersTotals &totals = tenders.Totals();
    PanelTransactions->setText(QString::number(totals.transactions));
    PanelItems->setText(QString::number(totals.items));
    PanelDiscount->setText(Formats::fixed2(totals.discount));
    PanelSold->setText(Formats::fixed2(totals.sold));
    return true;
}

void TForm1::StorePrintTexts()
{
    m_startText = QLocale().toString(DateTimePicker1->date(), QLocale::ShortFormat);
    m_endText = QLocale().toString(DateTimePicker2->date(), QLocale::ShortFormat);
}

void TForm1::LoadSelections()
{
    LoadBranchCombo(ComboBoxBranch, BranchQuery::Grossview);
    InitReportGrid();
    ResetSaleListingTotals({PanelTransactions, PanelItems, PanelDiscount, PanelSold});
}

void TForm1::PrintReport()
{
    QuickReport1.Grid = Grid;
    QuickReport1.setTitle(QStringLiteral("Tenders Report - ") + BranchCaption + QLatin1Char(' ') + TillCaption);
    const QList<QLabel *> totals = {PanelTransactions, PanelItems, PanelDiscount, PanelSold};
    for (int index = 0; index < totals.size(); ++index)
        QuickReport1.FooterValues[index]->setText(totals[index]->text());
    QuickReport1.QRLabelStartDate->setText(m_startText);
    QuickReport1.QRLabelEndDate->setText(m_endText);
    QuickReport1.ImagesFolder = Office::DMDB->Settings->GetImagesPath();
    QuickReport1.UseImages = Office::DMDB->Settings->LOUseImages;
    QuickReport1.Preview(this);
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
