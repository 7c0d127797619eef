#include "office/products/productrecord.h"

#include "core/plu.h"
#include "platform/db/dbfields.h"

namespace {

ProductReference reference(const DbFields &row, const QString &prefix)
{
    return ProductReference{row.integer(prefix + QStringLiteral("_ID")), row.text(prefix + QStringLiteral("_NAME"))};
}

} // namespace

QString ProductRecord::rootPlu() const
{
    return Plu::rootPlu(plu);
}

ProductRecord ProductRecord::fromRow(const DbFields &row)
{
    ProductRecord record;
    record.id = row.integer(QStringLiteral("ID"));
    record.plu = row.text(QStringLiteral("PLU"));
    record.description = row.text(QStringLiteral("DESCRIPTION"));
    record.sku = row.text(QStringLiteral("SKU"));
    record.serialNo = row.text(QStringLiteral("SERIAL_NO"));
    record.externalBarcode = row.text(QStringLiteral("EXTERNAL_BARCODE"));
    record.supplier = reference(row, QStringLiteral("SUPPLIER"));
    record.category = reference(row, QStringLiteral("CATEGORY"));
    record.department = reference(row, QStringLiteral("DEPARTMENT"));
    record.brandLabel = reference(row, QStringLiteral("BRANDLABEL"));
    record.vat = reference(row, QStringLiteral("VAT"));
    record.vatRate = row.money(QStringLiteral("VAT_RATE"));
    record.costPrice = row.money(QStringLiteral("CURRENT_COST_PRICE"));
    record.markup = row.money(QStringLiteral("MARKUP"));
    record.retailPrice = row.money(QStringLiteral("RETAIL_PRICE"));
    record.dateCreated = row.date(QStringLiteral("DATE_CREATED"));
    record.dateLastDelivery = row.date(QStringLiteral("DATE_LASTDEL"));
    record.imageFileName = row.text(QStringLiteral("IMAGE_FILENAME"));
    record.ecommerce = row.boolean(QStringLiteral("ECOM_FLAG"));
    return record;
}

ProductRecord ProductRecord::cloned() const
{
    ProductRecord copy = *this;
    copy.id = 0;
    copy.plu.clear();
    copy.sku.clear();
    copy.description.clear();
    copy.dateCreated = QDate();
    copy.dateLastDelivery = QDate();
    return copy;
}
