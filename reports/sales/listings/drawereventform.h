#pragma once

#include "reports/sales/listings/drawerevents.h"
#include "reports/shell/reportshellform.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QToolButton;

// The main form of the drawer-event listings: start and end date, staff with its Clear button,
// "Order By:", the grid and the number of events (and, for pay-outs, their total) under it.
class DrawerEventForm : public ReportShellForm
{
    Q_OBJECT

public:
    explicit DrawerEventForm(const DrawerEventProgram &program, QWidget *parent = nullptr);

    void SpeedButton2Click() { RunReport(); }
    void ButtonPrintOnClick() { PrintClick(); }

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *ComboBox1 = nullptr;  // staff
    QToolButton *SpeedButton1 = nullptr;
    ReportRadioGroup *RadioGroup1 = nullptr;
    QLabel *PanelTransactions = nullptr;
    QLabel *PanelTotalAmount = nullptr;  // pay-outs only
    // Kept hidden: the sale-line listings' totals, which drawer events don't have.
    QLabel *PanelItems = nullptr;
    QLabel *PanelDiscount = nullptr;
    QLabel *PanelSold = nullptr;  // no-sales only
    ListingPrintForm QuickReport1;

    DrawerEventFilter Filter() const;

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
    void resetHiddenTotals();

    const DrawerEventProgram &m_program;
    QDate m_start;  // of the last run
    QDate m_end;
};
