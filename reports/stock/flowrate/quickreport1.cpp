/*
 * Sets out the landscape page of the sell-through report in millimetres: title and image,
 * captions, one detail line and a footer with totals. Three small functions give each column its
 * place, width and alignment, so captions, cells and totals stay in line. Grid rows and the texts
 * of TotalLabels come from outside; BeforePrint adds only the footer title.
 */
#include "reports/stock/flowrate/quickreport1.h"

namespace Flowrate {

namespace {

constexpr double PageWidth = 297 - 2 * 10;
constexpr int PrintedColumns = 9;
// One wide column for the group and eight narrow ones fill the page exactly: 61 + 8 * 27 = 277.
constexpr double FirstWidth = 61;
constexpr double OtherWidth = 27;

double columnLeft(int column)
{
    // Column 3, for example, starts at 61 + 2 * 27 = 115 mm.
    return column == 0 ? 0 : FirstWidth + (column - 1) * OtherWidth;
}

double columnWidth(int column)
{
    return column == 0 ? FirstWidth : OtherWidth;
}

Qt::Alignment columnAlignment(int column)
{
    return column == 0 ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignHCenter | Qt::AlignTop;
}

} // namespace

TQuickReport1::TQuickReport1()
{
    setTitle(QStringLiteral("Sell Through Report"));
    pageSetup().orientation = QPageLayout::Landscape;
    pageSetup().marginsMm = QMarginsF(10, 10, 10, 10);

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(26);
    QRLabelTitle = AddPrintLabel(header, QRectF(0, 0, 220, 10), 18, true);
    QRImage1 = header.addImage(QRectF(PageWidth - 40, 0, 40, 16));
    // Each label is 1 mm narrower than its column, which keeps neighbouring texts apart.
    for (int column = 0; column < PrintedColumns; ++column)
        HeaderLabels << AddPrintLabel(header, QRectF(columnLeft(column), 19, columnWidth(column) - 1, 5), 9, true, QString(),
                                      columnAlignment(column));
    header.addLine(QRectF(0, 25, PageWidth, 0));

    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(5);
    // The ninth column has no grid column: it prints empty, as its caption does.
    for (int column = 0; column < PrintedColumns; ++column)
        DetailLabels.insert(column, AddPrintLabel(detail, QRectF(columnLeft(column), 0.4, columnWidth(column) - 1, 4.4), 9,
                                                  false, QString(), columnAlignment(column)));

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(14);
    footer.addLine(QRectF(0, 1, PageWidth, 0));
    AddPrintLabel(footer, QRectF(0, 2.5, FirstWidth - 2, 5), 9, true,
                  QStringLiteral("Totals:"), Qt::AlignRight | Qt::AlignTop);
    // Covers grid columns 1 to 6, so TotalLabels[0] stands under column 1; the form fills the
    // labels by that index.
    for (int column = 1; column <= 6; ++column)
        TotalLabels << AddPrintLabel(footer, QRectF(columnLeft(column), 2.5, columnWidth(column) - 1, 5), 9, true, QString(),
                                     Qt::AlignHCenter | Qt::AlignTop);
    QRLabelFooterTitle = AddPrintFooterLine(footer, 9, PageWidth);
}

void TQuickReport1::BeforePrint()
{
    ReportForm::BeforePrint();
    // Copied at print time, because the form changes the title to name the grouping.
    QRLabelFooterTitle->setText(title());
}

} // namespace Flowrate
