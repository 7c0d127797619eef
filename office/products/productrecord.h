#pragma once

#include "core/money.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

class DbFields;

// A reference entry of a product (supplier, category, department, brand label, VAT rate): the
// PARAMETERS row's ID and the copy of its name kept beside it in PRODUCTS. ID 0 is none.
struct ProductReference
{
    qint64 id = 0;
    QString name;

    bool isSet() const { return id != 0; }
    bool operator==(const ProductReference &) const = default;
};

// One row of PRODUCTS as the product file keeps it, with typed values. ROOT_PLU is not held:
// it is always the first eight characters of the PLU (Plu::rootPlu). COMMENTS, POS_COMMENTS
// and the promotion, style, colour, size and season columns belong to other programs and are
// never written from here.
struct ProductRecord
{
    qint64 id = 0;  // given by the database; 0 until the row exists
    QString plu;
    QString description;
    QString sku;
    QString serialNo;
    QString externalBarcode;
    ProductReference supplier;
    ProductReference category;
    ProductReference department;
    ProductReference brandLabel;
    ProductReference vat;
    Money vatRate;       // percent, as the decimal it shows (17.5)
    Money costPrice;     // excluding VAT
    Money markup;        // the margin in percent, two decimals
    Money retailPrice;   // including VAT
    QDate dateCreated;
    QDate dateLastDelivery;
    QString imageFileName;  // "<PLU>.jpg" or empty
    bool ecommerce = false;

    QString rootPlu() const;

    // The columns this record holds, read from a PRODUCTS row (a query or a table cursor).
    static ProductRecord fromRow(const DbFields &row);

    // A clone: every value of the source but its identity, PLU, SKU and description, which the
    // user keys afresh; the dates are given when it is added.
    ProductRecord cloned() const;

    bool operator==(const ProductRecord &) const = default;
};
