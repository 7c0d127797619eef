#pragma once

#include "reports/shell/reportshellform.h"
#include "reports/stock/flowrate/quickreport1.h"
#include "reports/stock/flowrate/sellthrough.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;

namespace Flowrate {

// Flowrate, "Sell Through Report": per supplier, department, category, brand label, VAT rate,
// product or description with order lines, what was ordered and booked in against what sold
// and what is left in stock.
class TForm1 : public ReportShellForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    void SpeedButtonRunRepClick() { RunReport(); }
    void ButtonPrintOnClick() { PrintClick(); }
    void SpeedButtonClearBranchClick();
    // The selection a run would use now (the product filter of the last run).
    SellThroughSelection Selection() const;

    QComboBox *ComboBoxFilter = nullptr;
    QComboBox *ComboBoxBranch = nullptr;
    QToolButton *SpeedButtonClearBranch = nullptr;
    QCheckBox *CheckBoxNoDisc = nullptr;
    QCheckBox *CheckBoxNoNotOrdered = nullptr;
    QLabel *PanelTotalOrdered = nullptr;
    QLabel *PanelTotalBookedIn = nullptr;
    QLabel *PanelTotalOS = nullptr;
    QLabel *PanelTotalSold = nullptr;
    QLabel *PanelTotalStock = nullptr;
    QLabel *PanelTotalSellThru = nullptr;
    TQuickReport1 QuickReport1;
    // The product filter of the current run (empty when none).
    SearchFilter ProductFilter;

protected:
    void InitReportGrid() override;
    bool ValidateSelection() override;
    bool BuildReport() override;
    void LoadSelections() override;
    void PrintReport() override;
    void DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text) override;

private:
    SellThroughReport report();
    // Options unticked, the grid hidden and reset.
    void ResetReport();

    // The summary found by the checks, filled into the grid by the run.
    SellThroughSelection m_run;
    QList<OrderSummaryRow> m_summary;
    QString m_groupHeader;
};

} // namespace Flowrate
