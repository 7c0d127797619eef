#pragma once

#include "reports/shell/printforms.h"

#include <QList>

namespace Flowrate {

// Flowrate's print form (the ReportForm skeleton, counter from 0): A4 landscape, nine captions
// from the grid's header row (the ninth stays empty), one line per group, and in the footer
// "Totals:" with the six totals the main form hands over.
class TQuickReport1 : public ReportForm
{
public:
    TQuickReport1();

    QList<ReportElement *> TotalLabels;  // Ordered, Booked In, Outstanding, Sold, Stock, Sell Thru
    ReportElement *QRLabelFooterTitle = nullptr;

protected:
    void BeforePrint() override;
};

} // namespace Flowrate
