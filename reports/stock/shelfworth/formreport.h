#pragma once

#include "reports/shell/printforms.h"

namespace Shelfworth {

// Shelfworth's print form (the Report1Form skeleton, counter from -1: the grid's header row is
// the first line): A4 landscape, the eight columns, the four totals in the footer.
class TFormReport : public Report1Form
{
public:
    TFormReport();

    ReportElement *QRLabelTotalUnits = nullptr;
    ReportElement *QRLabelTotalCost = nullptr;
    ReportElement *QRLabelTotalRetail = nullptr;
    ReportElement *QRLabelTotalGrossProfit = nullptr;
    ReportElement *QRLabelFooterTitle = nullptr;

protected:
    void BeforePrint() override;
};

} // namespace Shelfworth
