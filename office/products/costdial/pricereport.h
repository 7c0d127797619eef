#pragma once

#include "platform/report/bandedreport.h"

#include <QList>
#include <QStringList>

// The prices list print: A4 landscape, the title and the twelve grid captions in every page
// header, one detail line per row handed over (every row, the last one included), the print
// time and the page number in every page footer.
class PriceReport : public BandedReport
{
public:
    PriceReport();

    // The rows to print (twelve cells each); set before laying out.
    const QList<QStringList> *Grid = nullptr;
    int RowCounter = -1;

    ReportElement *QRLabelTitle = nullptr;
    QList<ReportElement *> HeaderLabels;
    QList<ReportElement *> DetailLabels;

    void QuickRepBeforePrint();
    bool QuickRepNeedData();

    // Opens the preview (through the modal-dialog seam), from which the user prints.
    int Preview(QWidget *parent = nullptr);
};
