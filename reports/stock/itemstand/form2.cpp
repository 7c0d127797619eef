/*
 * Lays out the printed stock list: title and image in the page header, one small line per grid
 * row, and the overall total in the footer. The constructor builds the bands once; BeforePrint and
 * FillDetail then only change texts and bold type.
 */
#include "reports/stock/itemstand/form2.h"

#include "reports/stock/itemstand/itemstock.h"

namespace Itemstand {

namespace {

// A4 landscape less both margins: 297 - 25.4 = 271.6 mm.
constexpr double PageWidth = 297 - 2 * 12.7;
// The form's widths (65 for columns 1 to 6, 138, 55, 55) spread over the landscape page; the
// first column is wider than the form's 50, so "OVERALL TOTALS:" in bold stays in it.
const double Widths[] = {62, 65, 65, 65, 65, 65, 65, 138, 55, 55};
constexpr double FormWidth = 62 + 6 * 65 + 138 + 55 + 55;
// The widths add up to 700, so one unit is 0.388 mm and the 138 column prints about 53.5 mm wide.
constexpr double Scale = PageWidth / FormWidth;

} // namespace

TForm2::TForm2()
{
    setTitle(QStringLiteral("PLU Stock Report"));
    pageSetup().orientation = QPageLayout::Landscape;
    pageSetup().marginsMm = QMarginsF(12.7, 12.7, 12.7, 12.7);

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(20);
    QRLabelTitle = AddPrintLabel(header, QRectF(0, 0, 220, 10), 18, true);
    QRImage1 = header.addImage(QRectF(PageWidth - 40, 0, 40, 16));
    header.addLine(QRectF(0, 18.5, PageWidth, 0));

    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(3.8);
    double left = 0;
    for (int column = 0; column < ItemStockReport::ColumnCount; ++column) {
        // Each label is 0.4 mm narrower than its column on both sides, which keeps neighbouring
        // texts apart.
        const double width = Widths[column] * Scale;
        ReportElement *label = AddPrintLabel(detail, QRectF(left + 0.4, 0.2, width - 0.8, 3.6), 6, false, QString(),
                                             Qt::AlignHCenter | Qt::AlignTop);
        label->setElides(true);
        DetailLabels.insert(column, label);
        left += width;
    }

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(12);
    footer.addLine(QRectF(0, 1, PageWidth, 0));
    AddPrintLabel(footer, QRectF(0, 2, 30, 4), 8, true, QStringLiteral("Overall Totals:"), Qt::AlignLeft | Qt::AlignTop);
    QRLabelOverallTotals = AddPrintLabel(footer, QRectF(30, 2, 40, 4), 8, true);
    QRLabelFooterTitle = AddPrintFooterLine(footer, 6.5, PageWidth);
}

void TForm2::BeforePrint()
{
    Report1Form::BeforePrint();
    // Taken again before each print, as the title may have changed since construction.
    QRLabelFooterTitle->setText(title());
}

void TForm2::FillDetail(int row)
{
    copyRow(row);
    const bool bold = ItemStockReport::IsBoldRow(Grid->cell(0, row));
    // The labels are reused for each row, so bold must be switched off as well as on.
    for (ReportElement *label : std::as_const(DetailLabels))
        SetLabelBold(label, bold);
}

} // namespace Itemstand
