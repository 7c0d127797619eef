#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class DbSession;

// The lines of the product list: one per product, 13 texts in the order of the printed
// columns (PLU, supplier, SKU, serial number, description, external code, category,
// department, brand, VAT rate, cost, margin, retail). Prices have two decimals; the VAT rate
// and margin are in their shortest form (17.5, 50).
class ProductList
{
public:
    static constexpr int ColumnCount = 13;

    // Every product by supplier name and description (PLU last, so equal lines keep one order).
    static QList<QStringList> allProducts(DbSession &session);
    // The product with that PLU; none when the PLU is empty or names no product.
    static QList<QStringList> oneProduct(DbSession &session, const QString &plu);

    // "Products File", or "Product File: " and the PLU.
    static QString title(bool allProducts, const QString &plu);
};
