/*
 * Lets the user pick a grouping, a branch and options, and runs the sell-through report with them.
 * A run goes through ValidateSelection, which asks for a product filter and finds the order
 * summary, and then BuildReport, which fills the grid and the total panels from it. The two share
 * m_run and m_summary, so they must be called in that order. m_groupHeader remembers the grouping
 * of the last result for the grid header and the printed title, whatever the combo shows later.
 */
#include "reports/stock/flowrate/mainform.h"

#include "common/dialogs/waitclass.h"
#include "core/nameid.h"
#include "office/framework/dmdb.h"
#include "office/framework/search/formadvancedsearch.h"
#include "platform/messages/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace Flowrate {

TForm1::TForm1(QWidget *parent)
    : ReportShellForm(QStringLiteral("Sell Through Report"), QStringLiteral("SpeedButtonRunRep"), parent)
{
    ComboBoxFilter = AddCombo(QStringLiteral("ComboBoxFilter"), QStringLiteral("Sell Thru By:"), 160, false);
    ComboBoxBranch = AddCombo(QStringLiteral("ComboBoxBranch"), QStringLiteral("Branch:"));
    SpeedButtonClearBranch = AddClearButton(QStringLiteral("SpeedButtonClearBranch"), ComboBoxBranch);
    auto *options = new QGroupBox(QStringLiteral("Options"), Panel1);
    auto *optionsLayout = new QVBoxLayout(options);
    CheckBoxNoDisc = new QCheckBox(QStringLiteral("Ignore discounts."), options);
    CheckBoxNoDisc->setObjectName(QStringLiteral("CheckBoxNoDisc"));
    CheckBoxNoNotOrdered = new QCheckBox(QStringLiteral("Ignore items not ordered."), options);
    CheckBoxNoNotOrdered->setObjectName(QStringLiteral("CheckBoxNoNotOrdered"));
    optionsLayout->addWidget(CheckBoxNoDisc);
    optionsLayout->addWidget(CheckBoxNoNotOrdered);
    AddSelection(options);
    PanelTotalOrdered = AddTotalPanel(QStringLiteral("PanelTotalOrdered"), QStringLiteral("Ordered"));
    PanelTotalBookedIn = AddTotalPanel(QStringLiteral("PanelTotalBookedIn"), QStringLiteral("Booked In"));
    PanelTotalOS = AddTotalPanel(QStringLiteral("PanelTotalOS"), QStringLiteral("OS"));
    PanelTotalSold = AddTotalPanel(QStringLiteral("PanelTotalSold"), QStringLiteral("Sold"));
    PanelTotalStock = AddTotalPanel(QStringLiteral("PanelTotalStock"), QStringLiteral("Stock"));
    PanelTotalSellThru = AddTotalPanel(QStringLiteral("PanelTotalSellThru"), QStringLiteral("Sell Thru"));
    // Items go in by the order of Groupings(), and Selection() finds the grouping by index;
    // sorting the combo would pair texts with the wrong groupings.
    for (const SellThroughGrouping &grouping : Groupings())
        ComboBoxFilter->addItem(grouping.item);
    ComboBoxFilter->setCurrentIndex(0);
    // Comes last because it writes to the check boxes and panels and takes the grid's first
    // caption from the combo.
    ResetReport();
}

// Makes a new report object on each call, so nothing carries over inside it from the summary to
// the fill; the form's own members do that.
SellThroughReport TForm1::report()
{
    return SellThroughReport(*Grid, QueryRunner(), Office::DMDB->DBQueryRemote1);
}

void TForm1::ResetReport()
{
    CheckBoxNoDisc->setChecked(false);
    CheckBoxNoNotOrdered->setChecked(false);
    StringGrid1->hide();
    InitReportGrid();
}

void TForm1::SpeedButtonClearBranchClick()
{
    ComboBoxBranch->setCurrentIndex(-1);
}

SellThroughSelection TForm1::Selection() const
{
    SellThroughSelection selection;
    // With nothing selected the index is -1, which is out of range and yields the first grouping.
    selection.grouping = Groupings().value(ComboBoxFilter->currentIndex(), Groupings().first());
    // An entry such as "NAME=2" gives branch 2; without a choice the branch is left at its
    // default.
    if (ComboBoxBranch->currentIndex() >= 0)
        selection.branchId = NameIdItem::parse(ComboBoxBranch->currentText()).value.toLongLong();
    selection.ignoreDiscounts = CheckBoxNoDisc->isChecked();
    selection.ignoreNotOrdered = CheckBoxNoNotOrdered->isChecked();
    selection.productFilter = ProductFilter;
    return selection;
}

