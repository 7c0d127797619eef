#pragma once

#include <QString>
#include <QtGlobal>

// A new purchase order's number: the first five characters of the supplier's name, the user's
// staff ID as at least two digits, the first five characters of the user name, and a count of
// at least six digits (the number of ORDERS rows when the order was begun).
// "SUPPLY HOUSE", 3, "BUYER1", 1234 give "SUPPL03BUYER001234".
struct OrderNumber
{
    QString prefix;  // supplier, staff ID and user name parts
    qint64 count = 0;

    static OrderNumber make(const QString &supplierName, const QString &staffId, const QString &userName, qint64 count);

    QString text() const;
    // The same prefix with the next count.
    OrderNumber next() const { return OrderNumber{prefix, count + 1}; }
};
