#pragma once

#include "reports/shell/printforms.h"

namespace Buydigest {

// Buydigest's print form (the ReportForm skeleton, counter from 0): A4 landscape, the title,
// the start and end dates and the eight captions from the grid's header row; every later grid
// row prints as one line of eight centred cells.
class TQuickReport1 : public ReportForm
{
public:
    TQuickReport1();

    ReportElement *QRLabelStartDate = nullptr;
    ReportElement *QRLabelEndDate = nullptr;
    ReportElement *QRLabelFooterTitle = nullptr;
    QString StartDateText;
    QString EndDateText;

protected:
    void BeforePrint() override;
};

} // namespace Buydigest
