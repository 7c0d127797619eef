/*
 * Lays out the landscape page of the aged items printout in three bands: title and captions, one
 * line per grid row, and the footer. Captions and cells take their places from the same pixel
 * table through columnRect, so they stay aligned.
 */
#include "reports/stock/staleseek/quickreport1.h"

namespace Staleseek {

namespace {

constexpr double PageWidth = 297 - 2 * 10;
// LeftPixels holds one entry more than this; the extra one is only the right edge of the last
// column.
constexpr int PrintedColumns = 11;
// Where each column starts on the form, in pixels (Arial 11 pixels a line).
const int LeftPixels[PrintedColumns + 1] = {2, 88, 154, 230, 306, 382, 458, 535, 610, 683, 755, 830};
constexpr double MmPerPixel = 0.334;  // the 830 pixels across the page

// A column reaches to the start of the next, less a gap of 1 mm. Column 1 starts at 88 * 0.334 =
// 29.4 mm and is 66 * 0.334 - 1 = 21.0 mm wide.
QRectF columnRect(int column, double top, double height)
{
    const double left = LeftPixels[column] * MmPerPixel;
    return QRectF(left, top, (LeftPixels[column + 1] - LeftPixels[column]) * MmPerPixel - 1, height);
}

} // namespace

TQuickReport1::TQuickReport1()
{
    setTitle(QStringLiteral("Locate Aged Items By Suppliers Report"));
    pageSetup().orientation = QPageLayout::Landscape;
    pageSetup().marginsMm = QMarginsF(10, 10, 10, 10);

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(26);
    QRLabelTitle = AddPrintLabel(header, QRectF(0, 0, 220, 10), 24, true);
    QRImage1 = header.addImage(QRectF(PageWidth - 40, 0, 40, 16));
    for (int column = 0; column < PrintedColumns; ++column)
        HeaderLabels << AddPrintLabel(header, columnRect(column, 19, 5), 8, true);
    header.addLine(QRectF(0, 25, PageWidth, 0));

    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(4.5);
    for (int column = 0; column < PrintedColumns; ++column) {
        // A long supplier name stops at the SKU column.
        ReportElement *cell = AddPrintLabel(detail, columnRect(column, 0.3, 4), 7);
        cell->setElides(true);
        DetailLabels.insert(column, cell);
    }

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(8);
    footer.addLine(QRectF(0, 1, PageWidth, 0));
    QRLabelFooterTitle = AddPrintFooterLine(footer, 2.5, PageWidth);
}

void TQuickReport1::BeforePrint()
{
    ReportForm::BeforePrint();
    // The footer takes the title at print time, so a title set after construction shows there too.
    QRLabelFooterTitle->setText(title());
}

} // namespace Staleseek
