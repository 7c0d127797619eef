#pragma once

#include "office/referencedata/listprint.h"
#include "platform/report/bandedreport.h"

class QWidget;

// The editors' print form: A4 (portrait, or landscape where the list asks for it), the page
// framed; a page header with the title (Arial 18 bold), the column headings (Arial 8 bold) and a
// line under them on every page; one detail line per row (Arial 7, a long text wraps and the
// line grows); a page footer with a line above, the print date and time on the left and the
// page number on the right. The rows are walked from the first, so every preview or print
// starts again at the top.
class TListPrintForm : public BandedReport
{
public:
    explicit TListPrintForm(const ListPrint &print);

    ReportElement *QRLabelTitle = nullptr;
    QList<ReportElement *> HeadingLabels;
    QList<ReportElement *> DetailLabels;
};

// Lays the list out on its print form and opens the preview (through the modal-dialog seam),
// from which the user prints.
void PreviewListPrint(const ListPrint &print, QWidget *parent);
