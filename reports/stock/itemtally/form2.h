#pragma once

#include "reports/shell/printforms.h"

namespace Itemtally {

// Itemtally's print form (the Report1Form skeleton, counter from -1: every grid row prints,
// each group's header row as a line of its own): A4 landscape, fifteen detail labels of which
// the grid's twelve columns fill the first twelve, the quantity before the VAT rate.
class TForm2 : public Report1Form
{
public:
    TForm2();

    ReportElement *QRLabelDates = nullptr;
    ReportElement *QRLabelFooterTitle = nullptr;

protected:
    void BeforePrint() override;
    void FillDetail(int row) override;

private:
    QList<ReportElement *> m_labels;  // the fifteen, left to right
};

} // namespace Itemtally
