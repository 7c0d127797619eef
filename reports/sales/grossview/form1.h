#pragma once

#include "reports/sales/analysis/analysisform.h"

namespace Grossview {

class TQuickReport1 : public SalesAnalysisPrintForm
{
};

// Grossview, the total sales per branch, day and VAT rate, narrowed by product criteria asked
// for before every run.
class TForm1 : public SalesAnalysisForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    void SpeedButtonRunRepClick() { RunReport(); }
    void ButtonPrintOnClick() { PrintClick(); }
    void SpeedButton3Click();
    SalesAnalysisFilter Filter() const override;

    QDateEdit *DateTimePickerStart = nullptr;
    QDateEdit *DateTimePickerEnd = nullptr;
    QComboBox *ComboBoxBranch = nullptr;
    QToolButton *SpeedButton3 = nullptr;
    ReportRadioGroup *RadioGroup1 = nullptr;
    TQuickReport1 QuickReport1;

protected:
    bool ValidateSelection() override;
    void PrintReport() override;

private:
    SearchFilter m_criteria;  // of the dialog that started the run
};

} // namespace Grossview
