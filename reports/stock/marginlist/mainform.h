#pragma once

#include "reports/sales/listings/listingparts.h"
#include "reports/shell/reportshellform.h"
#include "reports/stock/marginlist/profitlisting.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QToolButton;

namespace Marginlist {

// Marginlist's print form: the listing form with its thirteen columns and, in the page footer,
// "Sales:", "Items:", "Discounts:", "Total Price:", "Total Cost:", "VAT:" and "Profit:".
class TQuickReport1 : public ListingPrintForm
{
public:
    TQuickReport1();

    ReportElement *QRLabelTransactions = nullptr;
    ReportElement *QRLabelItems = nullptr;
    ReportElement *QRLabelDiscounts = nullptr;
    ReportElement *QRLabelPrice = nullptr;
    ReportElement *QRLabelCost = nullptr;
    ReportElement *QRLabelTVAT = nullptr;
    ReportElement *QRLabelProfit = nullptr;
};

// Marginlist, "Profit Report Sales Listing": every sale line of a date range, at one branch and
// till or all, with its VAT and profit.
class TForm1 : public ReportShellForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    void SpeedButtonRunReportClick() { RunReport(); }
    void ButtonPrintOnClick() { PrintClick(); }
    void SpeedButtonClearBranchClick();
    void SpeedButtonClearTillClick();

    ProfitListingFilter Filter() const;

    QDateEdit *DateTimePickerStartDate = nullptr;
    QDateEdit *DateTimePickerEndDate = nullptr;
    QComboBox *ComboBoxBranch = nullptr;
    QToolButton *SpeedButtonClearBranch = nullptr;
    QComboBox *ComboBoxTill = nullptr;
    QToolButton *SpeedButtonClearTill = nullptr;
    ReportRadioGroup *RadioGroupByDate = nullptr;
    QLabel *PanelSales = nullptr;
    QLabel *PanelItems = nullptr;
    QLabel *PanelDiscount = nullptr;
    QLabel *PanelSold = nullptr;
    QLabel *PanelCost = nullptr;
    TQuickReport1 QuickReport1;

    // The two sums kept for printing.
    Money TotalProfit;
    Money TotalVAT;

protected:
    void InitReportGrid() override;
    bool ValidateSelection() override;
    bool BuildReport() override;
    void LoadSelections() override;
    void PrintReport() override;
    QString EmptyResultMessage() const override { return QStringLiteral("Unable to find any records!"); }
    void DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text) override;

private:
    ProfitListing listing();
    QList<QLabel *> panels() const;
};

} // namespace Marginlist
