#pragma once

#include "reports/sales/analysis/analysisprintform.h"
#include "reports/sales/analysis/salesanalysis.h"
#include "reports/shell/reportshellform.h"

class QComboBox;
class QDateEdit;
class QLabel;

// The main form of the three sales analyses: the shell with the nine bottom totals, the date
// range, the branch and "Order By:" choices (each program adds them with its own names), and
// the analysis run. A program gives its values (SalesAnalysisProgram), its selection controls
// and, where it has one, its group list.
class SalesAnalysisForm : public ReportShellForm
{
    Q_OBJECT

public:
    SalesAnalysisForm(const SalesAnalysisProgram &program, const QString &runButtonName, QWidget *parent = nullptr);

    // The selection of the run the handler would start now.
    virtual SalesAnalysisFilter Filter() const;
    const SalesAnalysisProgram &Program() const { return m_program; }

    QLabel *PanelSales = nullptr;
    QLabel *PanelDiscounts = nullptr;
    QLabel *PanelNSP = nullptr;
    QLabel *PanelNET = nullptr;
    QLabel *PanelCost = nullptr;
    QLabel *PanelProfit = nullptr;
    QLabel *PanelMargin = nullptr;
    QLabel *PanelUnits = nullptr;
    QLabel *PanelVAT = nullptr;

protected:
    // Set by the program's constructor.
    QDateEdit *StartPicker = nullptr;
    QDateEdit *EndPicker = nullptr;
    QComboBox *BranchCombo = nullptr;
    QComboBox *GroupCombo = nullptr;  // department or category; none in the total sales
    ReportRadioGroup *OrderBy = nullptr;
    QString DateMessage = QStringLiteral("The Start Date must be less than the End Date!");
    QString NotRunText = QStringLiteral("Please Run Report first!");

    ReportRadioGroup *AddOrderBy();
    // The group list after the branches (false: its message was shown and the program ends).
    virtual bool LoadGroupCombo() { return true; }
    // Hands the run's texts to the print form (the program previews it, kept or made per print).
    void FillPrintForm(SalesAnalysisPrintForm &form) const;
    void ResetTotals();

    void InitReportGrid() override;
    bool ValidateSelection() override;
    bool BuildReport() override;
    void LoadSelections() override;
    QString NotRunMessage() const override { return NotRunText; }
    QString EmptyResultMessage() const override { return QStringLiteral("Unable to find any records!"); }
    void DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text) override;

private:
    SalesAnalysis analysis() const;

    const SalesAnalysisProgram &m_program;
};

// Fills a combo with the PARAMETERS rows of one type in name order, each item the caption the
// program makes of the row, "=", its ID; no item selected. With no row shows the message and
// ends the program (false).
bool LoadParameterCombo(QComboBox *combo, const QString &type, const std::function<QString(const DbQuery &)> &caption,
                        const QString &noneMessage);
