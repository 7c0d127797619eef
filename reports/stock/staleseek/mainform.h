#pragma once

#include "office/framework/pickdialogs/formsupplierchecklist.h"
#include "reports/shell/reportshellform.h"
#include "reports/stock/staleseek/ageditems.h"
#include "reports/stock/staleseek/quickreport1.h"

class QDateEdit;

namespace Staleseek {

// Staleseek, "Locate Aged Items By Suppliers": per ticked supplier, the stock above zero of its
// products created in a range of dates, valued at cost and retail, with each product's age.
class TForm1 : public ReportShellForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    void SpeedButton2Click() { RunReport(); }
    void ButtonPrintOnClick() { PrintClick(); }

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    TQuickReport1 QuickReport1;
    Office::Reports::TFormSuppliers FormSuppliers;

protected:
    void InitReportGrid() override;
    bool ValidateSelection() override;
    bool BuildReport() override;
    void PrintReport() override;
    void DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text) override;

private:
    AgedItemsReport report();

    QList<PickedSupplier> m_suppliers;  // ticked for the run
};

} // namespace Staleseek
