#pragma once

#include "reports/sales/analysis/analysisform.h"

namespace Aisleview {

class TQuickReport1 : public SalesAnalysisPrintForm
{
};

// Aisleview, the sales per department, day and VAT rate.
class TForm1 : public SalesAnalysisForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    void SpeedButton2Click() { RunReport(); }
    void ButtonPrintOnClick() { PrintClick(); }

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *ComboBox1 = nullptr;  // department
    QToolButton *SpeedButton1 = nullptr;
    QComboBox *ComboBox2 = nullptr;  // branch
    QToolButton *SpeedButton3 = nullptr;
    ReportRadioGroup *RadioGroup1 = nullptr;
    TQuickReport1 QuickReport1;

protected:
    bool LoadGroupCombo() override;
    void PrintReport() override;
};

} // namespace Aisleview
