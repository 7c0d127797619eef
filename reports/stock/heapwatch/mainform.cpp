/*
 * Connects the most-stock report to its window and its print form. LoadSelections fills the branch
 * list and empties the grid, BuildReport turns the chosen branch and count into a MostStock run,
 * and PrintReport hands the finished grid and the total on to Form2.
 */
#include "reports/stock/heapwatch/mainform.h"

#include "office/framework/dmdb.h"
#include "office/framework/formhelpers.h"
#include "reports/shell/groupbyform.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

namespace Heapwatch {

TForm2::TForm2()
    : ElevenColumnForm(QStringLiteral("PLU Most Stock Report"), MostStock::BoldRows(), false,
                       {QStringLiteral("Overall Totals:")})
{
    // The constructor passes one footer caption, so its value is at index 0.
    QRLabelOverallTotals = FooterValues[0];
}

TForm1::TForm1(QWidget *parent) : ReportShellForm(QStringLiteral("PLU Most Stock Report"), QStringLiteral("SpeedButton2"), parent)
{
    ComboBox2 = AddCombo(QStringLiteral("ComboBox2"), QStringLiteral("Branch:"));
    SpeedButton1 = AddClearButton(QStringLiteral("SpeedButton1"), ComboBox2);
    ComboBox1 = AddCombo(QStringLiteral("ComboBox1"), QStringLiteral("PLUs With Most Stock:"), 100, false);
    ComboBox1->addItems(MostStock::RowCounts());
    ComboBox1->setCurrentIndex(0);
    PanelOverallTotal = AddTotalPanel(QStringLiteral("PanelOverallTotal"), QStringLiteral("Overall Total:"));
    PanelOverallTotal->setText(QStringLiteral("0"));
    QFont font = StringGrid1->font();
    font.setPixelSize(11);
    StringGrid1->setFont(font);
}

void TForm1::SpeedButton1Click()
{
    ComboBox2->setCurrentIndex(-1);
}

MostStock TForm1::report()
{
    // Built anew for each call; it keeps nothing between calls but works on the shared grid and
    // query.
    return MostStock(*Grid, QueryRunner(), Office::DMDB->DBQueryRemote1);
}

void TForm1::InitReportGrid()
{
    report().InitReportGrid();
    PanelOverallTotal->setText(QStringLiteral("0"));
}

bool TForm1::BuildReport()
{
    std::optional<qint64> branch;
    // Index -1, which the clear button sets, leaves the branch empty, and the report then covers
    // all branches.
    if (ComboBox2->currentIndex() >= 0)
        branch = ComboSelectedValue(ComboBox2).toLongLong();
    PanelOverallTotal->setText(QString::number(report().Run(branch, ComboBox1->currentText().toInt()).quantity));
    return true;
}

void TForm1::LoadSelections()
{
    LoadBranchCombo(ComboBox2, BranchQuery::Heapwatch);
    InitReportGrid();
}

void TForm1::PrintReport()
{
    HandOverRun(Form2, Grid, ComboBox1->currentText() + QStringLiteral(" PLU Most Stock Report"));
    Form2.QRLabelOverallTotals->setText(PanelOverallTotal->text());
    Form2.Preview(this);
}

void TForm1::DrawCell(QPainter *painter, const QRect &rect, int, int row, const QString &text)
{
    // The same captions decide bold type here and in TForm2, so screen and paper agree.
    DrawPlainCell(painter, rect, text, StringGrid1->font(), MostStock::BoldRows().isBold(*Grid, row));
}

} // namespace Heapwatch
