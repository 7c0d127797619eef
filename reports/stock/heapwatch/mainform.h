#pragma once

#include "reports/shell/elevencolumnform.h"
#include "reports/shell/reportshellform.h"
#include "reports/stock/heapwatch/moststock.h"

class QComboBox;
class QLabel;
class QToolButton;

namespace Heapwatch {

// Heapwatch's print form: the eleven columns and "Overall Totals:".
class TForm2 : public ElevenColumnForm
{
public:
    TForm2();
    ReportElement *QRLabelOverallTotals = nullptr;
};

// Heapwatch, "PLU Most Stock Report": the branch stock rows with the most stock, at one branch
// or all, valued at cost and at retail price.
class TForm1 : public ReportShellForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    void SpeedButton2Click() { RunReport(); }
    void SpeedButton1Click();
    void ButtonPrintOnClick() { PrintClick(); }

    QComboBox *ComboBox2 = nullptr;  // branch
    QToolButton *SpeedButton1 = nullptr;
    QComboBox *ComboBox1 = nullptr;  // PLUs With Most Stock
    QLabel *PanelOverallTotal = nullptr;
    TForm2 Form2;

protected:
    void InitReportGrid() override;
    bool BuildReport() override;
    void LoadSelections() override;
    void PrintReport() override;
    void DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text) override;

private:
    MostStock report();
};

} // namespace Heapwatch
