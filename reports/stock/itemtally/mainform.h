#pragma once

#include "reports/shell/groupbyform.h"
#include "reports/stock/itemtally/form2.h"
#include "reports/stock/itemtally/itemsales.h"

class QDateEdit;
class QLabel;

namespace Itemtally {

// Itemtally, "PLU Sales Report": the products sold in a date range, group by group, with their
// quantity, cost, sales without VAT, VAT, sales, profit and margin.
class TMainForm : public GroupByReportForm
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);

    void ImageRunReportClick() { RunReport(); }
    void ButtonPrintClick() { PrintClick(); }
    ItemSalesSelection Selection() const;

    QDateEdit *DateTimePickerStart = nullptr;
    QDateEdit *DateTimePickerEnd = nullptr;
    QLabel *PanelOverallTotal = nullptr;
    TForm2 Form2;

    // The print texts of the last completed run.
    QString DatesText;
    QString PrintTitle;

protected:
    void InitReportGrid() override;
    bool ValidateSelection() override { return PickGroups(); }
    bool BuildReport() override;
    void StorePrintTexts() override;
    void LoadSelections() override;
    void PrintReport() override;
    void DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text) override;

private:
    ItemSalesReport report();
};

} // namespace Itemtally
