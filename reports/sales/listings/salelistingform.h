#pragma once

#include "reports/sales/listings/salelisting.h"
#include "reports/shell/reportshellform.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QToolButton;

// The main form of the sale-line listings: start and end date, branch and till with their Clear
// buttons, "Order By:", the grid and the four totals under it. Each program gives its values.
class SaleListingForm : public ReportShellForm
{
    Q_OBJECT

public:
    explicit SaleListingForm(const SaleListingProgram &program, QWidget *parent = nullptr);

    void SpeedButton2Click() { RunReport(); }
    void ButtonPrintOnClick() { PrintClick(); }

    QDateEdit *DateTimePicker1 = nullptr;
    QDateEdit *DateTimePicker2 = nullptr;
    QComboBox *ComboBox1 = nullptr;  // branch
    QToolButton *SpeedButton1 = nullptr;
    QComboBox *ComboBox2 = nullptr;  // till
    QToolButton *SpeedButton3 = nullptr;
    ReportRadioGroup *RadioGroup1 = nullptr;
    QLabel *PanelTransactions = nullptr;
    QLabel *PanelItems = nullptr;
    QLabel *PanelDiscount = nullptr;
    QLabel *PanelSold = nullptr;
    ListingPrintForm QuickReport1;

    SaleListingFilter Filter() const;
    // How the grid draws the cell.
    CellLook LookOf(int column, int row) const;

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
    void ResetTotals();

    const SaleListingProgram &m_program;
    QDate m_start;  // of the last run
    QDate m_end;
};

// The cream of the listings' body cells (red 255, green 251, blue 240).
constexpr int ListingCream = 15793151;

// The four totals under the sale listings and the tenders report: "Transactions:",
// "Total Items:", "Total Discount:" (white on red) and "Total Sold:".
struct SaleListingTotalPanels
{
    QLabel *transactions = nullptr;
    QLabel *items = nullptr;
    QLabel *discount = nullptr;
    QLabel *sold = nullptr;
};
SaleListingTotalPanels AddSaleListingTotals(ReportShellForm &form);
// "0", "0", "0.00", "0.00".
void ResetSaleListingTotals(const QList<QLabel *> &panels);
// The count and the items as plain numbers, discount and sold as "0.00".
void ShowSaleListingTotals(const QList<QLabel *> &panels, int count, qint64 items, const Money &discount, const Money &sold);

