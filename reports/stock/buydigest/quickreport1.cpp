/*
 * Lays out a landscape page in millimetres and fills its variable texts just before printing. The
 * constructor places the title, image, dates, captions, one detail line of cells and the footer,
 * and keeps pointers to the labels whose text comes later. StartDateText and EndDateText must
 * therefore be set before the print starts, because BeforePrint copies them into the labels.
 */
#include "reports/stock/buydigest/quickreport1.h"

#include "reports/stock/buydigest/ordersbysupplier.h"

namespace Buydigest {

namespace {

// A4 landscape is 297 mm wide; less the two 10 mm margins set below, 277 mm remain.
constexpr double PageWidth = 297 - 2 * 10;
constexpr double ColumnWidth = 34;  // the page width over the eight columns

} // namespace

TQuickReport1::TQuickReport1()
{
    setTitle(QStringLiteral("Summary Of Orders By Supplier Report"));
    pageSetup().orientation = QPageLayout::Landscape;
    pageSetup().marginsMm = QMarginsF(10, 10, 10, 10);

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(30);
    QRLabelTitle = AddPrintLabel(header, QRectF(0, 0, 220, 10), 18, true);
    // The image spans 237 to 277 mm, clear of the title, which ends at 220.
    QRImage1 = header.addImage(QRectF(PageWidth - 40, 0, 40, 16));
    AddPrintLabel(header, QRectF(0, 12, 22, 5), 10, true, QStringLiteral("Start Date:"), Qt::AlignLeft | Qt::AlignTop);
    QRLabelStartDate = AddPrintLabel(header, QRectF(22, 12, 30, 5), 10);
    AddPrintLabel(header, QRectF(55, 12, 20, 5), 10, true, QStringLiteral("End Date:"), Qt::AlignLeft | Qt::AlignTop);
    QRLabelEndDate = AddPrintLabel(header, QRectF(75, 12, 30, 5), 10);
    for (int column = 0; column < OrdersBySupplierReport::ColumnCount; ++column)
        HeaderLabels << AddPrintLabel(header, QRectF(column * ColumnWidth, 23, ColumnWidth - 1, 5), 9, true, QString(),
                                      Qt::AlignHCenter | Qt::AlignTop);
    header.addLine(QRectF(0, 29, PageWidth, 0));

    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(5);
    for (int column = 0; column < OrdersBySupplierReport::ColumnCount; ++column) {
        // Same left edge and width as the caption above, so cells and captions line up.
        DetailLabels.insert(column, AddPrintLabel(detail, QRectF(column * ColumnWidth, 0.4, ColumnWidth - 1, 4.4), 9, false, QString(),
                                                  Qt::AlignHCenter | Qt::AlignTop));
    }

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(8);
    footer.addLine(QRectF(0, 1, PageWidth, 0));
    QRLabelFooterTitle = AddPrintFooterLine(footer, 2.5, PageWidth);
}

void TQuickReport1::BeforePrint()
{
    // The base class prepares the form first; the texts set here then stand.
    ReportForm::BeforePrint();
    QRLabelStartDate->setText(StartDateText);
    QRLabelEndDate->setText(EndDateText);
    QRLabelFooterTitle->setText(title());
}

} // namespace Buydigest
