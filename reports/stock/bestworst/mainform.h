#pragma once

#include "reports/shell/elevencolumnform.h"
#include "reports/shell/reportshellform.h"
#include "reports/stock/bestworst/bestsellers.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QToolButton;

namespace Bestworst {

// Bestworst's print form, made for each print: the eleven columns, the dates and
// "Overall Totals:".
class TFormRep : public ElevenColumnForm
{
public:
    TFormRep();
    ReportElement *QRLabelOverallTotals = nullptr;
};

// Bestworst, "PLU Sellers Report": the products that sold most or least in a date range, at one
// branch or all.
class TForm1 : public ReportShellForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    void SpeedButtonRunRepClick() { RunReport(); }
    void ButtonPrintOnClick() { PrintClick(); }
    // Empties the branch choice, as the other reports' Clear buttons do.
    void SpeedButtonClearBranchClick();

    SellersSelection Selection() const;
    // "PLU " + count + " " + the chosen radio item + " Report".
    QString PrintTitle() const;

    QDateEdit *DateTimePickerStart = nullptr;
    QDateEdit *DateTimePickerEnd = nullptr;
    QComboBox *ComboBoxQty = nullptr;
    QComboBox *ComboBoxBranch = nullptr;
    QToolButton *SpeedButtonClearBranch = nullptr;
    ReportRadioGroup *RadioGroupBW = nullptr;
    QLabel *PanelOverallTotal = nullptr;

protected:
    void InitReportGrid() override;
    bool ValidateSelection() override;
    bool BuildReport() override;
    void LoadSelections() override;
    void PrintReport() override;
    void DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text) override;

private:
    BestSellers report();
};

} // namespace Bestworst
