/*
 * Lays out the VAT report's landscape page once, in the constructor, and refills the same labels
 * for each print. The header takes the title and date range, the detail band has one label per
 * grid column, and the footer pairs five captions with the overall figures. The date and figure
 * labels are created without text here and must be filled before printing. FillDetail then copies
 * one grid row at a time into the detail labels and sets their weight.
 */
#include "reports/sales/taxtally/form2.h"

namespace Taxtally {

namespace {

// The long side of A4 is 297 mm; 10 mm off each end leaves 277.
constexpr double PageWidth = 297 - 2 * 10;
constexpr double Scale = PageWidth / 820;
const QList<int> Places = {2, 70, 138, 206, 275, 343, 411, 479, 618, 686, 753};


} // namespace

// The match is exact, so these captions have to stay the same as those VatSales::Run writes into
// column 0.
bool TForm2::IsBoldRow(const QString &firstCell)
{
    return firstCell == QStringLiteral("VAT RATE:") || firstCell == QStringLiteral("TOTALS:")
        || firstCell == QStringLiteral("OVERALL TOTALS:");
}

TForm2::TForm2()
{
    setTitle(QStringLiteral("VAT Sales Report"));
    pageSetup().orientation = QPageLayout::Landscape;

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(22);
    QRLabelTitle = AddPrintLabel(header, QRectF(0, 0, 180, 9), 16, true);
    QRImage1 = header.addImage(QRectF(PageWidth - 40, 0, 40, 17));
    AddPrintLabel(header, QRectF(0, 11, 28, 5), 10, true, QStringLiteral("DATE RANGE:"));
    QRLabelStartDate = AddPrintLabel(header, QRectF(28, 11, 28, 5), 10);
    AddPrintLabel(header, QRectF(56, 11, 4, 5), 10, false, QStringLiteral("-"));
    QRLabelEndDate = AddPrintLabel(header, QRectF(61, 11, 28, 5), 10);
    header.addLine(QRectF(0, 20, PageWidth, 0));

    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(4.6);
    for (int column = 0; column < Places.size(); ++column)
        DetailLabels.insert(column, AddPrintLabel(detail, QRectF(Places[column] * Scale, 0.3, (column == 7 ? 138 : 65) * Scale, 4), 8));

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(16);
    footer.addLine(QRectF(0, 1, PageWidth, 0));
    const QStringList captions = {"Overall VAT Paid:", "Overall Discount:", "Overall Sold:", "Overall Net Sales:",
                                  "Overall Cost:"};
    // Addresses of the members, so the loop can assign them; the order must follow the captions.
    QList<ReportElement **> values = {&QRLabelTotalVATPaid, &QRLabelDiscount, &QRLabelSold, &QRLabelNetSales, &QRLabelCost};
    // Five captions give 55.4 mm each: 30 for the caption, 24.4 for the value and 1 mm of space.
    const double step = PageWidth / captions.size();
    for (int index = 0; index < captions.size(); ++index) {
        AddPrintLabel(footer, QRectF(index * step, 3, 30, 5), 8, false, captions[index]);
        *values[index] = AddPrintLabel(footer, QRectF(index * step + 30, 3, step - 31, 5), 8, true);
    }
    ReportElement *printed = footer.addPrintDateTime(QRectF(0, 10, 60, 5));
    printed->setFont(QStringLiteral("Arial"), 8);
    QRLabelReportTitle = AddPrintLabel(footer, QRectF(PageWidth / 2 - 40, 10, 80, 5), 8, false, QString(), Qt::AlignHCenter | Qt::AlignTop);
    footer.addPageNumber(QRectF(PageWidth - 40, 10, 40, 5), QStringLiteral("Page %1 of %2"))
        ->setAlignment(Qt::AlignRight | Qt::AlignTop);
}

void TForm2::BeforePrint()
{
    Report1Form::BeforePrint();
    QRLabelReportTitle->setText(title());
}

void TForm2::FillDetail(int row)
{
    copyRow(row);
    // The weight is set both ways on every row, since the labels are reused and a header's bold
    // would otherwise carry over to the days below it.
    const bool bold = IsBoldRow(Grid->cell(0, row));
    for (ReportElement *label : std::as_const(DetailLabels))
        SetLabelBold(label, bold);
}

} // namespace Taxtally
