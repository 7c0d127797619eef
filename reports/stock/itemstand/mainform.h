#pragma once

#include "reports/shell/groupbyform.h"
#include "reports/stock/itemstand/form2.h"
#include "reports/stock/itemstand/itemstock.h"

class QLabel;

namespace Itemstand {

// Itemstand, "PLU Stock Report": group by group, every product with branch stock rows with its
// prices, the average of its branch prices and its stock now.
class TMainForm : public GroupByReportForm
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);

    void ImageRunReportClick() { RunReport(); }
    void ButtonPrintClick() { PrintClick(); }
    ItemStockSelection Selection() const;

    QLabel *PanelOverallTotal = nullptr;
    TForm2 Form2;
    QString PrintTitle;  // of the last completed run

protected:
    void InitReportGrid() override;
    bool ValidateSelection() override { return PickGroups(); }
    bool BuildReport() override;
    void StorePrintTexts() override;
    void LoadSelections() override;
    void PrintReport() override;
    void DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text) override;

private:
    ItemStockReport report();
};

} // namespace Itemstand
