#pragma once

#include "reports/sales/drawercheck/formrep.h"
#include "reports/sales/drawercheck/tillaudit.h"
#include "reports/shell/reportshellform.h"

class QComboBox;
class QDateEdit;
class QLabel;

namespace Drawercheck {

// Drawercheck, the till audit: a period's sale lines transaction by transaction, each followed
// by its tenders by kind, with overall totals.
class TForm1 : public ReportShellForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    void SpeedButtonRunReportClick() { RunReport(); }
    void ButtonPrintClick() { PrintClick(); }
    void ResetAuditReport();
    TillAuditFilter Filter() const;
    // The print header of the current selection: the dates, ", B: " branch, ", T: " till.
    QString HeaderText() const;

    QDateEdit *DateTimePickerStart = nullptr;
    QDateEdit *DateTimePickerStop = nullptr;
    QComboBox *ComboBoxBranch = nullptr;
    QToolButton *SpeedButtonClearBranch = nullptr;
    QComboBox *ComboBoxTill = nullptr;
    QToolButton *SpeedButtonClearTill = nullptr;
    ReportRadioGroup *RadioGroupOrderBy = nullptr;
    QLabel *PanelTransactions = nullptr;
    QLabel *PanelItems = nullptr;
    QLabel *PanelDiscount = nullptr;
    QLabel *PanelSold = nullptr;

protected:
    void InitReportGrid() override { ResetAuditReport(); }
    bool ValidateSelection() override;
    bool BuildReport() override;
    void LoadSelections() override;
    void PrintReport() override;
    QString NotRunMessage() const override { return QStringLiteral("Please run the report first."); }
    QString EmptyResultMessage() const override { return QStringLiteral("Unable to find any records!"); }
    void DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text) override;

private:
    TillAudit audit() const;
};

} // namespace Drawercheck
