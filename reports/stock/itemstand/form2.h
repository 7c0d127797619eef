#pragma once

#include "reports/shell/printforms.h"

namespace Itemstand {

// Itemstand's print form (the Report1Form skeleton, counter from -1: every grid row prints,
// each group's header row as a line of its own): A4 landscape, the ten columns centred, the
// overall stock in the footer.
class TForm2 : public Report1Form
{
public:
    TForm2();

    ReportElement *QRLabelOverallTotals = nullptr;
    ReportElement *QRLabelFooterTitle = nullptr;

protected:
    void BeforePrint() override;
    void FillDetail(int row) override;
};

} // namespace Itemstand
