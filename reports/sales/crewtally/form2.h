#pragma once

#include "reports/shell/printforms.h"

namespace Crewtally {

// Crewtally's print form (the Report1Form skeleton, counter from -1, kept for the program's
// life): A4 landscape, the title and the logo, every grid row from row 0 in eleven centred
// cells, "TOTALS:" rows in bold, the overall figures in the page footer.
class TForm2 : public Report1Form
{
public:
    TForm2();

    ReportElement *QRLabelDiscount = nullptr;
    ReportElement *QRLabelSold = nullptr;
    ReportElement *QRLabelCost = nullptr;

protected:
    void BeforePrint() override;
    void FillDetail(int row) override;

private:
    ReportElement *m_footerTitle = nullptr;
};

} // namespace Crewtally
