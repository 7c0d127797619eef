#include "reports/stock/restockadvisor/mainform.h"

#include "core/nameid.h"
#include "office/framework/dmdb.h"
#include "office/framework/officeapplication.h"
#include "platform/messages/messages.h"
#include "reports/shell/groupbyform.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>

namespace Restockadvisor {

TForm1::TForm1(QWidget *parent)
    : ReportShellForm(QStringLiteral("Advanced Re-Order by Min/Max Reports"), QStringLiteral("SpeedButton2"), parent)
{
    ComboBox1 = AddCombo(QStringLiteral("ComboBox1"), QStringLiteral("Supplier:"), 240);
    ComboBox2 = AddCombo(QStringLiteral("ComboBox2"), QStringLiteral("Re-Order To:"), 160, false);
    ComboBox2->addItems({QStringLiteral("MIN STOCK"), QStringLiteral("MAX STOCK")});
    ComboBox2->setCurrentIndex(0);
    PanelOverallTotal = AddTotalPanel(QStringLiteral("PanelOverallTotal"), QStringLiteral("Overall Total:"));
    PanelOverallTotal->setText(QStringLiteral("0"));
}

ReorderAdviceReport TForm1::report()
{
    return ReorderAdviceReport(*Grid, QueryRunner(), Office::DMDB->DBQueryRemote1);
}

void TForm1::InitReportGrid()
{
    report().ResetGrid();
    PanelOverallTotal->setText(QStringLiteral("0"));
}

void TForm1::LoadSelections()
{
    try {
        m_suppliers = LoadSuppliers(QueryRunner(), Office::DMDB->DBQueryRemote1);
    } catch (const ReportQueryError &error) {
        Office::DMDB->ShowMsg(QStringLiteral("The report could not be run: ") + QString::fromUtf8(error.what()));
        EndOfficeProgram();
        return;
    }
    if (m_suppliers.isEmpty()) {
        Messages::show(QStringLiteral("There is no Suppliers!"), QApplication::applicationDisplayName());
        EndOfficeProgram();
        return;
    }
    ComboBox1->clear();
    for (const PickedSupplier &supplier : std::as_const(m_suppliers))
        ComboBox1->addItem(NameIdItem::format(supplier.name, QString::number(supplier.id)));
    ComboBox1->setCurrentIndex(0);
    InitReportGrid();
}

bool TForm1::BuildReport()
{
    const ReorderTo level = ComboBox2->currentIndex() == 1 ? ReorderTo::MaxStock : ReorderTo::MinStock;
    const qint64 overall = report().Run(m_suppliers, level, [this](int index) {
        // The list shows the supplier the run has reached.
        ComboBox1->setCurrentIndex(index);
    });
    PanelOverallTotal->setText(QString::number(overall));
    return true;
}

void TForm1::PrintReport()
{
    HandOverRun(Form2, Grid, QStringLiteral("Advanced Re-Order by Min/Max Reports"));
    Form2.OrderToText = ComboBox2->currentText();
    // The report covers every supplier, whichever the list shows.
    Form2.SupplierText = QStringLiteral("ALL SUPPLIERS");
    Form2.OverallTotalText = PanelOverallTotal->text();
    Form2.Preview(this);
}

void TForm1::DrawCell(QPainter *painter, const QRect &rect, int, int row, const QString &text)
{
    DrawPlainCell(painter, rect, text, StringGrid1->font(), ReorderAdviceReport::IsBoldRow(Grid->row(row)));
}

} // namespace Restockadvisor
