#pragma once

#include "core/money.h"

#include <QDateTime>
#include <QString>

class DbFields;

// One product as the till sells it, read from its local PRODUCTS table.
struct ProductRow
{
    QString plu;
    QString description;
    Money costPrice;
    Money retailPrice;
    qint64 vatId = 0;
    Money vatRate;
    qint64 departmentId = 0;
    QString imageFileName;
    Money promotionDiscount;  // percent off the retail price
    QString promotionRef;
    QDateTime promotionEnd;    // invalid when empty or unreadable
    QDateTime promotionStart;
    bool promotionFlag = false;
    QString posComments;
    QString sku;
    QString serialNo;
    QString categoryName;
    QString departmentName;
    QString supplierName;
    QString brandLabelName;

    // The columns read, in this order.
    static QString selectList();
    // The current row of a query over selectList().
    static ProductRow fromFields(const DbFields &fields);
};
