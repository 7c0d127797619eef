#pragma once

#include "office/framework/pickdialogs/formsupplierchecklist.h"
#include "reports/shell/reportshellform.h"
#include "reports/stock/buydigest/ordersbysupplier.h"
#include "reports/stock/buydigest/quickreport1.h"

class QDateEdit;
class QLabel;

namespace Buydigest {

// Buydigest, "Summary Of Orders By Supplier": the active orders of the ticked suppliers over a
// range of order or delivery dates, with a subtotal per supplier and a grand total.
class TForm1 : public ReportShellForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    void SpeedButton2Click() { RunReport(); }
    void ButtonPrintOnClick() { PrintClick(); }
    // The dates and search-by choice of a run (the suppliers are picked when it starts).
    OrdersSelection Selection() const;

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    ReportRadioGroup *RadioGroup1 = nullptr;
    QLabel *PanelTotalCost = nullptr;
    QLabel *PanelTotalRetail = nullptr;
    QLabel *PanelTotalOrdered = nullptr;
    QLabel *PanelTotalDelivered = nullptr;
    QLabel *PanelTotalBalance = nullptr;
    TQuickReport1 QuickReport1;
    Office::Reports::TFormSuppliers FormSuppliers;

protected:
    void InitReportGrid() override;
    bool ValidateSelection() override;
    bool BuildReport() override;
    void PrintReport() override;
    void DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text) override;

private:
    OrdersBySupplierReport report();

    QList<PickedSupplier> m_suppliers;  // ticked for the run
};

} // namespace Buydigest
