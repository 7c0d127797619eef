#include "office/purchasing/intakebay/goodsinnote.h"

#include "office/purchasing/orderstore.h"
#include "platform/db/dbquery.h"

namespace {

const QString Arial = QStringLiteral("Arial");
const QString gap = QStringLiteral("   ");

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
    for (int i = 0; i < lines.size(); ++i) {
        const GoodsInLine &line = lines.at(i);
        rows.append({line.plu, line.sku, line.brand, line.external, line.serialNo, line.description,
                     bookedTexts.value(i).trimmed()});
    }
}

void GoodsInNote::readAddresses(DbSession &session)
{
    GoodsInStore goodsIn(session);
    OrderStore orders(session);
    const qint64 supplierId = goodsIn.supplierIdByName(order.supplierName);
    const SupplierAddress address = orders.supplierAddress(supplierId);
    supplierAddress = QStringList{address.houseNoName, address.street, address.area, address.townCity, address.county,
                                  address.postcode}
                          .join(gap)
        + gap + QStringLiteral("TEL: ") + address.telephone + gap + QStringLiteral("FAX: ") + address.fax;

    DbQuery company(session);
    company.run(QStringLiteral("SELECT COMPANY_NAME, COMPANY_NO, VAT_NO, HOUSE_NO_NAME, STREET, AREA, TOWN_CITY, COUNTY, "
                               "POSTCODE, TELEPHONE, FAX FROM COMPANY ORDER BY ID LIMIT 1"));
    auto t = [&company](const char *name) { return company.eof() ? QString() : company.text(QString::fromLatin1(name)); };
    companyAddress = QStringList{t("COMPANY_NAME"), t("HOUSE_NO_NAME"), t("STREET"), t("AREA"), t("TOWN_CITY"), t("COUNTY"),
                                 t("POSTCODE")}
                         .join(gap)
        + gap + QStringLiteral("TEL: ") + t("TELEPHONE") + gap + QStringLiteral("FAX: ") + t("FAX");
    companyNo = t("COMPANY_NO");
    vatNo = t("VAT_NO");
}

GoodsInNoteReport::GoodsInNoteReport(const GoodsInNote &note, const QImage &logo)
{
    setTitle(QStringLiteral("BOOK GOODS IN"));
    pageSetup().orientation = QPageLayout::Landscape;
    pageSetup().marginsMm = QMarginsF(12.7, 12.7, 12.7, 12.7);
    const double width = 297 - 2 * 12.7;
    // Zoom 80: the form's 10 point texts print at 8.
    const double points = 8;

    ReportBand &header = band(BandKind::PageHeader);
    header.setHeight(50);
    caption(header, {0, 0, 150, 10}, title(), 18);
    header.addImage({width - 40, 0, 40, 13.2}, logo);
    struct Field
    {
        const char *caption;
        QString text;
        double left, top;
    };
    const Field fields[] = {
        {"ORDER NO:", note.order.number, 0, 15},
        {"ORDER REF:", note.order.reference, 68, 15},
        {"ORDER DATE:", dateText(note.order.orderDate), 136, 15},
        {"ORDERED BY:", note.order.orderedBy, 204, 15},
        {"SUPPLIER:", note.order.supplierName, 0, 21},
        {"TOTAL QTY:", QString::number(note.totalQuantity()), 68, 21},
        {"TOTAL COST:", QString(), 136, 21},
        {"DELIVERY DATE:", dateText(note.deliveryDate), 204, 21},
    };
    for (const Field &field : fields) {
        caption(header, {field.left, field.top, 25, 5}, QString::fromLatin1(field.caption), points);
        caption(header, {field.left + 25, field.top, 42, 5}, field.text, points, false);
    }
    caption(header, {0, 27, 32, 5}, QStringLiteral("SUPPLIER ADDRESS:"), points);
    caption(header, {32, 27, 150, 9}, note.supplierAddress, points, false)->setWordWrap(true);
    caption(header, {186, 27, 18, 5}, QStringLiteral("COMMENT:"), points);
    caption(header, {204, 27, width - 204, 9}, QStringLiteral("Goods Booked In"), points, false)->setWordWrap(true);

    struct Column
    {
        const char *caption;
        double left;
        double width;
        bool right;
    };
    static const Column columns[] = {
        {"PLU:", 0, 24, false},         {"SKU:", 24, 30, false},       {"BRAND LABEL:", 54, 34, false},
        {"EXTERNAL:", 88, 30, false},   {"SERIAL NO:", 118, 26, false}, {"DESCRIPTION:", 144, 70, false},
        {"QTY:", 214, 16, true},        {"COST:", 230, 18, true},      {"CHECKED:", 252, 19.6, false},
    };
    ReportBand &detail = band(BandKind::Detail);
    detail.setHeight(6);
    QHash<int, ReportElement *> labels;
    for (int c = 0; c < 9; ++c) {
        const Column &column = columns[c];
        const Qt::Alignment align = (column.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        ReportElement *head = header.addLabel({column.left, 43, column.width, 5}, QString::fromLatin1(column.caption), align);
        head->setFont(Arial, 8, true);
        if (c < 8) {
            ReportElement *cell = detail.addLabel({column.left, 1, column.width - 1, 4}, QString(), align);
            cell->setFont(Arial, 7, false);
            labels.insert(c, cell);
        }
    }
    header.addLine({0, 49, width, 0});
    // The small box to tick by hand.
    const double box = 255;
    detail.addLine({box, 1, 4, 0});
    detail.addLine({box, 5, 4, 0});
    detail.addLine({box, 1, 0, 4});
    detail.addLine({box + 4, 1, 0, 4});
    QList<QStringList> rows;
    rows.reserve(note.rows.size());
    for (const QStringList &row : note.rows)
        rows.append(row.mid(0, 7) << QString());
    feedTable(rows, labels);

    ReportBand &footer = band(BandKind::PageFooter);
    footer.setHeight(22);
    footer.addLine({0, 0, width, 0});
    footer.addPrintDateTime({0, 2, 40, 5}, QStringLiteral("dd/MM/yyyy hh:mm:ss"))->setFont(Arial, points);
    const char *signing[] = {"Authorised By:", "Print Name:", "Date:"};
    for (int i = 0; i < 3; ++i) {
        const double left = 45 + i * 65;
        caption(footer, {left, 2, 24, 5}, QString::fromLatin1(signing[i]), points);
        footer.addLine({left + 24, 7, 38, 0});
    }
    footer.addPageNumber({width - 30, 2, 30, 5}, QStringLiteral("Page %1 of %2"))->setFont(Arial, points);
    caption(footer, {0, 10, 26, 5}, QStringLiteral("OUR ADDRESS:"), points);
    caption(footer, {26, 10, width - 26, 5}, note.companyAddress, points, false);
    caption(footer, {0, 16, 26, 5}, QStringLiteral("COMPANY NO:"), points);
    caption(footer, {26, 16, 60, 5}, note.companyNo, points, false);
    caption(footer, {90, 16, 20, 5}, QStringLiteral("VAT NO:"), points);
    caption(footer, {110, 16, 60, 5}, note.vatNo, points, false);
}
