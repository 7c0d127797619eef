#pragma once

#include "reports/shell/reportshellform.h"
#include "reports/stock/restockadvisor/form2.h"
#include "reports/stock/restockadvisor/reorderadvice.h"

class QComboBox;
class QLabel;

namespace Restockadvisor {

// Restockadvisor, "Advanced Re-Order by Min/Max Reports": for every supplier and each of its
// products, how many units branch 1 must order to reach the minimum or maximum stock.
class TForm1 : public ReportShellForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    void SpeedButton2Click() { RunReport(); }
    void ButtonPrintOnClick() { PrintClick(); }

    QComboBox *ComboBox1 = nullptr;  // "Supplier:"
    QComboBox *ComboBox2 = nullptr;  // "Re-Order To:"
    QLabel *PanelOverallTotal = nullptr;
    TForm2 Form2;

protected:
    void InitReportGrid() override;
    bool BuildReport() override;
    void LoadSelections() override;
    void PrintReport() override;
    void DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text) override;

private:
    ReorderAdviceReport report();

    QList<PickedSupplier> m_suppliers;  // the list of ComboBox1
};

} // namespace Restockadvisor
