#pragma once

#include "reports/shell/printforms.h"

// Dayclose's print form (the ReportForm skeleton): A4 landscape, two columns of detail lines,
// the page header and footer on every page; the caption left and the amount right-aligned.
class TQuickReport1 : public ReportForm
{
public:
    TQuickReport1();

    ReportElement *QRLabelStartDate = nullptr;
    ReportElement *QRLabelEndDate = nullptr;
};
