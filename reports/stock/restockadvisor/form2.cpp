#include "reports/stock/restockadvisor/form2.h"

#include "reports/stock/restockadvisor/reorderadvice.h"

namespace Restockadvisor {

namespace {

constexpr double PageWidth = 297 - 2 * 10;
// Pixels of the form as millimetres: the description 160 wide, the others 80 or 82.
const double Widths[] = {28, 28, 28, 28, 42, 28, 28, 28, 28};

} // namespace

TForm2::TForm2()
{
    setTitle(QStringLiteral("Advanced Re-Order by Min/Max Reports"));
    pageSetup().orientation = QPageLayout::Landscape;
    pageSetup().marginsMm = QMarginsF(10, 10, 10, 10);

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(26);
    QRLabelTitle = AddPrintLabel(header, QRectF(0, 0, 220, 10), 18, true);
    QRImage1 = header.addImage(QRectF(PageWidth - 40, 0, 40, 16));
    AddPrintLabel(header, QRectF(0, 13, 25, 5), 10, true, QStringLiteral("SUPPLIER:"), Qt::AlignLeft | Qt::AlignTop);
    QRLabelSupplier = AddPrintLabel(header, QRectF(25, 13, 70, 5), 10);
    AddPrintLabel(header, QRectF(100, 13, 25, 5), 10, true, QStringLiteral("ORDER TO:"), Qt::AlignLeft | Qt::AlignTop);
    QRLabelOrderTo = AddPrintLabel(header, QRectF(125, 13, 40, 5), 10);
    header.addLine(QRectF(0, 24, PageWidth, 0));

    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(5);
    double left = 0;
    for (int column = 0; column < ReorderAdviceReport::ColumnCount; ++column) {
        DetailLabels.insert(column, AddPrintLabel(detail, QRectF(left, 0.4, Widths[column] - 1, 4.4), 8, false, QString(),
                                                  Qt::AlignHCenter | Qt::AlignTop));
        left += Widths[column];
    }

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(14);
    footer.addLine(QRectF(0, 1, PageWidth, 0));
    AddPrintLabel(footer, QRectF(0, 2.5, 32, 5), 10, true, QStringLiteral("Overall Totals:"), Qt::AlignLeft | Qt::AlignTop);
    QRLabelOverallTotal = AddPrintLabel(footer, QRectF(32, 2.5, 40, 5), 10, true);
    QRLabelFooterTitle = AddPrintFooterLine(footer, 9, PageWidth);
}

void TForm2::BeforePrint()
{
    Report1Form::BeforePrint();
    QRLabelSupplier->setText(SupplierText);
    QRLabelOrderTo->setText(OrderToText);
    QRLabelOverallTotal->setText(OverallTotalText);
    QRLabelFooterTitle->setText(title());
}

void TForm2::FillDetail(int row)
{
    copyRow(row);
    const bool bold = ReorderAdviceReport::IsBoldRow(Grid->row(row));
    for (ReportElement *label : std::as_const(DetailLabels))
        SetLabelBold(label, bold);
}

} // namespace Restockadvisor
