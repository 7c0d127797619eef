#pragma once

#include "core/money.h"

#include <QString>

// One line of the sale in progress, as the till holds it while the sale is rung up and as the
// save writes it. Amounts are held as the sale screen shows them, to two decimals. A returned
// line keeps a positive quantity with negated prices; it is stored with a negative quantity.
struct SaleLine
{
    enum class Kind {
        Product,         // a product of PRODUCTS, by its PLU
        OpenDepartment,  // an amount keyed against a department; no PLU
        GiftVoucher      // a gift voucher sold; no PLU, no picture
    };

    Kind kind = Kind::Product;
    QString plu;
    QString description;
    int quantity = 1;
    Money priceEach;  // the unit price sold at, after a promotion or price shift
    Money retail;     // the unit list price
    Money saleDiscount;  // the line's share of the sale discounts, taken off its line total
    Money unitCost;
    qint64 vatId = 0;
    Money vatRate;    // percent
    qint64 departmentId = 0;
    QString priceShiftReason;
    QString promotionRef;  // the promotion the price comes from
    QString returnReason;
    // Copied from the product when the line is added.
    QString sku;
    QString serialNo;
    QString supplierName;
    QString categoryName;
    QString departmentName;
    QString brandLabelName;

    // quantity x price each, less the line's share of a sale discount.
    Money lineTotal() const { return priceEach * qint64(quantity) - saleDiscount; }
    // quantity x unit cost.
    Money lineCost() const { return unitCost * qint64(quantity); }
    // What the whole line takes off its list price: quantity x retail less the line total
    // (promotion or price shift on every unit, and the line's share of a sale discount). This
    // is the DISCOUNT the line tables hold, so QUANTITY x RETAIL_PRICE - DISCOUNT = TOTAL_PRICE;
    // a returned line's is negative, as its prices are.
    Money lineDiscount() const { return retail * qint64(quantity) - lineTotal(); }
    bool isReturn() const { return !returnReason.isEmpty(); }
    // The quantity as the line tables hold it: negative for a returned line.
    int storedQuantity() const { return isReturn() ? -quantity : quantity; }
    // The price-shift reason, or else the promotion's reference (the one PRICE_SHIFT text).
    QString priceShift() const { return priceShiftReason.isEmpty() ? promotionRef : priceShiftReason; }
    bool hasPicture() const { return kind != Kind::GiftVoucher; }

    bool operator==(const SaleLine &) const = default;
};
