#include "office/products/costdial/pricereport.h"

#include "office/products/costdial/pricegridmodel.h"
#include "platform/messages/messages.h"
#include "platform/report/reportpreview.h"

namespace {

constexpr double Margin = 10;
constexpr double PrintableWidth = 297 - 2 * Margin;

// Column widths in millimetres, in grid-column order (277 in all).
constexpr double Widths[] = {21, 22, 24, 52, 26, 30, 12, 22, 22, 22, 12, 12};

ReportElement *label(ReportBand &band, const QRectF &rect, double points, bool bold)
{
    ReportElement *element = band.addLabel(rect);
    element->setFont(QStringLiteral("Arial"), points, bold);
    return element;
}

} // namespace

PriceReport::PriceReport()
{
    setTitle(QStringLiteral("Prices Manager Report"));
    pageSetup().paper = QPageSize::A4;
    pageSetup().orientation = QPageLayout::Landscape;
    pageSetup().marginsMm = QMarginsF(Margin, Margin, Margin, Margin);
    pageSetup().columns = 1;

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(17);
    QRLabelTitle = label(header, QRectF(0, 1, PrintableWidth, 9), 18, true);
    QRLabelTitle->setText(title());
    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(4);
    double left = 0;
    for (int column = 0; column < PriceGridModel::ColumnCount; ++column) {
        const Qt::Alignment alignment = (column <= PriceGridModel::Vat ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
        ReportElement *caption = label(header, QRectF(left + 0.5, 12, Widths[column] - 1, 4), 8, true);
        caption->setAlignment(alignment);
        caption->setElides(true);
        HeaderLabels << caption;
        ReportElement *cell = label(detail, QRectF(left + 0.5, 0.3, Widths[column] - 1, 3.4), 7, false);
        cell->setAlignment(alignment);
        cell->setElides(true);
        DetailLabels << cell;
        left += Widths[column];
    }
    header.addLine(QRectF(0, 16.5, PrintableWidth, 0));

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(8);
    footer.addLine(QRectF(0, 0.5, PrintableWidth, 0));
    ReportElement *printed = footer.addPrintDateTime(QRectF(0, 2, 80, 5), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    printed->setFont(QStringLiteral("Arial"), 8);
    ReportElement *page = footer.addPageNumber(QRectF(PrintableWidth - 60, 2, 60, 5), QStringLiteral("Page %1 of %2"));
    page->setFont(QStringLiteral("Arial"), 8);
    page->setAlignment(Qt::AlignRight | Qt::AlignTop);

    setBeforePrint([this] { QuickRepBeforePrint(); });
    setNeedData([this] { return QuickRepNeedData(); });
}

void PriceReport::QuickRepBeforePrint()
{
    QRLabelTitle->setText(title());
    for (int column = 0; column < HeaderLabels.size(); ++column)
        HeaderLabels.at(column)->setText(PriceGridModel::headers().at(column));
    RowCounter = -1;
}

bool PriceReport::QuickRepNeedData()
{
    ++RowCounter;
    if (!Grid || RowCounter >= Grid->size())
        return false;
    const QStringList &row = Grid->at(RowCounter);
    for (int column = 0; column < DetailLabels.size(); ++column)
        DetailLabels.at(column)->setText(row.value(column));
    return true;
}

int PriceReport::Preview(QWidget *parent)
{
    ReportPreview window(layout(), title(), parent);
    return Dialogs::exec(window);
}
