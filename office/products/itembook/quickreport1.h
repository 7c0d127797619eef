#pragma once

#include "platform/report/bandedreport.h"

#include <QList>
#include <QStringList>

// The product list's print form: A4 landscape, the printable area framed on every page, the
// title and the 13 column captions in the page header of every page, one detail line per row
// of the grid it is given, the print time and the page number in every page footer.
class TQuickReport1 : public BandedReport
{
public:
    TQuickReport1();

    // The rows to print (13 cells each), read and never changed; set before laying out.
    const QList<QStringList> *Grid = nullptr;
    int RowCounter = -1;

    ReportElement *QRLabelTitle = nullptr;
    QList<ReportElement *> DetailLabels;  // one per grid column, in caption order

    // The data steps: start again at the first row; fill the detail labels from the next row.
    void QuickRepBeforePrint();
    bool QuickRepNeedData();

    // Every page laid out, with the frame drawn round its printable area.
    ReportDocument FramedLayout();
    // Opens the preview (through the modal-dialog seam), from which the user prints.
    int Preview(QWidget *parent = nullptr);
    bool WritePdf(const QString &fileName);
};
