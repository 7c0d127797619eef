#pragma once

#include "reports/shell/printforms.h"

namespace Vendorscore {

// Vendorscore's print form (the Report1Form skeleton, counter from 0: the grid's header row is
// printed as the page header's captions): A4 landscape, one line per group and the bold
// "Overall" line, the formulas in the summary.
class TFormReport : public Report1Form
{
public:
    TFormReport();

    ReportElement *QRLabelDates = nullptr;
    ReportElement *QRLabelMGroup = nullptr;
    ReportElement *QRLabelFooterTitle = nullptr;

protected:
    void BeforePrint() override;
    void FillDetail(int row) override;
};

} // namespace Vendorscore
