#include "office/purchasing/orderprints.h"


#include <memory>

namespace {

const QString Arial = QStringLiteral("Arial");

QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

ReportElement *caption(ReportBand &band, const QRectF &rect, const QString &text, double points, bool bold = true)
{
    ReportElement *label = band.addLabel(rect, text);
    label->setFont(Arial, points, bold);
    return label;
}

struct Column
{
    const char *caption;
    double left;
    double width;
    bool right;
};

} // namespace

QStringList AllOrdersReport::lineTexts(const OrderSummary &order)
{
    return {order.supplierName,
            order.number,
            order.reference,
            dateText(order.orderDate),
            order.reason,
            order.orderedBy,
            QString::number(order.quantity),
            order.cost.toText(),
            order.retail.toText(),
            dateText(order.deliveryDate),
            QString::number(order.delivered),
            QString::number(order.outstanding()),
            order.status == QLatin1String("ACTIVE") ? QStringLiteral("YES") : QStringLiteral("NO")};
}

AllOrdersReport::AllOrdersReport(const QList<OrderSummary> &orders)
{
    setTitle(QStringLiteral("All Purchase Orders"));
    pageSetup().orientation = QPageLayout::Landscape;
    pageSetup().marginsMm = QMarginsF(8, 8, 8, 8);

    // Zoom 80: the form's 10 point texts print at 8.
    const double points = 8;
    static const Column columns[] = {
        {"SUPPLIER:", 0, 30, false},    {"NO:", 30, 38, false},        {"REF:", 68, 38, false},
        {"DATE:", 106, 17, false},      {"REASON:", 123, 34, false},   {"ORDERED BY:", 157, 18, false},
        {"ORDERED:", 175, 14, true},    {"TOTAL COST:", 189, 19, true}, {"TOTAL RETAIL:", 208, 21, true},
        {"DEL. DATE:", 229, 17, false}, {"DELIVERED:", 246, 15, true}, {"O.S.:", 261, 9, true},
        {"ACTIVE:", 270, 11, false},
    };

    qint64 quantity = 0;
    Money cost;
    Money retail;
    QList<QStringList> rows;
    rows.reserve(orders.size());
    for (const OrderSummary &order : orders) {
        quantity += order.quantity;
        cost += order.cost;
        retail += order.retail;
        rows.append(lineTexts(order));
    }

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(26);
    caption(header, {0, 0, 140, 9}, title(), 14);
    caption(header, {0, 11, 26, 5}, QStringLiteral("TOTAL QTY:"), points);
    caption(header, {26, 11, 30, 5}, QString::number(quantity), points, false);
    caption(header, {60, 11, 28, 5}, QStringLiteral("TOTAL COST:"), points);
    caption(header, {88, 11, 34, 5}, cost.toText(), points, false);
    caption(header, {126, 11, 30, 5}, QStringLiteral("TOTAL RETAIL:"), points);
    caption(header, {156, 11, 34, 5}, retail.toText(), points, false);
    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(5);
    QHash<int, ReportElement *> labels;
    for (int c = 0; c < 13; ++c) {
        const Column &column = columns[c];
        const Qt::Alignment align = (column.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        ReportElement *head = header.addLabel({column.left, 20, column.width, 5}, QString::fromLatin1(column.caption), align);
        head->setFont(Arial, 7, true);
        ReportElement *cell = detail.addLabel({column.left, 0, column.width - 1, 5}, QString(), align);
        cell->setFont(Arial, points, false);
        labels.insert(c, cell);
    }
    header.addLine({0, 25.5, 281, 0});
    feedTable(rows, labels);

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(6);
    footer.addPrintDateTime({0, 1, 60, 5}, QStringLiteral("dd/MM/yyyy hh:mm:ss"))->setFont(Arial, points);
    footer.addPageNumber({220, 1, 61, 5}, QStringLiteral("Page %1 of %2"))->setFont(Arial, points);
}

PurchaseOrderReport::PurchaseOrderReport(const PurchaseOrder &order, const SupplierAddress &supplier,
                                         const CompanyFooter &company, const QImage &logo)
{
    setTitle(QStringLiteral("PURCHASE ORDER"));
    pageSetup().orientation = QPageLayout::Landscape;
    const double points = 10;

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(62);
    caption(header, {0, 0, 150, 10}, title(), 18);
    header.addImage({237, 0, 40, 24}, logo);
    struct Field
    {
        const char *caption;
        QString text;
        double left, top, captionWidth, width;
    };
    const Field fields[] = {
        {"ORDER NO:", order.number, 0, 13, 30, 70},
        {"ORDER REF:", order.reference, 0, 19, 30, 70},
        {"ORDER DATE:", dateText(order.orderDate), 0, 25, 30, 70},
        {"ORDERED BY:", order.orderedBy, 0, 31, 30, 70},
        {"SUPPLIER:", order.supplierName, 105, 13, 42, 85},
        {"SUPPLIER ADDRESS:", supplier.addressLine(), 0, 37, 42, 235},
        {"TOTAL QTY:", QString::number(order.totalQuantity()), 105, 19, 42, 85},
        {"TOTAL COST:", order.totalCost().toText(), 105, 25, 42, 85},
        {"REASON:", order.reason, 0, 43, 30, 247},
    };
    for (const Field &field : fields) {
        caption(header, {field.left, field.top, field.captionWidth, 5}, QString::fromLatin1(field.caption), points);
        caption(header, {field.left + field.captionWidth, field.top, field.width, 5}, field.text, points, false);
    }
    static const Column columns[] = {
        {"PLU:", 0, 28, false},          {"SKU:", 28, 34, false}, {"BRAND:", 62, 40, false},
        {"DESCRIPTION:", 102, 95, false}, {"QTY:", 197, 20, true}, {"COST:", 217, 26, true},
        {"CHECKED:", 250, 27, false},
    };
    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(8);
    QHash<int, ReportElement *> labels;
    for (int c = 0; c < 7; ++c) {
        const Column &column = columns[c];
        const Qt::Alignment align = (column.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        caption(header, {column.left, 55, column.width, 5}, QString::fromLatin1(column.caption), points)->setAlignment(align);
        if (c < 6) {
            ReportElement *cell = detail.addLabel({column.left, 1, column.width - 1, 6}, QString(), align);
            cell->setFont(Arial, points, false);
            labels.insert(c, cell);
        }
    }
    header.addLine({0, 61, 277, 0});
    // The empty box to tick by hand.
    const double box = 255;
    detail.addLine({box, 1, 6, 0});
    detail.addLine({box, 7, 6, 0});
    detail.addLine({box, 1, 0, 6});
    detail.addLine({box + 6, 1, 0, 6});

    QList<QStringList> rows;
    for (const OrderLine &line : order.lines())
        rows.append({line.product.plu, line.product.sku, line.product.brand, line.product.description,
                     QString::number(line.ordered), line.cost.toText()});
    feedTable(rows, labels);

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(26);
    footer.addLine({0, 0, 277, 0});
    const char *signing[] = {"Authorised By:", "Print Name:", "Date:"};
    for (int i = 0; i < 3; ++i) {
        const double left = i * 92;
        caption(footer, {left, 3, 28, 5}, QString::fromLatin1(signing[i]), points);
        footer.addLine({left + 28, 8, 58, 0});
    }
    caption(footer, {0, 11, 28, 5}, QStringLiteral("Our Address:"), points);
    caption(footer, {28, 11, 249, 5}, company.addressLine, 8, false);
    caption(footer, {0, 16, 28, 5}, QStringLiteral("Company No:"), points);
    caption(footer, {28, 16, 50, 5}, company.companyNo, points, false);
    caption(footer, {80, 16, 20, 5}, QStringLiteral("VAT No:"), points);
    caption(footer, {100, 16, 50, 5}, company.vatNo, points, false);
    footer.addPrintDateTime({0, 21, 60, 5}, QStringLiteral("dd/MM/yyyy hh:mm:ss"))->setFont(Arial, 8);
    footer.addPageNumber({217, 21, 60, 5}, QStringLiteral("Page %1 of %2"))->setFont(Arial, 8);
}

TermsReport::TermsReport(const QString &terms)
{
    setTitle(QStringLiteral("Terms & Conditions:"));
    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(12);
    caption(header, {0, 0, 190, 9}, title(), 14);
    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(6);
    ReportElement *text = detail.addLabel({0, 0, 190, 6}, terms);
    text->setFont(QStringLiteral("Courier New"), 10);
    text->setWordWrap(true);
    text->setStretches(true);
    // One detail band holding the whole text; each layout starts it again.
    auto printed = std::make_shared<bool>(false);
    setBeforePrint([printed] { *printed = false; });
    setNeedData([printed] {
        if (*printed)
            return false;
        *printed = true;
        return true;
    });
    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(6);
    footer.addPageNumber({150, 1, 40, 5}, QStringLiteral("Page %1"))->setFont(Arial, 8);
}
