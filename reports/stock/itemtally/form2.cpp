#include "reports/stock/itemtally/form2.h"

#include "reports/stock/itemtally/itemsales.h"

namespace Itemtally {

namespace {

constexpr double PageWidth = 297 - 2 * 12.7;

// The detail labels left to right: the grid column each shows (-1: none), width, alignment.
struct Slot
{
    int column;
    double width;
    Qt::Alignment alignment;
};

constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignTop;

// 271.6 mm across: the first column holds "OVERALL TOTALS" in bold, the empty labels at the
// right end take almost nothing.
const Slot Slots[] = {
    {0, 24, Qt::AlignHCenter | Qt::AlignTop},  // QRLabelPLU
    {1, 28, Left},                             // QRLabelGroup
    {2, 50, Left},                             // QRLabelStyle
    {3, 28, Left},                             // QRLabelColour
    {5, 12, Left},                             // QRLabelSize: the quantity
    {4, 14, Left},                             // QRLabelDesc: the VAT rate
    {6, 18, Left},                             // QRLabelCategory: the cost
    {7, 19, Right},                            // QRLabelVATRate
    {8, 19, Right},                            // QRLabelQty
    {9, 19, Right},                            // QRLabelCost
    {10, 19, Right},                           // QRLabelBeforeVAT
    {11, 17, Right},                           // QRLabelVATSales
    {-1, 1.5, Right},                          // QRLabelSales
    {-1, 1.5, Right},                          // QRLabelProfit
    {-1, 1.5, Right},                          // QRLabelMargin
};

} // namespace

TForm2::TForm2()
{
    setTitle(QStringLiteral("PLU Sales Report"));
    pageSetup().orientation = QPageLayout::Landscape;
    pageSetup().marginsMm = QMarginsF(12.7, 12.7, 12.7, 12.7);

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(20);
    QRLabelTitle = AddPrintLabel(header, QRectF(0, 0, 220, 10), 18, true);
    QRImage1 = header.addImage(QRectF(PageWidth - 40, 0, 40, 16));
    header.addLine(QRectF(0, 18.5, PageWidth, 0));

    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(3.6);
    double left = 0;
    for (const Slot &slot : Slots) {
        ReportElement *label = AddPrintLabel(detail, QRectF(left, 0.2, slot.width - 1, 3.4), 6, false, QString(), slot.alignment);
        label->setElides(true);
        m_labels << label;
        if (slot.column >= 0)
            DetailLabels.insert(slot.column, label);
        left += slot.width;
    }

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(12);
    footer.addLine(QRectF(0, 1, PageWidth, 0));
    QRLabelDates = AddPrintLabel(footer, QRectF(0, 2, 100, 4), 7);
    QRLabelFooterTitle = AddPrintFooterLine(footer, 6.5, PageWidth);
}

void TForm2::BeforePrint()
{
    Report1Form::BeforePrint();
    QRLabelFooterTitle->setText(title());
}

void TForm2::FillDetail(int row)
{
    copyRow(row);
    const bool bold = ItemSalesReport::IsBoldRow(Grid->cell(0, row));
    for (ReportElement *label : std::as_const(m_labels))
        SetLabelBold(label, bold);
}

} // namespace Itemtally
