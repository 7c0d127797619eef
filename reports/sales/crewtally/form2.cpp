/*
 * Lays out the printed staff sales report in millimetres. The constructor places the bands once
 * and keeps pointers to the labels whose text changes later. FillDetail then reuses the same
 * eleven cells for each grid row, while the form supplies the overall figures and BeforePrint the
 * footer's title.
 */
#include "reports/sales/crewtally/form2.h"

namespace Crewtally {

namespace {

// A4 landscape less a 10 mm margin on either side: 277 mm.
constexpr double PageWidth = 297 - 2 * 10;
// Turns grid-like pixel widths into paper widths: 65 becomes 19.5 mm, 138 becomes 41.4 mm.
constexpr double MmPerPixel = 0.3;

} // namespace

TForm2::TForm2()
{
    setTitle(QStringLiteral("Staff Sales Report"));
    pageSetup().orientation = QPageLayout::Landscape;

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(20);
    QRLabelTitle = AddPrintLabel(header, QRectF(0, 0, 200, 11), 24, true);
    QRImage1 = header.addImage(QRectF(PageWidth - 40, 0, 40, 17));

    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(4.6);
    double left = 0;
    // The widths add up to 138 + 90 + 9 * 65 = 813 pixels, or 243.9 mm, which fits the 277 mm
    // page.
    for (int column = 0; column < 11; ++column) {
        // The first column holds "OVERALL TOTALS:" in bold within the margins.
        const double width = (column == 7 ? 138 : column == 0 ? 90 : 65) * MmPerPixel;
        ReportElement *cell = AddPrintLabel(detail, QRectF(left, 0.3, width, 4.2), 8, false, QString(),
                                             Qt::AlignHCenter | Qt::AlignTop);
        cell->setElides(true);
        DetailLabels.insert(column, cell);
        left += width;
    }

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(15);
    footer.addLine(QRectF(0, 1, PageWidth, 0));
    const QStringList captions = {"Overall Discount:", "Overall Sold:", "Overall Cost:"};  // as the screen says them
    // Pairs with captions by index. Addresses of the members are stored so that the loop can
    // assign the new labels to them.
    QList<ReportElement **> values = {&QRLabelDiscount, &QRLabelSold, &QRLabelCost};
    for (int index = 0; index < captions.size(); ++index) {
        AddPrintLabel(footer, QRectF(index * 80, 3, 40, 5), 10, true, captions[index]);
        *values[index] = AddPrintLabel(footer, QRectF(index * 80 + 40, 3, 38, 5), 10, true);
    }
    m_footerTitle = AddPrintFooterLine(footer, 10, PageWidth);
}

void TForm2::BeforePrint()
{
    Report1Form::BeforePrint();
    // Taken at print time, so a title set after construction reaches the footer too.
    m_footerTitle->setText(title());
}

void TForm2::FillDetail(int row)
{
    copyRow(row);
    // On paper only the cashiers' totals are bold (the screen shows the headers bold too).
    const bool bold = Grid->cell(0, row) == QLatin1String("TOTALS:");
    // Set for both cases, since the labels are reused and bold would otherwise carry over to the
    // next row.
    for (ReportElement *label : std::as_const(DetailLabels))
        SetLabelBold(label, bold);
}

} // namespace Crewtally
