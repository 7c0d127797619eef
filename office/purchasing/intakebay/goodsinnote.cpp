#include "office/purchasing/intakebay/goodsinnote.h"

#include "office/purchasing/notelayout.h"
#include "office/purchasing/orderstore.h"

namespace {

const QString gap = QStringLiteral("   ");

} // namespace

qint64 GoodsInNote::totalQuantity() const
{
    qint64 total = 0;
    for (const QStringList &row : rows) {
        if (!row.value(6).isEmpty())
            total += row.value(6).toLongLong();
    }
    return total;
}

void GoodsInNote::setRows(const QList<GoodsInLine> &lines, const QStringList &bookedTexts)
{
    rows.clear();
    m_totalCost = Money();
    for (int i = 0; i < lines.size(); ++i) {
        const GoodsInLine &line = lines.at(i);
        const QString booked = bookedTexts.value(i).trimmed();
        QString cost;
        // The order line's cost is the whole line's: the booked part of it is cost x booked / ordered.
        if (!booked.isEmpty() && line.ordered > 0) {
            const Money bookedCost = (line.cost * booked.toLongLong() / line.ordered).roundedToCents();
            m_totalCost += bookedCost;
            cost = bookedCost.toText();
        }
        rows.append({line.plu, line.sku, line.brand, line.external, line.serialNo, line.description, booked, cost});
    }
}

void GoodsInNote::readAddresses(DbSession &session)
{
    GoodsInStore goodsIn(session);
    OrderStore orders(session);
    const qint64 supplierId = goodsIn.supplierIdByName(order.supplierName);
    supplierAddress = orders.supplierAddress(supplierId).shownAddressLine();

    const CompanyAddress company = orders.companyAddress();
    companyAddress = QStringList{company.name, company.houseNoName, company.street, company.area, company.townCity,
                                 company.county, company.postcode}
                         .join(gap)
        + gap + QStringLiteral("TEL: ") + company.telephone + gap + QStringLiteral("FAX: ") + company.fax;
    companyNo = company.companyNo;
    vatNo = company.vatNo;
}

GoodsInNoteReport::GoodsInNoteReport(const GoodsInNote &note, const QImage &logo)
{
    NoteDocument document;
    document.title = QStringLiteral("BOOK GOODS IN");
    document.marginsMm = QMarginsF(12.7, 12.7, 12.7, 12.7);
    // Zoom 80: the form's 10 point texts print at 8.
    document.fonts = {18, 8, 8, 8, 7, 8};
    // 150 x 50 screen pixels at the form's 96 dots an inch.
    document.logoMm = QSizeF(39.7, 13.2);
    document.logo = logo;
    document.captionMm = 32;
    document.fields = {
        {{QStringLiteral("ORDER NO:"), note.order.number},
         {QStringLiteral("ORDER REF:"), note.order.reference},
         {QStringLiteral("ORDER DATE:"), NoteLayout::dateText(note.order.orderDate)},
         {QStringLiteral("ORDERED BY:"), note.order.orderedBy}},
        {{QStringLiteral("SUPPLIER:"), note.order.supplierName},
         {QStringLiteral("TOTAL QTY:"), QString::number(note.totalQuantity())},
         {QStringLiteral("TOTAL COST:"), note.totalCost().toText()},
         {QStringLiteral("DELIVERY DATE:"), NoteLayout::dateText(note.deliveryDate)}},
        {{QStringLiteral("SUPPLIER ADDRESS:"), note.supplierAddress, 3, 2},
         {QStringLiteral("COMMENT:"), QStringLiteral("Goods Booked In"), 1, 2}},
    };
    document.columns = {
        {QStringLiteral("PLU:"), 24},          {QStringLiteral("SKU:"), 30},        {QStringLiteral("BRAND LABEL:"), 34},
        {QStringLiteral("EXTERNAL:"), 30},     {QStringLiteral("SERIAL NO:"), 26},  {QStringLiteral("DESCRIPTION:"), 70},
        {QStringLiteral("QTY:"), 16, true},    {QStringLiteral("COST:"), 18, true}, {QStringLiteral("CHECKED:"), 23.6, false, true},
    };
    document.rows.reserve(note.rows.size());
    for (const QStringList &row : note.rows)
        document.rows.append(row.mid(0, 8));
    document.signing = true;
    document.company = {
        {{QStringLiteral("OUR ADDRESS:"), note.companyAddress, 4, 2}},
        {{QStringLiteral("COMPANY NO:"), note.companyNo}, {QStringLiteral("VAT NO:"), note.vatNo}},
    };
    NoteLayout::apply(*this, document);
}
