/*
 * Lays out the landscape page on which a sales analysis is printed: a page header, a detail line
 * and a footer with the totals. The constructor creates the labels and keeps pointers to them, so
 * that their texts can be filled in before printing. BeforePrint then repeats the title in the
 * footer, and NeedData fits the texts of the detail labels. Positions are in millimetres.
 */
#include "reports/sales/analysis/analysisprintform.h"

namespace {

constexpr double PageWidth = 297 - 2 * 10;
// The form's own units to millimetres: its 820 units span the printable width.
constexpr double Scale = PageWidth / 820;
// Left edges by printed position, in the form's units. The closest two are 62 apart, so labels 60
// wide do not overlap, and the last one ends at 818 of 820.
const QList<int> Places = {2, 65, 128, 191, 254, 317, 380, 443, 506, 569, 632, 696, 758};


} // namespace

const QList<int> &SalesAnalysisPrintForm::PrintedColumnOrder()
{
    static const QList<int> order = {0, 1, 2, 3, 4, 5, 7, 6, 8, 9, 11, 10, 12};
    return order;
}

SalesAnalysisPrintForm::SalesAnalysisPrintForm()
{
    pageSetup().orientation = QPageLayout::Landscape;

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(30);
    QRLabelTitle = AddPrintLabel(header, QRectF(0, 0, 180, 9), 16, true);
    QRImage1 = header.addImage(QRectF(PageWidth - 40, 0, 40, 17));
    AddPrintLabel(header, QRectF(0, 11, 22, 5), 10, true, QStringLiteral("Start Date:"));
    QRLabelStartDate = AddPrintLabel(header, QRectF(22, 11, 30, 5), 10);
    AddPrintLabel(header, QRectF(55, 11, 20, 5), 10, true, QStringLiteral("End Date:"));
    QRLabelEndDate = AddPrintLabel(header, QRectF(75, 11, 30, 5), 10);
    for (int column = 0; column < Places.size(); ++column) {
        // The order list maps a position to a column, and indexOf turns that round: grid column 6
        // stands at position 7, so it starts at 443 * 277 / 820, about 149.6 mm.
        const double x = Places[PrintedColumnOrder().indexOf(column)] * Scale;
        HeaderLabels << AddPrintLabel(header, QRectF(x, 23, 60 * Scale, 5), 8, true);
    }
    header.addLine(QRectF(0, 28.5, PageWidth, 0));

    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(4.2);
    for (int column = 0; column < Places.size(); ++column) {
        const double x = Places[PrintedColumnOrder().indexOf(column)] * Scale;
        DetailLabels.insert(column, AddPrintLabel(detail, QRectF(x, 0.2, 60 * Scale, 4), 8));
    }

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(20);
    footer.addLine(QRectF(0, 1, PageWidth, 0));
    const QStringList captions = {"Sales:", "Discounts:", "NSP:", "NET:", "COST:", "PROFIT:", "MARGIN:", "UNITS:", "VAT:"};
    QList<ReportElement **> values = {&QRLabelSales, &QRLabelDiscounts, &QRLabelNSP,   &QRLabelNET, &QRLabelCost,
                                      &QRLabelProfit, &QRLabelMargin,  &QRLabelUnits, &QRLabelVAT};
    // Two rows of five, so each total has room for the figures of a large shop's year.
    constexpr int PerRow = 5;
    const double step = PageWidth / PerRow;
    // Captions and values pair by index, so both lists must keep the same order. Index 7, the
    // units, gives x = 2 * 55.4 = 110.8 and y = 3 + 5 = 8.
    for (int index = 0; index < captions.size(); ++index) {
        const double x = (index % PerRow) * step;
        const double y = 3 + (index / PerRow) * 5;
        AddPrintLabel(footer, QRectF(x, y, 17, 5), 8, true, captions[index]);
        *values[index] = AddPrintLabel(footer, QRectF(x + 17, y, step - 18, 5), 8);
    }
    footer.addPageNumber(QRectF(0, 14, 40, 5), QStringLiteral("Page %1 of %2"))->setFont(QStringLiteral("Arial"), 8);
    QRLabelDateTime = footer.addPrintDateTime(QRectF(PageWidth / 2 - 30, 14, 60, 5));
    QRLabelDateTime->setFont(QStringLiteral("Arial"), 8);
    QRLabelDateTime->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QRLabelReportTitle = AddPrintLabel(footer, QRectF(PageWidth - 80, 14, 80, 5), 8, false, QString(), Qt::AlignRight | Qt::AlignTop);
}

void SalesAnalysisPrintForm::BeforePrint()
{
    ReportForm::BeforePrint();
    // The title is set after construction, so the footer can take it over only now.
    QRLabelReportTitle->setText(title());
}

bool SalesAnalysisPrintForm::NeedData()
{
    if (!ReportForm::NeedData())
        return false;
    // Fitting waits until the base call has succeeded; when that returns false, the labels are
    // left alone.
    for (ReportElement *label : std::as_const(DetailLabels))
        FitLabelText(label);
    return true;
}
