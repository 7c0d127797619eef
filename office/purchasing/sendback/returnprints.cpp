#include "office/purchasing/sendback/returnprints.h"

namespace {

const QString Arial = QStringLiteral("Arial");

QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

ReportElement *label(ReportBand &band, const QRectF &rect, const QString &text, double points, bool bold,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    ReportElement *element = band.addLabel(rect, text, align);
    element->setFont(Arial, points, bold);
    return element;
}

struct Column
{
    const char *caption;
    double left;
    double width;
    bool right;
};

// The captions in the header band at top, the cells in the detail band; the cells' labels by
// column for feedTable.
QHash<int, ReportElement *> addColumns(ReportBand &header, ReportBand &detail, const Column *columns, int count,
                                       double top, int cells)
{
    QHash<int, ReportElement *> labels;
    for (int c = 0; c < count; ++c) {
        const Column &column = columns[c];
        const Qt::Alignment align = (column.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        label(header, {column.left, top, column.width, 5}, QString::fromLatin1(column.caption), 8, true, align);
        if (c < cells)
            labels.insert(c, label(detail, {column.left, 0.5, column.width - 1, 4}, QString(), 7, false, align));
    }
    return labels;
}

} // namespace

QStringList ReturnsListReport::lineTexts(const ReturnSummary &summary)
{
    return {summary.supplierName, summary.number, summary.reference, dateText(summary.returnDate), summary.reason,
            summary.returnedBy, QString::number(summary.quantity), summary.cost.toText(), summary.retail.toText()};
}

ReturnsListReport::ReturnsListReport(const QList<ReturnSummary> &returns)
{
    setTitle(QStringLiteral("Returns To Supplier"));
    pageSetup().orientation = QPageLayout::Landscape;
    pageSetup().marginsMm = QMarginsF(12.7, 12.7, 12.7, 12.7);
    const double width = 297 - 2 * 12.7;

    qint64 quantity = 0;
    Money cost;
    Money retail;
    QList<QStringList> rows;
    rows.reserve(returns.size());
    for (const ReturnSummary &summary : returns) {
        quantity += summary.quantity;
        cost += summary.cost;
        retail += summary.retail;
        rows.append(lineTexts(summary));
    }

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(19);
    label(header, {0, 0, 100, 9}, title(), 18, true);
    label(header, {105, 2, 22, 5}, QStringLiteral("TOTAL QTY:"), 8, true);
    label(header, {127, 1.5, 25, 5}, QString::number(quantity), 10, false);
    label(header, {155, 2, 24, 5}, QStringLiteral("TOTAL COST:"), 8, true);
    label(header, {179, 1.5, 28, 5}, cost.toText(), 10, false);
    label(header, {210, 2, 27, 5}, QStringLiteral("TOTAL RETAIL:"), 8, true);
    label(header, {237, 1.5, 34, 5}, retail.toText(), 10, false);
    static const Column columns[] = {
        {"SUPPLIER:", 0, 38, false},    {"NO:", 38, 42, false},          {"INV NO/REF:", 80, 36, false},
        {"DATE:", 116, 19, false},      {"REASON:", 135, 50, false},     {"RETURNED BY:", 185, 24, false},
        {"TOTAL QTY:", 209, 18, true},  {"TOTAL COST:", 227, 22, true},  {"TOTAL RETAIL:", 249, 22.6, true},
    };
    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(4.5);
    const QHash<int, ReportElement *> labels = addColumns(header, detail, columns, 9, 12, 9);
    header.addLine({0, 18, width, 0});
    feedTable(rows, labels);

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(7);
    footer.addLine({0, 0.5, width, 0});
    footer.addPrintDateTime({0, 1.5, 60, 5}, QStringLiteral("dd/MM/yyyy hh:mm:ss"))->setFont(Arial, 8);
    ReportElement *page = footer.addPageNumber({width - 50, 1.5, 50, 5}, QStringLiteral("Page %1 of %2"));
    page->setFont(Arial, 8);
    page->setAlignment(Qt::AlignRight | Qt::AlignTop);
}

QStringList ReturnNoteReport::lineTexts(const ReturnLine &line)
{
    return {line.product.plu, line.product.sku, line.product.category, line.product.department, line.product.brand,
            line.product.description, QString::number(line.quantity), line.cost.toText(), QString()};
}

ReturnNoteReport::ReturnNoteReport(const SupplierReturn &ret, const ReturnsAddress &address, const QImage &logo)
{
    setTitle(QStringLiteral("RETURN TO SUPPLIER"));
    pageSetup().orientation = QPageLayout::Landscape;
    pageSetup().marginsMm = QMarginsF(12, 12, 12, 12);
    const double width = 297 - 2 * 12;

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(62);
    label(header, {0, 0, 150, 9}, title(), 18, true);
    // 188 x 62 screen pixels at the form's 96 dots an inch.
    header.addImage({width - 50, 0, 50, 16.4}, logo);

    auto field = [&header](double left, double top, double captionWidth, const char *caption, const QString &text,
                           double textWidth, double height = 5) {
        label(header, {left, top, captionWidth, 5}, QString::fromLatin1(caption), 8, true, Qt::AlignRight | Qt::AlignTop);
        ReportElement *value = label(header, {left + captionWidth + 2, top, textWidth, height}, text, 8, false);
        value->setWordWrap(height > 5);
        return value;
    };
    field(0, 14, 32, "SUPPLIER:", ret.supplierName, 95);
    field(0, 20, 32, "RETURN NO:", ret.number, 95);
    field(0, 26, 32, "RETURN ADDRESS:", address.addressLine(), 95, 9);
    field(0, 37, 32, "INV NO/REF:", ret.reference, 40);
    field(74, 37, 20, "INV DATE:", dateText(ret.invoiceDate), 25);
    field(135, 14, 30, "RETURN DATE:", dateText(ret.returnDate), 25);
    field(192, 14, 28, "RETURNED BY:", ret.returnedBy, 53);
    field(135, 20, 30, "TOTAL QTY:", QString::number(ret.totalQuantity()), 25);
    field(192, 20, 28, "TOTAL COST:", ret.totalCost().toText(), 53);
    field(135, 26, 30, "REASON:", ret.reason, 106, 17);

    static const Column columns[] = {
        {"PLU:", 0, 26, false},         {"SKU:", 26, 32, false},         {"CATEGORY:", 58, 32, false},
        {"DEPARTMENT:", 90, 32, false}, {"BRAND:", 122, 30, false},      {"DESCRIPTION:", 152, 62, false},
        {"QTY:", 214, 16, true},        {"COST:", 230, 22, true},        {"CHECKED:", 256, 17, false},
    };
    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(6);
    const QHash<int, ReportElement *> labels = addColumns(header, detail, columns, 9, 55, 8);
    header.addLine({0, 61, width, 0});
    // The small box to tick by hand, framed on all sides.
    const double box = 260;
    const double size = 4;
    detail.addLine({box, 1, size, 0});
    detail.addLine({box, 1 + size, size, 0});
    detail.addLine({box, 1, 0, size});
    detail.addLine({box + size, 1, 0, size});

    QList<QStringList> rows;
    rows.reserve(ret.lineCount());
    for (const ReturnLine &line : ret.lines())
        rows.append(lineTexts(line));
    feedTable(rows, labels);

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(12);
    footer.addLine({0, 0.5, width, 0});
    footer.addPrintDateTime({0, 6, 45, 5}, QStringLiteral("dd/MM/yyyy hh:mm:ss"))->setFont(Arial, 8);
    const char *signing[] = {"Authorised By:", "Print Name:", "Date:"};
    for (int i = 0; i < 3; ++i) {
        const double left = 48 + i * 64;
        label(footer, {left, 3, 24, 5}, QString::fromLatin1(signing[i]), 8, true);
        footer.addLine({left + 25, 8, 36, 0});
    }
    footer.addPageNumber({width - 35, 6, 35, 5}, QStringLiteral("Page %1 of %2"))->setFont(Arial, 8);
}
