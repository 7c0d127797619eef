#pragma once

#include "reports/shell/printforms.h"

namespace Taxtally {

// Taxtally's print form (the Report1Form skeleton, counter from -1, kept for the program's
// life): A4 landscape, the date range in the page header, every grid row from the first header
// row on, header and totals rows in bold, the overall figures in the page footer.
class TForm2 : public Report1Form
{
public:
    TForm2();

    ReportElement *QRLabelStartDate = nullptr;
    ReportElement *QRLabelEndDate = nullptr;
    ReportElement *QRLabelTotalVATPaid = nullptr;
    ReportElement *QRLabelDiscount = nullptr;
    ReportElement *QRLabelSold = nullptr;
    ReportElement *QRLabelNetSales = nullptr;
    ReportElement *QRLabelCost = nullptr;
    ReportElement *QRLabelReportTitle = nullptr;

    // Rows whose first cell is one of these print (and show) in bold.
    static bool IsBoldRow(const QString &firstCell);

protected:
    void BeforePrint() override;
    void FillDetail(int row) override;
};

} // namespace Taxtally
