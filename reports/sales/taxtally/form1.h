#pragma once

#include "office/framework/pickdialogs/formsizesscales.h"
#include "reports/sales/taxtally/form2.h"
#include "reports/sales/taxtally/vatsales.h"
#include "reports/shell/reportshellform.h"

class QComboBox;
class QDateEdit;
class QLabel;

namespace Taxtally {

// Taxtally, the VAT sales report: VAT paid, gross, cost, discount and net sales per ticked VAT
// rate and day, optionally scaled by "Sales %:".
class TForm1 : public ReportShellForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    void SpeedButton2Click() { RunReport(); }
    void ButtonPrintOnClick() { PrintClick(); }

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *ComboBox1 = nullptr;  // Sales %
    QLabel *PanelTotalVATPaid = nullptr;
    QLabel *PanelTotalDiscount = nullptr;
    QLabel *PanelTotalSold = nullptr;
    QLabel *PanelTotalNetSales = nullptr;
    QLabel *PanelTotalCost = nullptr;
    TFormSizesScales FormSizesScales;
    TForm2 Form2;

protected:
    void InitReportGrid() override;
    bool ValidateSelection() override;
    bool BuildReport() override;
    void LoadSelections() override;
    void PrintReport() override;
    void DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text) override;

private:
    VatSales vatSales(DbQuery &query) const;
    QStringList m_ticked;  // of the pick that started the run
};

} // namespace Taxtally
