#pragma once

#include "reports/shell/printforms.h"

// The print form of the three sales analyses (the ReportForm skeleton, counter from 0): A4
// landscape, thirteen grid columns with VAT and NET and MARGIN and UNITS printed in swapped
// places, the nine bottom totals in the page footer.
class SalesAnalysisPrintForm : public ReportForm
{
public:
    SalesAnalysisPrintForm();

    // Left to right on the page, the grid columns printed there.
    static const QList<int> &PrintedColumnOrder();

    ReportElement *QRLabelStartDate = nullptr;
    ReportElement *QRLabelEndDate = nullptr;
    ReportElement *QRLabelSales = nullptr;
    ReportElement *QRLabelDiscounts = nullptr;
    ReportElement *QRLabelNSP = nullptr;
    ReportElement *QRLabelNET = nullptr;
    ReportElement *QRLabelCost = nullptr;
    ReportElement *QRLabelProfit = nullptr;
    ReportElement *QRLabelMargin = nullptr;
    ReportElement *QRLabelUnits = nullptr;
    ReportElement *QRLabelVAT = nullptr;
    ReportElement *QRLabelReportTitle = nullptr;  // the title again, in the footer

protected:
    void BeforePrint() override;
    bool NeedData() override;
};
