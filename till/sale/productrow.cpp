#include "till/sale/productrow.h"

#include "platform/db/dbfields.h"

QString ProductRow::selectList()
{
    return QStringLiteral(
        "PLU, DESCRIPTION, CURRENT_COST_PRICE, RETAIL_PRICE, VAT_ID, VAT_RATE, DEPARTMENT_ID, "
        "IMAGE_FILENAME, PROMOTION_DISCOUNT, PROMOTION_REF, PROMOTION_END, PROMOTION_START, "
        "PROMOTION_FLAG, POS_COMMENTS, SKU, SERIAL_NO, CATEGORY_NAME, DEPARTMENT_NAME, "
        "SUPPLIER_NAME, BRANDLABEL_NAME");
}

ProductRow ProductRow::fromFields(const DbFields &fields)
{
    ProductRow row;
    row.plu = fields.text(QStringLiteral("PLU"));
    row.description = fields.text(QStringLiteral("DESCRIPTION"));
    row.costPrice = fields.money(QStringLiteral("CURRENT_COST_PRICE"));
    row.retailPrice = fields.money(QStringLiteral("RETAIL_PRICE"));
    row.vatId = fields.integer(QStringLiteral("VAT_ID"));
    row.vatRate = fields.money(QStringLiteral("VAT_RATE"));
    row.departmentId = fields.integer(QStringLiteral("DEPARTMENT_ID"));
    row.imageFileName = fields.text(QStringLiteral("IMAGE_FILENAME"));
    row.promotionDiscount = fields.money(QStringLiteral("PROMOTION_DISCOUNT"));
    row.promotionRef = fields.text(QStringLiteral("PROMOTION_REF"));
    row.promotionEnd = fields.dateTime(QStringLiteral("PROMOTION_END"));
    row.promotionStart = fields.dateTime(QStringLiteral("PROMOTION_START"));
    row.promotionFlag = fields.boolean(QStringLiteral("PROMOTION_FLAG"));
    row.posComments = fields.text(QStringLiteral("POS_COMMENTS"));
    row.sku = fields.text(QStringLiteral("SKU"));
    row.serialNo = fields.text(QStringLiteral("SERIAL_NO"));
    row.categoryName = fields.text(QStringLiteral("CATEGORY_NAME"));
    row.departmentName = fields.text(QStringLiteral("DEPARTMENT_NAME"));
    row.supplierName = fields.text(QStringLiteral("SUPPLIER_NAME"));
    row.brandLabelName = fields.text(QStringLiteral("BRANDLABEL_NAME"));
    return row;
}
