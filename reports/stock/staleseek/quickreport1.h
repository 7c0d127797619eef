#pragma once

#include "reports/shell/printforms.h"

namespace Staleseek {

// Staleseek's print form (the ReportForm skeleton, counter from 0): A4 landscape, the title,
// eleven bold captions from the grid's header row and eleven cells a line (the creation and
// last delivery dates stay on screen), the footer line.
class TQuickReport1 : public ReportForm
{
public:
    TQuickReport1();

    ReportElement *QRLabelFooterTitle = nullptr;

protected:
    void BeforePrint() override;
};

} // namespace Staleseek
