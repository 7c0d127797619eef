#include "reports/sales/dayclose/quickreport1.h"

namespace {

constexpr double PageWidth = 297 - 2 * 10;

ReportElement *label(ReportBand &band, const QRectF &rect, double points, bool bold = false,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop, const QString &text = QString())
{
    ReportElement *element = band.addLabel(rect, text, alignment);
    element->setFont(QStringLiteral("Arial"), points, bold);
    // A long cashier or department name ends in "…" before its amount.
    element->setElides(true);
    return element;
}

} // namespace

TQuickReport1::TQuickReport1()
{
    setTitle(QStringLiteral("Z Takings Report"));
    pageSetup().orientation = QPageLayout::Landscape;
    pageSetup().columns = 2;
    pageSetup().columnSpacingMm = 0;

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(30);
    QRImage1 = header.addImage(QRectF(0, 0, 40, 17));
    QRLabelTitle = label(header, QRectF(45, 0, 180, 9), 16, true);
    label(header, QRectF(45, 11, 22, 5), 10, true, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Start Date:"));
    QRLabelStartDate = label(header, QRectF(67, 11, 30, 5), 10);
    label(header, QRectF(100, 11, 20, 5), 10, true, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("End Date:"));
    QRLabelEndDate = label(header, QRectF(120, 11, 30, 5), 10);
    QRLabelBranchName = label(header, QRectF(45, 17, 180, 6), 11, true);
    // The header row of the grid (empty in this report) over the first column.
    HeaderLabels << label(header, QRectF(2, 23, 90, 5), 9, true);
    HeaderLabels << label(header, QRectF(92, 23, 30, 5), 9, true, Qt::AlignRight | Qt::AlignTop);
    header.addLine(QRectF(0, 28.5, PageWidth, 0));

    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(4.0);
    DetailLabels.insert(0, label(detail, QRectF(2, 0.2, 90, 3.8), 8.5));
    DetailLabels.insert(1, label(detail, QRectF(92, 0.2, 30, 3.8), 8.5, false, Qt::AlignRight | Qt::AlignTop));

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(9);
    footer.addLine(QRectF(0, 1, PageWidth, 0));
    footer.addPageNumber(QRectF(0, 3, 60, 5), QStringLiteral("Page %1"))->setFont(QStringLiteral("Arial"), 9);
    QRLabelDateTime = footer.addPrintDateTime(QRectF(PageWidth - 60, 3, 60, 5));
    QRLabelDateTime->setFont(QStringLiteral("Arial"), 9);
    QRLabelDateTime->setAlignment(Qt::AlignRight | Qt::AlignTop);
}
