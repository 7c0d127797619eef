/*
 * Lays out the printed page once, in the constructor, and leaves most labels to be filled later.
 * The detail band has one label for each report column, and the footer has four totals whose label
 * pointers the main form writes to before the preview. The footer line takes over the title just
 * before printing, as the title changes with the run.
 */
#include "reports/stock/shelfworth/formreport.h"

#include "reports/stock/shelfworth/stockevaluation.h"

namespace Shelfworth {

namespace {

// A4 landscape less both 10 mm margins, 277 mm; it has to follow the margins set in the
// constructor.
constexpr double PageWidth = 297 - 2 * 10;
// One width per Column value, 275 mm in all, so a row fits into PageWidth.
const double Widths[] = {45, 55, 25, 30, 30, 30, 30, 30};
const QString Narrow = QStringLiteral("Arial Narrow");

} // namespace

TFormReport::TFormReport()
{
    setTitle(QStringLiteral("Stock Evaluation"));
    pageSetup().orientation = QPageLayout::Landscape;
    pageSetup().marginsMm = QMarginsF(10, 10, 10, 10);

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(20);
    QRLabelTitle = AddPrintLabel(header, QRectF(0, 0, 220, 10), 18, true);
    QRImage1 = header.addImage(QRectF(PageWidth - 40, 0, 40, 16));
    header.addLine(QRectF(0, 18.5, PageWidth, 0));

    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(4.4);
    double left = 0;
    for (int column = 0; column < StockEvaluationReport::ColumnCount; ++column) {
        const Qt::Alignment alignment = column <= StockEvaluationReport::Group ? Qt::AlignLeft | Qt::AlignTop
                                                                               : Qt::AlignHCenter | Qt::AlignTop;
        // The label is 1 mm narrower than its column to keep neighbouring texts apart: Group
        // starts at 45 and is 54 wide, Units starts at 100.
        DetailLabels.insert(column, AddPrintLabel(detail, QRectF(left, 0.2, Widths[column] - 1, 4), 7, false,
                                                  QString(), alignment, Narrow));
        left += Widths[column];
    }

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(18);
    footer.addLine(QRectF(0, 1, PageWidth, 0));
    const struct
    {
        const char *caption;
        ReportElement **value;
    } totals[] = {{"Total Units:", &QRLabelTotalUnits},
                  {"Total Cost:", &QRLabelTotalCost},
                  {"Total Retail:", &QRLabelTotalRetail},
                  {"Gross Profit:", &QRLabelTotalGrossProfit}};
    double x = 0;
    for (const auto &total : totals) {
        AddPrintLabel(footer, QRectF(x, 2.5, 24, 4.5), 8, true, QLatin1String(total.caption), Qt::AlignLeft | Qt::AlignTop);
        *total.value = AddPrintLabel(footer, QRectF(x + 24, 2.5, 40, 4.5), 8);
        // Caption 24, value 40 and a gap of 4; the fourth block starts at 204 and ends at 268,
        // inside the 277.
        x += 68;
    }
    AddPrintLabel(footer, QRectF(0, 7.5, 26, 4.5), 8, true, QStringLiteral("Gross Profit ="), Qt::AlignLeft | Qt::AlignTop);
    AddPrintLabel(footer, QRectF(26, 7.5, 80, 4.5), 8, false,
                  QStringLiteral("Retail Price - Cost Price"), Qt::AlignLeft | Qt::AlignTop);
    QRLabelFooterTitle = AddPrintFooterLine(footer, 13, PageWidth);
}

void TFormReport::BeforePrint()
{
    Report1Form::BeforePrint();
    QRLabelFooterTitle->setText(title());
}

} // namespace Shelfworth
