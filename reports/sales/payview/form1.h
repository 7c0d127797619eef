#pragma once

#include "reports/sales/payview/quickreport1.h"
#include "reports/sales/payview/tendersreport.h"
#include "reports/shell/reportshellform.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QToolButton;

namespace Payview {

// Payview, the tenders report: every transaction of a period (optionally of one till and one
// branch) with its lines and tenders, the tender totals and a breakdown by type and card.
class TForm1 : public ReportShellForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    void SpeedButton2Click() { RunReport(); }
    void ButtonPrintOnClick() { PrintClick(); }

    TendersFilter Filter() const;
    CellLook LookOf(int row) const;

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *ComboBoxBranch = nullptr;
    QToolButton *SpeedButtonClearBranch = nullptr;
    QComboBox *ComboBox2 = nullptr;  // till
    QToolButton *SpeedButtonClearTill = nullptr;
    ReportRadioGroup *RadioGroup1 = nullptr;
    QLabel *PanelTransactions = nullptr;
    QLabel *PanelItems = nullptr;
    QLabel *PanelDiscount = nullptr;
    QLabel *PanelSold = nullptr;
    TQuickReport1 QuickReport1;

    // The parts of the print title, set by every run that passes the date check.
    QString TillCaption;
    QString BranchCaption;

protected:
    void InitReportGrid() override;
    bool ValidateSelection() override;
    bool BuildReport() override;
    void StorePrintTexts() override;
    void LoadSelections() override;
    void PrintReport() override;
    QString EmptyResultMessage() const override { return QStringLiteral("Unable to find any records!"); }
    void DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text) override;

private:
    TendersReport report();
    QDate m_start;  // of the last run
    QDate m_end;
};

} // namespace Payview
