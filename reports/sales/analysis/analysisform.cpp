/*
 * Collects the user's dates, branch, group and order into a filter, runs the sales analysis with
 * it and shows the grand totals in the bottom panels. LoadSelections prepares the combos, the grid
 * and the panels. BuildReport then passes Filter() to a newly made SalesAnalysis, which fills the
 * shared Grid, and copies its totals into the panels; FillPrintForm reads those panel texts, so
 * the page repeats the figures on the screen. The engine and LoadParameterCombo use the same
 * DBQueryRemote1 object, so the rows of one must be read before the other starts.
 */
#include "reports/sales/analysis/analysisform.h"

#include "core/formats.h"
#include "core/nameid.h"
#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "office/framework/officeapplication.h"
#include "platform/messages/messages.h"
#include "reports/shell/reportformats.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLocale>
#include <QPainter>

// The program is kept by reference, so it must outlive the form; the static programs of
// SalesAnalysisProgram do. The pickers, combos and order group are still null when this returns
// and must be set before Filter() runs.
SalesAnalysisForm::SalesAnalysisForm(const SalesAnalysisProgram &program, const QString &runButtonName, QWidget *parent)
    : ReportShellForm(program.title, runButtonName, parent), m_program(program)
{
    PanelSales = AddTotalPanel(QStringLiteral("PanelSales"), QStringLiteral("Sales:"), 76);
    PanelDiscounts = AddTotalPanel(QStringLiteral("PanelDiscounts"), QStringLiteral("Disc.:"), 76);
    PanelDiscounts->setStyleSheet(QStringLiteral("background: red; color: white;"));
    PanelNSP = AddTotalPanel(QStringLiteral("PanelNSP"), QStringLiteral("NSP:"), 76);
    PanelNET = AddTotalPanel(QStringLiteral("PanelNET"), QStringLiteral("NET:"), 76);
    PanelCost = AddTotalPanel(QStringLiteral("PanelCost"), QStringLiteral("Cost:"), 76);
    PanelProfit = AddTotalPanel(QStringLiteral("PanelProfit"), QStringLiteral("Profit:"), 76);
    PanelMargin = AddTotalPanel(QStringLiteral("PanelMargin"), QStringLiteral("Margin:"), 76);
    PanelUnits = AddTotalPanel(QStringLiteral("PanelUnits"), QStringLiteral("Units:"), 76);
    PanelVAT = AddTotalPanel(QStringLiteral("PanelVAT"), QStringLiteral("VAT"), 76);
}

ReportRadioGroup *SalesAnalysisForm::AddOrderBy()
{
    OrderBy = AddRadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("Order By:"),
                            {QStringLiteral("Ascending by Date"), QStringLiteral("Descending by Date")});
    return OrderBy;
}

// A combo without a selection (index -1) leaves its ID unset, and the query then covers all
// branches or groups. GroupCombo may be null; the other controls must exist.
SalesAnalysisFilter SalesAnalysisForm::Filter() const
{
    SalesAnalysisFilter filter;
    filter.start = StartPicker->date();
    filter.end = EndPicker->date();
    if (BranchCombo->currentIndex() >= 0)
        filter.branchId = ComboSelectedValue(BranchCombo).toInt();
    if (GroupCombo && GroupCombo->currentIndex() >= 0)
        filter.groupId = ComboSelectedValue(GroupCombo).toInt();
    // Item 1 is "Descending by Date" in AddOrderBy, so the order of the items there must stay.
    filter.descending = OrderBy->ItemIndex() == 1;
    return filter;
}

// Each call makes a new engine with zero totals that refers to the form's program, grid and query.
// A caller who wants the totals must therefore keep the object it ran, as BuildReport does.
SalesAnalysis SalesAnalysisForm::analysis() const
{
    return SalesAnalysis(m_program, *Grid, QueryRunner(), Office::DMDB->DBQueryRemote1);
}

void SalesAnalysisForm::ResetTotals()
{
    for (QLabel *panel : {PanelSales, PanelDiscounts, PanelNSP, PanelNET, PanelCost, PanelProfit, PanelMargin, PanelVAT})
        panel->setText(QStringLiteral("0.00"));
    PanelUnits->setText(QStringLiteral("0"));
}

void SalesAnalysisForm::InitReportGrid()
{
    // The totals are reset only by a run that finds rows (a run without keeps the last ones).
    analysis().InitReportGrid();
}

