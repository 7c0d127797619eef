/*
 * Joins the shared group-by form to the stock report: the chosen branch and groups become an
 * ItemStockSelection, ItemStockReport fills the form's grid from it, and the print form gets the
 * finished grid. Printing takes the overall stock from PanelOverallTotal, so a run has to come
 * first.
 */
#include "reports/stock/itemstand/mainform.h"

#include "office/framework/dmdb.h"

#include <QLabel>

namespace Itemstand {

TMainForm::TMainForm(QWidget *parent)
    : GroupByReportForm(QStringLiteral("PLU Stock Report"), GroupReport::Itemstand, QStringLiteral("ImageRunReport"), parent)
{
    StringGrid1->setObjectName(QStringLiteral("StringGridRep"));
    QFont titleFont = PanelTop->font();
    titleFont.setPixelSize(19);
    titleFont.setBold(false);
    PanelTop->setFont(titleFont);
    PanelMessage->hide();
    AddBranchAndGroupBy();
    PanelOverallTotal = AddTotalPanel(QStringLiteral("PanelOverallTotal"), QStringLiteral("Overall Total:"));
}

// Made anew for each call; nothing is lost, as the report writes straight to the form's grid and
// keeps no results.
ItemStockReport TMainForm::report()
{
    return ItemStockReport(*Grid, QueryRunner(), Office::DMDB->DBQueryRemote1);
}

ItemStockSelection TMainForm::Selection() const
{
    return {BranchId(), GroupBy, Groups};
}

void TMainForm::InitReportGrid()
{
    report().ResetGrid();
    PanelOverallTotal->setText(QStringLiteral("0"));
}

bool TMainForm::BuildReport()
{
    PanelOverallTotal->setText(QString::number(report().Run(Selection()).stock));
    return true;
}

void TMainForm::StorePrintTexts()
{
    // Stored with the run, so a later change of the group-by choice leaves the title matching the
    // printed rows, as in "PLU Stock Report By Department".
    PrintTitle = Title() + QStringLiteral(" By ") + GroupBy.GroupByText;
}

void TMainForm::LoadSelections()
{
    InitReportGrid();
    LoadBranchCombo(ComboBoxBranch, BranchQuery::Vendorscore);
    FillGroupByCombo();
}

void TMainForm::PrintReport()
{
    HandOverRun(Form2, Grid, PrintTitle);
    Form2.QRLabelOverallTotals->setText(PanelOverallTotal->text());
    Form2.Preview(this);
}

void TMainForm::DrawCell(QPainter *painter, const QRect &rect, int, int row, const QString &text)
{
    // The row's first cell decides, whichever column is being drawn.
    DrawPlainCell(painter, rect, text, StringGrid1->font(), ItemStockReport::IsBoldRow(Grid->cell(0, row)));
}

} // namespace Itemstand
