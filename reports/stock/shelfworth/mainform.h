#pragma once

#include "reports/shell/groupbyform.h"
#include "reports/stock/shelfworth/formreport.h"
#include "reports/stock/shelfworth/stockevaluation.h"

class QLabel;
class QProgressBar;

namespace Shelfworth {

// Shelfworth, "Stock Evaluation": the stock every branch holds now, valued per group of
// products at cost and retail, with the gross profit it would bring.
class TMainForm : public GroupByReportForm
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);

    void SpeedButtonRunReportClick() { RunReport(); }
    void ButtonPrintOnClick() { PrintClick(); }
    StockEvaluationSelection Selection() const;

    QProgressBar *ProgressBar1 = nullptr;
    QLabel *PanelTotalUnits = nullptr;
    QLabel *PanelTotalCost = nullptr;
    QLabel *PanelTotalRetail = nullptr;
    QLabel *PanelGrossProfit = nullptr;
    TFormReport FormReport;
    // The conditions of this run's product search (none after Cancel).
    SearchFilter Filter;

protected:
    void InitReportGrid() override;
    bool ValidateSelection() override;
    bool BuildReport() override;
    void LoadSelections() override;
    void PrintReport() override;
    QString BusyMessage() const override
    {
        return QStringLiteral("Please wait... Querying Back Office for information!");
    }
    void DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text) override;

private:
    StockEvaluationReport report();
};

} // namespace Shelfworth
