/*
 * Lists sale lines with their VAT and profit, shows five sums in panels and prints the listing
 * with seven sums in its footer. Filter() turns the controls into a ProfitListingFilter, and
 * BuildReport() runs it and copies the totals to the panels and to TotalProfit and TotalVAT.
 * PrintReport() takes the footer figures from those places, not from a new query. The order of
 * panels() has to match the first five footer values, because they are paired by index.
 */
#include "reports/stock/marginlist/mainform.h"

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

namespace Marginlist {

namespace {

// Leaves 277 of the width once 10 is taken off at either side.
constexpr double PageWidth = 297 - 2 * 10;

QList<PrintSlot> printSlots()
{
    QList<PrintSlot> places;
    for (int column = 0; column < ProfitListing::ColumnCount; ++column) {
        // Numbers stand right, the till centred so it keeps apart from the profit.
        const bool number = column >= ProfitListing::Qty && column <= ProfitListing::Profit;
        const Qt::Alignment alignment = column == ProfitListing::Pos ? Qt::AlignHCenter : Qt::AlignLeft;
        places.append({column, alignment, number ? Qt::AlignRight : alignment});
    }
    return places;
}

} // namespace

TQuickReport1::TQuickReport1() : ListingPrintForm(printSlots(), {})
{
    setTitle(QStringLiteral("Profit Report Sales Listing"));
    ReportBand &footer = band(BandKind::PageFooter);
    const QStringList captions = {"Sales:", "Items:", "Discounts:", "Total Price:", "Total Cost:", "VAT:", "Profit:"};
    // Runs parallel to captions. The first five follow the order of TForm1::panels(), and VAT and
    // profit come last because they have no panel.
    QList<ReportElement **> values = {&QRLabelTransactions, &QRLabelItems, &QRLabelDiscounts, &QRLabelPrice,
                                      &QRLabelCost,         &QRLabelTVAT,  &QRLabelProfit};
    // Seven captions share the width, so a step is 277 / 7 = 39.57. The second caption starts at
    // 39.57 and its value runs from 56.57 to 78.14, which leaves a gap of 1 before the third
    // caption at 79.14.
    const double step = PageWidth / captions.size();
    for (int index = 0; index < captions.size(); ++index) {
        AddPrintLabel(footer, QRectF(index * step, 3, 17, 5), 8, false, captions[index]);
        *values[index] = AddPrintLabel(footer, QRectF(index * step + 17, 3, step - 18, 5), 8, true);
        FooterValues << *values[index];
    }
}

TForm1::TForm1(QWidget *parent)
    : ReportShellForm(QStringLiteral("Profit Report Sales Listing"), QStringLiteral("SpeedButtonRunReport"), parent)
{
    StringGrid1->setObjectName(QStringLiteral("StringGridRep"));
    // Read once, so both default dates rest on the same day even if midnight passes in between.
    const QDate today = ReportClock::today();
    DateTimePickerStartDate =
        AddDatePicker(QStringLiteral("DateTimePickerStartDate"), QStringLiteral("Start Date:"), FirstDayOfWeek(today));
    DateTimePickerEndDate = AddDatePicker(QStringLiteral("DateTimePickerEndDate"), QStringLiteral("End Date:"), today);
    ComboBoxBranch = AddCombo(QStringLiteral("ComboBoxBranch"), QStringLiteral("Branch:"));
    SpeedButtonClearBranch = AddClearButton(QStringLiteral("SpeedButtonClearBranch"), ComboBoxBranch);
    ComboBoxTill = AddCombo(QStringLiteral("ComboBoxTill"), QStringLiteral("Till:"), 80, false);
    ComboBoxTill->addItems(ProfitListing::Tills());
    // QComboBox selects its first entry when it is filled, which would limit the listing to that
    // till; -1 stands for all tills.
    ComboBoxTill->setCurrentIndex(-1);
    SpeedButtonClearTill = AddClearButton(QStringLiteral("SpeedButtonClearTill"), ComboBoxTill);
    // The last argument starts the choice at index 1, descending.
    RadioGroupByDate = AddRadioGroup(QStringLiteral("RadioGroupByDate"), QStringLiteral("Order By:"),
                                     {QStringLiteral("Ascending by Date"), QStringLiteral("Descending by Date")}, 1);
    PanelSales = AddTotalPanel(QStringLiteral("PanelSales"), QStringLiteral("Sales:"));
    PanelItems = AddTotalPanel(QStringLiteral("PanelItems"), QStringLiteral("Items:"));
    PanelDiscount = AddTotalPanel(QStringLiteral("PanelDiscount"), QStringLiteral("Discount:"));
    PanelSold = AddTotalPanel(QStringLiteral("PanelSold"), QStringLiteral("Total Sold:"));
    PanelCost = AddTotalPanel(QStringLiteral("PanelCost"), QStringLiteral("Total Cost:"));
    // In the order of panels(): two counts, then three amounts.
    const QStringList resets = {"0", "0", "0.00", "0.00", "0.00"};
    const QList<QLabel *> values = panels();
    for (int index = 0; index < values.size(); ++index)
        values[index]->setText(resets[index]);
    InitReportGrid();
}

void TForm1::SpeedButtonClearBranchClick()
{
    ComboBoxBranch->setCurrentIndex(-1);
}

void TForm1::SpeedButtonClearTillClick()
{
    ComboBoxTill->setCurrentIndex(-1);
}

ProfitListing TForm1::listing()
{
    return ProfitListing(*Grid, QueryRunner(), Office::DMDB->DBQueryRemote1);
}

QList<QLabel *> TForm1::panels() const
{
    return {PanelSales, PanelItems, PanelDiscount, PanelSold, PanelCost};
}

// A combo without a choice leaves its filter field empty, which means no limit. Index 0 of the
// radio group is ascending; any other index gives descending.
ProfitListingFilter TForm1::Filter() const
{
    ProfitListingFilter filter{DateTimePickerStartDate->date(), DateTimePickerEndDate->date(), std::nullopt, std::nullopt,
                               RadioGroupByDate->ItemIndex() != 0};
    if (ComboBoxBranch->currentIndex() >= 0)
        filter.branch = ComboSelectedValue(ComboBoxBranch).toLongLong();
    // Tests the index and not the number, because till 0 is a till that can be chosen.
    if (ComboBoxTill->currentIndex() >= 0)
        filter.till = ComboBoxTill->currentText().toInt();
    return filter;
}

void TForm1::InitReportGrid()
{
    // The panels stay: a run that finds nothing leaves those of the last run that did.
    ProfitListing::InitGrid(*Grid);
}

bool TForm1::ValidateSelection()
{
    return CheckDateRange(DateTimePickerStartDate->date(), DateTimePickerEndDate->date());
}

bool TForm1::BuildReport()
{
    // The object is kept in a variable because the totals are read from it after Run().
    ProfitListing run = listing();
    // Leaving here when nothing was found keeps the panels and both stored sums as they were.
    if (!run.Run(Filter(), [this](const QString &text) { ShowProgress(text); }))
        return false;
    const ProfitListingTotals &totals = run.Totals();
    PanelSales->setText(QString::number(totals.lines));
    PanelItems->setText(QString::number(totals.items));
    PanelDiscount->setText(Formats::fixed2(totals.discount));
    PanelSold->setText(Formats::fixed2(totals.sold));
    PanelCost->setText(Formats::fixed2(totals.cost));
    // Profit and VAT have no panel on the form, so they are stored for the print footer.
    TotalProfit = totals.profit;
    TotalVAT = totals.vat;
    return true;
}

void TForm1::LoadSelections()
{
    LoadBranchCombo(ComboBoxBranch, BranchQuery::Grossview);
    InitReportGrid();
}

void TForm1::PrintReport()
{
    HandOverRun(QuickReport1, Grid, Title());
    const QList<QLabel *> values = panels();
    // Fills the first five footer values by position; the remaining two are set by name below.
    for (int index = 0; index < values.size(); ++index)
        QuickReport1.FooterValues[index]->setText(values[index]->text());
    QuickReport1.QRLabelTVAT->setText(Formats::fixed2(TotalVAT));
    QuickReport1.QRLabelProfit->setText(Formats::fixed2(TotalProfit));
    QuickReport1.QRLabelStartDate->setText(QLocale().toString(DateTimePickerStartDate->date(), QLocale::ShortFormat));
    QuickReport1.QRLabelEndDate->setText(QLocale().toString(DateTimePickerEndDate->date(), QLocale::ShortFormat));
    QuickReport1.Preview(this);
}

void TForm1::DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text)
{
    // ProfitListing chooses the colours and weight from the cell's column and row, so the rule can
    // be tested without painting.
    DrawCellLook(painter, rect, text, ProfitListing::LookOf(*Grid, column, row), StringGrid1->font());
}

} // namespace Marginlist
