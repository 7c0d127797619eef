#pragma once

#include "reports/shell/printforms.h"

// Drawercheck's print form: A4 landscape, one column; a header of title, selection text, print
// time and the fixed column captions on every page; a two-line detail band per grid row from
// row 1 (lines, tender rows, the empty row, the overall totals); a confidential note and the
// page number in the footer. Made per print.
class TFormRep : public PrintForm
{
public:
    TFormRep();

    BandedReport &QuickRepAudit = *this;
    ReportElement *QRLabelHeader = nullptr;
    ReportElement *QRLabelPos = nullptr;
    ReportElement *QRLabelDate = nullptr;
    ReportElement *QRLabelStaff = nullptr;
    ReportElement *QRLabelTrans = nullptr;
    ReportElement *QRLabelQty = nullptr;
    ReportElement *QRLabelBranch = nullptr;
    ReportElement *QRLabelPLU = nullptr;
    // Grid columns 10 to 22, right-aligned: Retail P ... Total.
    QList<ReportElement *> AmountLabels;

protected:
    void BeforePrint() override;
    bool NeedData() override;
};
