#pragma once

#include "reports/sales/analysis/analysisform.h"

namespace Groupview {

class TQuickReport1 : public SalesAnalysisPrintForm
{
};

// Groupview, the sales per category, day and VAT rate; its print form is made per print.
class TForm1 : public SalesAnalysisForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    void SpeedButton2Click() { RunReport(); }
    void ButtonPrintOnClick() { PrintClick(); }

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *ComboBoxCat = nullptr;
    QToolButton *SpeedButtonClearCat = nullptr;
    QComboBox *ComboBoxBranch = nullptr;
    QToolButton *SpeedButtonClearBranch = nullptr;
    ReportRadioGroup *RadioGroup1 = nullptr;

protected:
    bool LoadGroupCombo() override;
    void PrintReport() override;
};

} // namespace Groupview
