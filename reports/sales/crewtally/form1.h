#pragma once

#include "office/framework/pickdialogs/formsizesscales.h"
#include "reports/sales/crewtally/form2.h"
#include "reports/sales/crewtally/staffsales.h"
#include "reports/shell/reportshellform.h"

class QDateEdit;
class QLabel;

namespace Crewtally {

// Crewtally, the staff sales report: the picked cashiers' discount, cost and sold value day by
// day over a period, with a total per cashier and an overall total.
class TForm1 : public ReportShellForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    void SpeedButton2Click() { RunReport(); }
    void ButtonPrintOnClick() { PrintClick(); }
    CellLook LookOf(int row) const;

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QLabel *PanelTotalDiscount = nullptr;
    QLabel *PanelTotalSold = nullptr;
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
    StaffSales sales();
    QList<int> m_staff;  // of the pick that started the run
};

} // namespace Crewtally
