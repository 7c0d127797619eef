/*
 * Connects the form's date pickers, branch, grouping and picked groups to ItemSalesReport, which
 * fills the grid. BuildReport() passes Selection() to a fresh report object and shows the quantity
 * it returns. StorePrintTexts() keeps the dates and title as text, and PrintReport() later hands
 * these and the grid to Form2.
 */
#include "reports/stock/itemtally/mainform.h"

#include "office/framework/dmdb.h"

#include <QDateEdit>
#include <QLabel>
#include <QLocale>

namespace Itemtally {

TMainForm::TMainForm(QWidget *parent)
    : GroupByReportForm(QStringLiteral("PLU Sales Report"), GroupReport::Itemtally, QStringLiteral("ImageRunReport"), parent)
{
    StringGrid1->setObjectName(QStringLiteral("StringGridRep"));
    QFont gridFont = StringGrid1->font();
    gridFont.setPixelSize(11);
    StringGrid1->setFont(gridFont);
    PanelMessage->hide();
    DateTimePickerStart = AddDatePicker(QStringLiteral("DateTimePickerStart"), QStringLiteral("Start Date:"),
                                        FirstDayOfWeek(QDate::currentDate()));
    DateTimePickerEnd = AddDatePicker(QStringLiteral("DateTimePickerEnd"), QStringLiteral("End Date:"), QDate::currentDate());
    AddBranchAndGroupBy();
    PanelOverallTotal = AddTotalPanel(QStringLiteral("PanelOverallTotal"), QStringLiteral("Overall Total:"));
}

// Makes a new object on each call, bound to the same grid and the shared DBQueryRemote1, so
// nothing carries over between calls except what is in the grid.
ItemSalesReport TMainForm::report()
{
    return ItemSalesReport(*Grid, QueryRunner(), Office::DMDB->DBQueryRemote1);
}

ItemSalesSelection TMainForm::Selection() const
{
    return {DateTimePickerStart->date(), DateTimePickerEnd->date(), BranchId(), GroupBy, Groups};
}

void TMainForm::InitReportGrid()
{
    report().ResetGrid();
    PanelOverallTotal->setText(QStringLiteral("0"));
}

bool TMainForm::BuildReport()
{
    PanelOverallTotal->setText(QString::number(report().Run(Selection()).quantity));
    return true;
}

// The texts are fixed here so that a later change to the pickers does not alter the heading of a
// grid already built.
void TMainForm::StorePrintTexts()
{
    DatesText = QLocale().toString(DateTimePickerStart->date(), QLocale::ShortFormat) + QStringLiteral(" to ")
        + QLocale().toString(DateTimePickerEnd->date(), QLocale::ShortFormat);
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
    Form2.QRLabelDates->setText(DatesText);
    Form2.Preview(this);
}

void TMainForm::DrawCell(QPainter *painter, const QRect &rect, int, int row, const QString &text)
{
    // The first cell decides for the whole row, so a totals row is bold in all its columns.
    DrawPlainCell(painter, rect, text, StringGrid1->font(), ItemSalesReport::IsBoldRow(Grid->cell(0, row)));
}

} // namespace Itemtally
