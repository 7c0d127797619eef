#include "office/purchasing/orderprints.h"

#include "office/purchasing/notelayout.h"

#include <memory>

namespace {

const QString Arial = QStringLiteral("Arial");

} // namespace

QStringList AllOrdersReport::lineTexts(const OrderSummary &order)
{
    return {order.supplierName,
            order.number,
            order.reference,
            NoteLayout::dateText(order.orderDate),
            order.reason,
            order.orderedBy,
            QString::number(order.quantity),
            order.cost.toText(),
            order.retail.toText(),
            NoteLayout::dateText(order.deliveryDate),
            QString::number(order.delivered),
            QString::number(order.outstanding()),
            order.status == QLatin1String("ACTIVE") ? QStringLiteral("YES") : QStringLiteral("NO")};
}

AllOrdersReport::AllOrdersReport(const QList<OrderSummary> &orders)
{
    NoteDocument list = NoteLayout::summaryList(QStringLiteral("All Purchase Orders"), orders, &lineTexts);
    list.marginsMm = QMarginsF(8, 8, 8, 8);
    // Zoom 80: the form's 10 point texts print at 8.
    list.fonts = {14, 8, 8, 7, 8, 8};
    list.columns = {
        // Wide enough for the largest figures: a cost of hundreds of millions, 99,999 still due.
        {QStringLiteral("SUPPLIER:"), 28},    {QStringLiteral("NO:"), 36},           {QStringLiteral("REF:"), 30},
        {QStringLiteral("DATE:"), 17},        {QStringLiteral("REASON:"), 26},       {QStringLiteral("ORDERED BY:"), 20},
        {QStringLiteral("ORDERED:"), 16, true}, {QStringLiteral("TOTAL COST:"), 24, true},
        {QStringLiteral("TOTAL RETAIL:"), 23, true}, {QStringLiteral("DEL. DATE:"), 17},
        {QStringLiteral("DELIVERED:"), 19, true}, {QStringLiteral("O.S.:"), 14, true}, {QStringLiteral("ACTIVE:"), 11},
    };
    NoteLayout::apply(*this, list);
}

PurchaseOrderReport::PurchaseOrderReport(const PurchaseOrder &order, const SupplierAddress &supplier,
                                         const CompanyFooter &company, const QImage &logo)
{
    NoteDocument note;
    note.title = QStringLiteral("PURCHASE ORDER");
    note.fonts = {18, 10, 10, 10, 10, 8};
    // 150 x 50 screen pixels at 96 dots an inch, as the goods-in note's.
    note.logoMm = QSizeF(39.7, 13.2);
    note.logo = logo;
    note.captionMm = 42;
    note.slotCount = 3;
    note.fields = {
        {{QStringLiteral("ORDER NO:"), order.number}, {QStringLiteral("SUPPLIER:"), order.supplierName, 2}},
        {{QStringLiteral("ORDER REF:"), order.reference},
         {QStringLiteral("TOTAL QTY:"), QString::number(order.totalQuantity()), 2}},
        {{QStringLiteral("ORDER DATE:"), NoteLayout::dateText(order.orderDate)},
         {QStringLiteral("TOTAL COST:"), order.totalCost().toText(), 2}},
        {{QStringLiteral("ORDERED BY:"), order.orderedBy}},
        {{QStringLiteral("SUPPLIER ADDRESS:"), supplier.shownAddressLine(), 3}},
        {{QStringLiteral("REASON:"), order.reason, 3}},
    };
    note.columns = {
        {QStringLiteral("PLU:"), 28},          {QStringLiteral("SKU:"), 34},       {QStringLiteral("BRAND:"), 40},
        {QStringLiteral("DESCRIPTION:"), 95}, {QStringLiteral("QTY:"), 20, true}, {QStringLiteral("COST:"), 26, true},
        {QStringLiteral("CHECKED:"), 34, false, true},
    };
    for (const OrderLine &line : order.lines())
        note.rows.append({line.product.plu, line.product.sku, line.product.brand, line.product.description,
                          QString::number(line.ordered), line.cost.toText()});
    note.signing = true;
    note.company = {
        {{QStringLiteral("Our Address:"), company.addressLine, 3, 2}},
        {{QStringLiteral("Company No:"), company.companyNo}, {QStringLiteral("VAT No:"), company.vatNo}},
    };
    NoteLayout::apply(*this, note);
}

TermsReport::TermsReport(const QString &terms)
{
    setTitle(QStringLiteral("Terms & Conditions:"));
    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(12);
    header.addLabel({0, 0, 190, 9}, title())->setFont(Arial, 14, true);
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
