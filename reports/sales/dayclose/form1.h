#pragma once

#include "reports/sales/dayclose/quickreport1.h"
#include "reports/sales/dayclose/ztakings.h"
#include "reports/shell/reportshellform.h"

class QComboBox;
class QDateEdit;

// Dayclose, the Z takings report: one till's takings for a branch and a range of dates.
class TForm1 : public ReportShellForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    void SpeedButton2Click() { RunReport(); }
    void ButtonPrintOnClick() { PrintClick(); }
    // The selection of the run the handler would start now.
    ZTakingsFilter Filter() const;

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *ComboBox1 = nullptr;  // branch
    QComboBox *ComboBox2 = nullptr;  // till
    TQuickReport1 QuickReport1;

    // The print texts of the last completed run.
    QString StartDateText;
    QString EndDateText;
    QString BranchText;

protected:
    void InitReportGrid() override;
    bool ValidateSelection() override;
    bool BuildReport() override;
    void StorePrintTexts() override;
    void LoadSelections() override;
    void PrintReport() override;

private:
    // The parts of BranchText, for the print to cut the name and keep the till.
    QString m_branchName;
    QString m_tillText;
};
