/*
 * Lays out the landscape page of the supplier performance report and fills it from the run's grid.
 * The constructor builds the bands once and places captions and detail labels by the same column
 * widths, so headings and figures stay aligned. FillDetail then refills those same labels for a
 * grid row and takes the row's weight from the marker column. The report's column numbers link it
 * all: they pick the width, the caption and the detail label.
 */
#include "reports/stock/vendorscore/formreport.h"

#include "reports/stock/vendorscore/supplierperformance.h"

namespace Vendorscore {

namespace {

// The width of A4 landscape in millimetres less the left and right margins set in the constructor;
// change them together.
constexpr double PageWidth = 297 - 2 * 10;
constexpr double GroupWidth = 33;

using Report = SupplierPerformanceReport;

// The widths add up to PageWidth exactly: 33 for the group, 4 percentages at 10, 8 costs at 15 and
// 8 quantities at 10.5 give 33 + 40 + 120 + 84 = 277. Widening one column means narrowing another,
// or the last ones run over the right margin.
double columnWidth(int column)
{
    switch (column) {
    case Report::Group:
        return GroupWidth;
    case Report::DelPercent:
    case Report::RetPercent:
    case Report::FullPercent:
    case Report::DiscPercent:
        return 10;
    case Report::OrdCost:
    case Report::DelCost:
    case Report::RetCost:
    case Report::AvlCost:
    case Report::FullCost:
    case Report::DiscCost:
    case Report::CustCost:
    case Report::UnsoldCost:
        return 15;
    default:
        return 10.5;
    }
}

// Sums the widths of the columns before this one, so DelPercent starts at 33 + 10.5 + 15 = 58.5.
double columnLeft(int column)
{
    double left = 0;
    for (int before = 0; before < column; ++before)
        left += columnWidth(before);
    return left;
}

// A heading over neighbouring columns; first and last both belong to it.
struct Block
{
    const char *caption;
    int first;
    int last;
};

const Block Blocks[] = {{"Ordered", Report::OrdQty, Report::OrdCost},
                        {"Delivered", Report::DelPercent, Report::DelCost},
                        {"Returned To Supplier", Report::RetPercent, Report::RetCost},
                        {"Available", Report::AvlQty, Report::AvlCost},
                        {"Sold Full Price", Report::FullPercent, Report::FullCost},
                        {"Sold Discount", Report::DiscPercent, Report::DiscCost},
                        {"Returns", Report::CustQty, Report::CustCost},
                        {"Unsold", Report::UnsoldQty, Report::UnsoldCost}};

QString columnCaption(int column)
{
    switch (column) {
    case Report::DelPercent:
    case Report::RetPercent:
    case Report::FullPercent:
    case Report::DiscPercent:
        return QStringLiteral("%");
    case Report::OrdCost:
    case Report::DelCost:
    case Report::RetCost:
    case Report::AvlCost:
    case Report::FullCost:
    case Report::DiscCost:
    case Report::CustCost:
    case Report::UnsoldCost:
        return QStringLiteral("Cost");
    default:
        return QStringLiteral("Qty");
    }
}

} // namespace

TFormReport::TFormReport() : Report1Form(0)
{
    pageSetup().orientation = QPageLayout::Landscape;
    pageSetup().marginsMm = QMarginsF(10, 10, 10, 10);

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(30);
    QRLabelTitle = AddPrintLabel(header, QRectF(0, 0, 220, 9), 16, true);
    QRLabelDates = AddPrintLabel(header, QRectF(0, 9.5, 120, 5), 9);
    QRImage1 = header.addImage(QRectF(PageWidth - 40, 0, 40, 16));
    QRLabelMGroup = AddPrintLabel(header, QRectF(0, 18, GroupWidth, 4.5), 7.5, true);
    for (const Block &block : Blocks) {
        const double left = columnLeft(block.first);
        // Delivered, for example, starts at 58.5 and is 10 + 10.5 + 15 = 35.5 wide.
        const double width = columnLeft(block.last) + columnWidth(block.last) - left;
        AddPrintLabel(header, QRectF(left, 18, width, 4.5), 7.5, true,
                      QLatin1String(block.caption), Qt::AlignHCenter | Qt::AlignTop);
        // Drawn 1 mm short at both ends, so the lines of neighbouring blocks do not run together.
        header.addLine(QRectF(left + 1, 22.5, width - 2, 0));
    }
    for (int column = Report::OrdQty; column <= Report::UnsoldCost; ++column)
        AddPrintLabel(header, QRectF(columnLeft(column), 23, columnWidth(column) - 0.8, 4.5), 7, true, columnCaption(column),
                      Qt::AlignRight | Qt::AlignTop);
    header.addLine(QRectF(0, 28.5, PageWidth, 0));

    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(4.2);
    // Stops before BoldMarker, which only steers the weight of a row and is not printed.
    for (int column = Report::Group; column <= Report::UnsoldCost; ++column) {
        const Qt::Alignment alignment = column == Report::Group ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignRight | Qt::AlignTop;
        DetailLabels.insert(column, AddPrintLabel(detail, QRectF(columnLeft(column), 0.2, columnWidth(column) - 0.8, 4),
                                                  7, false, QString(), alignment));
    }

    ReportBand &summary = band(BandKind::Summary);
    summary.setHeight(34);
    summary.addLine(QRectF(0, 1.5, PageWidth, 0));
    AddPrintLabel(summary, QRectF(0, 4, 80, 5), 9, true, QStringLiteral("Summary"), Qt::AlignLeft | Qt::AlignTop);
    const char *const formulas[] = {"Delivered % = Delivered Qty / Ordered Qty",
                                    "Returned % = Returned Qty / Delivered Qty",
                                    "Sold Full Price % = Sold Full Price Qty / Available Qty",
                                    "Sold Discount % = Sold Discount Qty / Available Qty",
                                    "Unsold = Available - Sold Full Price - Sold Discount + Ret By Cust"};
    // The five lines, 4.6 apart, end at 28.4 + 4.5 = 32.9, just inside the band's 34; a sixth
    // needs a higher band.
    double top = 10;
    for (const char *formula : formulas) {
        AddPrintLabel(summary, QRectF(0, top, 160, 4.5), 8, false, QLatin1String(formula), Qt::AlignLeft | Qt::AlignTop);
        top += 4.6;
    }

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(8);
    footer.addLine(QRectF(0, 1, PageWidth, 0));
    QRLabelFooterTitle = AddPrintFooterLine(footer, 2.5, PageWidth);
}

void TFormReport::BeforePrint()
{
    Report1Form::BeforePrint();
    // The title is handed over after construction, so the footer can take it only now.
    QRLabelFooterTitle->setText(title());
}

void TFormReport::FillDetail(int row)
{
    copyRow(row);
    const bool bold = Grid->cell(Report::BoldMarker, row) == QLatin1String("1");
    // Set for plain rows too: the labels are reused from row to row, and bold would otherwise stay
    // on.
    for (ReportElement *label : std::as_const(DetailLabels))
        SetLabelBold(label, bold);
}

} // namespace Vendorscore
