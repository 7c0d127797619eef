#include "reports/sales/dayclose/quickreport1.h"

#include "platform/report/reportfonts.h"

#include <algorithm>

namespace {

constexpr double PageWidth = 297 - 2 * 10;
// The detail line: the caption from NameLeft to AmountLeft, or on a name line the names up to
// CountLeft and the count, whole, from there; the amount from AmountLeft.
constexpr double NameLeft = 2;
constexpr double CountLeft = 76;
constexpr double AmountLeft = 92;
constexpr double AmountWidth = 30;
constexpr double DetailTop = 0.2;
constexpr double DetailHeight = 3.8;
constexpr double DetailPoints = 8.5;
constexpr double Gap = 1;
// Between a department's category and its name.
const QString Separator = QStringLiteral("- ");

double textWidthMm(const ReportElement *label, const QString &text)
{
    return ReportFonts::cachedDotFont(label->font()).metrics.horizontalAdvance(text) / ReportFonts::DotsPerMm;
}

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
    DetailLabels.insert(0, label(detail, QRectF(NameLeft, DetailTop, AmountLeft - NameLeft, DetailHeight), DetailPoints));
    DetailLabels.insert(1, label(detail, QRectF(AmountLeft, DetailTop, AmountWidth, DetailHeight), DetailPoints, false,
                                 Qt::AlignRight | Qt::AlignTop));
    QRLabelName = label(detail, QRectF(NameLeft, DetailTop, CountLeft - Gap - NameLeft, DetailHeight), DetailPoints);
    QRLabelDepartment = label(detail, QRectF(CountLeft - Gap, DetailTop, 0, DetailHeight), DetailPoints);
    QRLabelCount = label(detail, QRectF(CountLeft, DetailTop, AmountLeft - Gap - CountLeft, DetailHeight), DetailPoints,
                         false, Qt::AlignRight | Qt::AlignTop);
    // A count is a figure: never cut.
    QRLabelCount->setElides(false);

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(9);
    footer.addLine(QRectF(0, 1, PageWidth, 0));
    footer.addPageNumber(QRectF(0, 3, 60, 5), QStringLiteral("Page %1"))->setFont(QStringLiteral("Arial"), 9);
    QRLabelDateTime = footer.addPrintDateTime(QRectF(PageWidth - 60, 3, 60, 5));
    QRLabelDateTime->setFont(QStringLiteral("Arial"), 9);
    QRLabelDateTime->setAlignment(Qt::AlignRight | Qt::AlignTop);
}

bool TQuickReport1::NeedData()
{
    if (!ReportForm::NeedData())
        return false;
    const auto line = NameLines.constFind(RowCounter);
    if (line != NameLines.cend())
        DetailLabels.value(0)->setText(QString());
    fillNameLine(line != NameLines.cend() ? &line.value() : nullptr);
    return true;
}

void TQuickReport1::fillNameLine(const ZTakingsNameLine *line)
{
    QRLabelName->setText(line ? line->names.value(0) : QString());
    QRLabelDepartment->setText(line && line->names.size() > 1 ? Separator + line->names.at(1) : QString());
    QRLabelCount->setText(line ? QString::number(line->count) : QString());

    // The name's room, shared by a department's category and name: each takes what it needs
    // when both fit, otherwise the shorter keeps its width up to half the room and the longer
    // is cut to the rest.
    const double room = CountLeft - Gap - NameLeft;
    double nameWidth = room;
    if (!QRLabelDepartment->text().isEmpty()) {
        const double category = textWidthMm(QRLabelName, QRLabelName->text() + QLatin1Char(' '));
        const double department = textWidthMm(QRLabelDepartment, QRLabelDepartment->text());
        const double half = room / 2;
        if (category + department <= room || category <= half)
            nameWidth = std::min(category, room - std::min(department, half));
        else
            nameWidth = room - std::min(department, half);
    }
    QRLabelName->setRect(QRectF(NameLeft, DetailTop, nameWidth, DetailHeight));
    QRLabelDepartment->setRect(QRectF(NameLeft + nameWidth, DetailTop, room - nameWidth, DetailHeight));
}
