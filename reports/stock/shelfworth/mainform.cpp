/*
 * Drives a run of the stock evaluation from the screen: it asks for a product filter, fills the
 * grid and shows the totals in the panels. ValidateSelection sets Filter, and BuildReport then
 * passes branch, group-by and Filter to a StockEvaluationReport. PrintReport hands the same grid
 * and the panel texts to the print form, so the printed totals are the ones on screen and not a
 * second calculation.
 */
#include "reports/stock/shelfworth/mainform.h"

#include "core/formats.h"
#include "office/framework/dmdb.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPainter>

namespace Shelfworth {

TMainForm::TMainForm(QWidget *parent)
    : GroupByReportForm(QStringLiteral("Stock Evaluation"), GroupReport::Shelfworth, QStringLiteral("SpeedButtonRunReport"),
                        parent)
{
    QFont gridFont = StringGrid1->font();
    gridFont.setPixelSize(12);
    StringGrid1->setFont(gridFont);
    ProgressBar1 = new QProgressBar(PanelMessage);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    auto *messageLayout = new QHBoxLayout(PanelMessage);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    messageLayout->addWidget(ProgressBar1);
    AddBranchAndGroupBy();
    PanelTotalUnits = AddTotalPanel(QStringLiteral("PanelTotalUnits"), QStringLiteral("Total Units:"));
    PanelTotalCost = AddTotalPanel(QStringLiteral("PanelTotalCost"), QStringLiteral("Total Cost:"));
    PanelTotalRetail = AddTotalPanel(QStringLiteral("PanelTotalRetail"), QStringLiteral("Total Retail:"));
    PanelGrossProfit = AddTotalPanel(QStringLiteral("PanelGrossProfit"), QStringLiteral("Total G.P.:"));
    for (QLabel *panel : {PanelTotalUnits, PanelTotalCost, PanelTotalRetail, PanelGrossProfit})
        panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// A new object for each call, over the same grid and the same DMDB query; the object itself
// carries nothing from one call to the next.
StockEvaluationReport TMainForm::report()
{
    return StockEvaluationReport(*Grid, QueryRunner(), Office::DMDB->DBQueryRemote1);
}

StockEvaluationSelection TMainForm::Selection() const
{
    return {BranchId(), GroupBy, Filter};
}

// Also sets the panels back to zero, so no totals of an earlier run stand beside an empty grid.
void TMainForm::InitReportGrid()
{
    report().ResetGrid(GroupBy.GroupByText);
    PanelTotalUnits->setText(QStringLiteral("0"));
    for (QLabel *panel : {PanelTotalCost, PanelTotalRetail, PanelGrossProfit})
        panel->setText(QStringLiteral("0.00"));
}

// The product search comes first; Cancel means no filter.
bool TMainForm::ValidateSelection()
{
    // Starts from an empty filter, or the conditions of the previous run could stay in force after
    // Cancel.
    Filter = SearchFilter();
    AskProductFilter(Filter);
    return true;
}

bool TMainForm::BuildReport()
{
    // Has to come before Selection(), which copies GroupBy.
    ApplyGroupBy();
    ProgressBar1->setValue(0);
    const StockEvaluationTotals totals = report().Run(Selection(), [this](int done, int all) {
        // The number of rows is known only once the query has run, so the maximum is set here; a
        // result without rows never gets here.
        ProgressBar1->setMaximum(all);
        ProgressBar1->setValue(done);
    });
    ProgressBar1->setValue(0);
    PanelTotalUnits->setText(Formats::shortest(totals.units));
    PanelTotalCost->setText(Formats::thousands(totals.cost));
    PanelTotalRetail->setText(Formats::thousands(totals.retail));
    PanelGrossProfit->setText(Formats::thousands(totals.grossProfit()));
    return true;
}

void TMainForm::LoadSelections()
{
    LoadBranchCombo(ComboBoxBranch, BranchQuery::Grossview, false);
    FillGroupByCombo();
    InitReportGrid();
}

void TMainForm::PrintReport()
{
    HandOverRun(FormReport, Grid, QStringLiteral("Stock Evaluation By ") + GroupBy.GroupByText);
    FormReport.QRLabelTotalGrossProfit->setText(PanelGrossProfit->text());
    FormReport.QRLabelTotalCost->setText(PanelTotalCost->text());
    FormReport.QRLabelTotalRetail->setText(PanelTotalRetail->text());
    FormReport.QRLabelTotalUnits->setText(PanelTotalUnits->text());
    FormReport.Preview(this);
}

// The grid's default drawing: the header row grey, the others white.
void TMainForm::DrawCell(QPainter *painter, const QRect &rect, int, int row, const QString &text)
{
    painter->save();
    painter->fillRect(rect, row == 0 ? palette().button() : QBrush(Qt::white));
    painter->setFont(StringGrid1->font());
    painter->setPen(Qt::black);
    // The text stays 2 pixels clear of the left and right edges.
    painter->drawText(rect.adjusted(2, 1, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter->restore();
}

} // namespace Shelfworth
