#pragma once

#include "reports/shell/groupbyform.h"
#include "reports/stock/vendorscore/supplierperformance.h"

class QDateEdit;

namespace Vendorscore {

// Vendorscore, "Supplier Performance": for the picked groups of products, the goods from order
// and delivery through returns to suppliers and sales to what is left unsold.
class TMainForm : public GroupByReportForm
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);

    void ImageRunReportClick() { RunReport(); }
    void ButtonPrintClick() { PrintClick(); }
    // The selection of the run the handler would start now (after its pick and search).
    PerformanceSelection Selection() const;

    QDateEdit *DateTimePickerStart = nullptr;
    QDateEdit *DateTimePickerEnd = nullptr;
    // The conditions of the last confirmed product search; kept when a search is cancelled.
    SearchFilter ProductFilter;
    // The print texts of the last completed run.
    QString DatesText;
    QString PrintTitle;

protected:
    void InitReportGrid() override;
    bool ValidateSelection() override;
    bool BuildReport() override;
    void StorePrintTexts() override;
    void LoadSelections() override;
    void PrintReport() override;
    QString NotRunMessage() const override { return QStringLiteral("Please run the report first."); }
    void DrawCell(QPainter *painter, const QRect &rect, int column, int row, const QString &text) override;

private:
    SupplierPerformanceReport report();
};

} // namespace Vendorscore