void TForm1::InitReportGrid()
{
    // A run shows its own grouping in the header; before any run, the chosen one.
    report().ResetGrid(m_groupHeader.isEmpty() ? ComboBoxFilter->currentText() : m_groupHeader);
    for (QLabel *panel : {PanelTotalOrdered, PanelTotalBookedIn, PanelTotalOS, PanelTotalSold, PanelTotalStock,
                          PanelTotalSellThru})
        panel->setText(QStringLiteral("0"));
}

// The product search, then the order summary: without order lines the last result stays on
// show with its totals.
bool TForm1::ValidateSelection()
{
    // Cleared first, so cancelling the search means no filter rather than the one from the last
    // run.
    ProductFilter = SearchFilter();
    {
        // The inner block destroys the search dialog before the wait window opens.
        Office::TFormAdvancedSearch search(Office::TFormAdvancedSearch::Build::Product);
        if (Dialogs::exec(search) == QDialog::Accepted)
            ProductFilter = search.BuildFilter(true, QStringLiteral("PRODUCTS"));
    }
    // Taken after the search so that it includes the new filter, and kept so that BuildReport
    // works with the very selection the summary was made for.
    m_run = Selection();
    TWaitClass wait;
    wait.Show(QStringLiteral("Searching for orders..."));
    m_summary = report().OrderSummary(m_run);
    wait.Close();
    if (m_summary.isEmpty()) {
        Office::DMDB->ShowMsg(QStringLiteral("Sorry, could not find any purchase orders."));
        return false;
    }
    // Set only once order lines are found: after an empty search the old result stays and must
    // keep its own heading.
    m_groupHeader = m_run.grouping.item;
    return true;
}

bool TForm1::BuildReport()
{
    // Relies on ValidateSelection having just set both members; the callback reports progress at
    // rows 500, 1000 and so on.
    const SellThroughTotals totals = report().Fill(m_run, m_summary, [this](int row) {
        // Every row would slow a long run down: the count moves on in steps.
        if (row % 500 == 0)
            ShowProgress(QStringLiteral("Processing orders ") + QString::number(row));
    });
    // The rows are in the grid now, and the next run fetches its own summary.
    m_summary.clear();
    PanelTotalOrdered->setText(QString::number(totals.ordered));
    PanelTotalBookedIn->setText(QString::number(totals.bookedIn));
    PanelTotalOS->setText(QString::number(totals.outstanding));
    PanelTotalSold->setText(QString::number(totals.sold));
    PanelTotalStock->setText(QString::number(totals.stock));
    // Worked out from the summed sold and stock figures, not from the percentages of the rows.
    PanelTotalSellThru->setText(SellThroughReport::SellThruText(totals.sold, totals.stock));
    return true;
}

void TForm1::LoadSelections()
{
    ResetReport();
    ComboBoxFilter->setCurrentIndex(0);
    LoadBranchCombo(ComboBoxBranch, BranchQuery::Dayclose);
}

void TForm1::PrintReport()
{
    // The print form reads the grid through this pointer, so the paper shows the last result.
    QuickReport1.Grid = Grid;
    // Uses the grouping of the run, as the combo may have been changed since.
    QuickReport1.setTitle(QStringLiteral("Sell Through Report By ") + m_groupHeader);
    // The order must match TotalLabels, which are filled by index from the Ordered column to Sell
    // Thru.
    const QList<QLabel *> panels = {PanelTotalOrdered, PanelTotalBookedIn, PanelTotalOS,
                                    PanelTotalSold,    PanelTotalStock,    PanelTotalSellThru};
    for (int index = 0; index < panels.size(); ++index)
        QuickReport1.TotalLabels[index]->setText(panels[index]->text());
    QuickReport1.ImagesFolder = Office::DMDB->Settings->GetImagesPath();
    QuickReport1.UseImages = Office::DMDB->Settings->LOUseImages;
    QuickReport1.Preview(this);
}

// No drawing of its own: the grid's default look.
void TForm1::DrawCell(QPainter *painter, const QRect &rect, int, int row, const QString &text)
{
    DrawDefaultGridCell(painter, rect, row, text, *StringGrid1);
}

} // namespace Flowrate
