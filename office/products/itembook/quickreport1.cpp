#include "office/products/itembook/quickreport1.h"

#include "platform/messages/messages.h"
#include "platform/report/reportpreview.h"

namespace {

constexpr double Margin = 12.7;
constexpr double PrintableWidth = 297 - 2 * Margin;   // 271.6
constexpr double PrintableHeight = 210 - 2 * Margin;  // 184.6

struct Column
{
    const char *caption;
    double left;
    double width;
};

// Captions and where they stand on the printable width, in grid-column order.
constexpr Column Columns[] = {
    {"PLU:", 2.0, 15.5},          {"SUPPLIER:", 17.2, 16.9}, {"SKU:", 34.1, 21.2},
    {"SERIAL NO:", 55.0, 23.5},   {"DESCRIPTION:", 80.7, 34.2}, {"EXTERNAL CODE:", 117.3, 23.6},
    {"CATEGORY:", 143.8, 15.9},   {"DEPARTMENT:", 161.6, 18.1}, {"BRAND:", 181.7, 17.0},
    {"VAT:", 200.6, 16.3},        {"COST:", 219.4, 16.3},    {"MARKUP:", 237.7, 14.8},
    {"RETAIL:", 254.4, 16.1},
};

ReportElement *label(ReportBand &band, const QRectF &rect, double points, bool bold, const QString &text = QString())
{
    ReportElement *element = band.addLabel(rect, text);
    element->setFont(QStringLiteral("Arial"), points, bold);
    return element;
}

} // namespace

TQuickReport1::TQuickReport1()
{
    setTitle(QStringLiteral("Products File"));
    pageSetup().paper = QPageSize::A4;
    pageSetup().orientation = QPageLayout::Landscape;
    pageSetup().marginsMm = QMarginsF(Margin, Margin, Margin, Margin);
    pageSetup().columns = 1;

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(17);
    QRLabelTitle = label(header, QRectF(2, 1.5, PrintableWidth - 4, 9), 18, true);
    for (const Column &column : Columns)
        label(header, QRectF(column.left, 11.5, column.width, 3), 6, true, QString::fromLatin1(column.caption));
    header.addLine(QRectF(0, 15.5, PrintableWidth, 0));

    // Long texts wrap inside their column; the line grows to hold them.
    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(3.2);
    for (const Column &column : Columns) {
        ReportElement *cell = label(detail, QRectF(column.left, 0.4, column.width, 2.8), 6, false);
        cell->setWordWrap(true);
        cell->setStretches(true);
        DetailLabels << cell;
    }

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(8);
    footer.addLine(QRectF(0, 0.5, PrintableWidth, 0));
    ReportElement *printed = footer.addPrintDateTime(QRectF(2, 2, 80, 5), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    printed->setFont(QStringLiteral("Arial"), 10);
    ReportElement *page = footer.addPageNumber(QRectF(PrintableWidth - 62, 2, 60, 5), QStringLiteral("Page %1"));
    page->setFont(QStringLiteral("Arial"), 10);
    page->setAlignment(Qt::AlignRight | Qt::AlignTop);

    setBeforePrint([this] { QuickRepBeforePrint(); });
    setNeedData([this] { return QuickRepNeedData(); });
}

void TQuickReport1::QuickRepBeforePrint()
{
    RowCounter = -1;
}

bool TQuickReport1::QuickRepNeedData()
{
    ++RowCounter;
    if (!Grid || RowCounter >= Grid->size())
        return false;
    const QStringList &row = Grid->at(RowCounter);
    for (int column = 0; column < DetailLabels.size(); ++column)
        DetailLabels.at(column)->setText(row.value(column));
    return true;
}

ReportDocument TQuickReport1::FramedLayout()
{
    ReportDocument document = layout();
    const QRectF frame(Margin, Margin, PrintableWidth, PrintableHeight);
    const QList<QRectF> sides{QRectF(frame.topLeft(), frame.topRight()), QRectF(frame.bottomLeft(), frame.bottomRight()),
                              QRectF(frame.topLeft(), frame.bottomLeft()), QRectF(frame.topRight(), frame.bottomRight())};
    for (ReportPage &page : document.pages()) {
        for (const QRectF &side : sides) {
            ReportItem line;
            line.kind = ReportItem::Kind::Line;
            line.band = BandKind::PageHeader;
            line.rect = side;
            page.items.append(line);
        }
    }
    return document;
}

int TQuickReport1::Preview(QWidget *parent)
{
    ReportPreview window(FramedLayout(), title(), parent);
    return Dialogs::exec(window);
}

bool TQuickReport1::WritePdf(const QString &fileName)
{
    return FramedLayout().writePdf(fileName);
}