bool SalesAnalysisForm::ValidateSelection()
{
    if (!CheckDateRange(StartPicker->date(), EndPicker->date(), DateMessage))
        return false;
    return true;
}

bool SalesAnalysisForm::BuildReport()
{
    SalesAnalysis run = analysis();
    if (!run.Run(Filter()))
        return false;
    const AnalysisFigures &grand = run.Totals().grand;
    PanelSales->setText(Formats::fixed2(grand.sales));
    PanelDiscounts->setText(Formats::fixed2(grand.discounts));
    PanelNSP->setText(Formats::fixed2(grand.nsp));
    PanelNET->setText(Formats::fixed2(grand.net));
    PanelCost->setText(Formats::fixed2(grand.cost));
    PanelProfit->setText(Formats::fixed2(grand.profit));
    PanelMargin->setText(Formats::fixed2(run.Totals().Margin()));
    PanelUnits->setText(PlainNumberText(grand.units));
    PanelVAT->setText(Formats::fixed2(grand.vat));
    return true;
}

void SalesAnalysisForm::LoadSelections()
{
    LoadBranchCombo(BranchCombo, BranchQuery::Grossview);
    LoadGroupCombo();
    InitReportGrid();
    ResetTotals();
}

void SalesAnalysisForm::FillPrintForm(SalesAnalysisPrintForm &form) const
{
    form.Grid = Grid;
    form.setTitle(m_program.printTitle);
    form.QRLabelSales->setText(PanelSales->text());
    form.QRLabelDiscounts->setText(PanelDiscounts->text());
    form.QRLabelNSP->setText(PanelNSP->text());
    form.QRLabelNET->setText(PanelNET->text());
    form.QRLabelCost->setText(PanelCost->text());
    form.QRLabelProfit->setText(PanelProfit->text());
    form.QRLabelMargin->setText(PanelMargin->text());
    form.QRLabelUnits->setText(PanelUnits->text());
    form.QRLabelVAT->setText(PanelVAT->text());
    // The pickers' dates as they stand when printing.
    form.QRLabelStartDate->setText(QLocale().toString(StartPicker->date(), QLocale::ShortFormat));
    form.QRLabelEndDate->setText(QLocale().toString(EndPicker->date(), QLocale::ShortFormat));
    form.ImagesFolder = Office::DMDB->Settings->GetImagesPath();
    form.UseImages = Office::DMDB->Settings->LOUseImages;
}

// A cell is bold when the label column of its row holds "TOTALS:", whatever its own text is, so
// the whole subtotal row stands out while header and data rows stay regular. The compared text
// must match the one SalesAnalysis writes.
void SalesAnalysisForm::DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text)
{
    Q_UNUSED(column);
    const int labelColumn = m_program.groupColumn ? 1 : 0;
    painter->save();
    painter->fillRect(rect, Qt::white);
    QFont font = StringGrid1->font();
    font.setBold(Grid->cell(labelColumn, row) == QStringLiteral("TOTALS:"));
    painter->setFont(font);
    painter->setPen(Qt::black);
    painter->drawText(rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    painter->restore();
}

bool LoadParameterCombo(QComboBox *combo, const QString &type, const std::function<QString(const DbQuery &)> &caption,
                        const QString &noneMessage)
{
    // The combo is cleared only once rows have arrived. A failed query and an empty result take
    // the same path: the message, then the end of the program.
    DbQuery &query = Office::DMDB->DBQueryRemote1;
    if (Office::DMDB->RunQuery(QStringLiteral("SELECT ID, NAME, PARENT_NAME FROM PARAMETERS WHERE TYPE = :TYPE "
                                              "ORDER BY NAME NULLS FIRST, ID"),
                               {{QStringLiteral("TYPE"), type}}, query)
        && !query.isEmpty()) {
        combo->clear();
        for (; !query.eof(); query.next())
            combo->addItem(NameIdItem::format(caption(query), query.text(QStringLiteral("ID"))));
        // Adding the first item to an empty combo selects it, so the selection is taken back here;
        // otherwise Filter() would restrict the run to that item unasked.
        combo->setCurrentIndex(-1);
        return true;
    }
    Messages::show(noneMessage, QApplication::applicationDisplayName());
    EndOfficeProgram();
    return false;
}
