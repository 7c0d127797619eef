#pragma once

#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>

// The product figures a return line is made from (one PRODUCTS row).
struct ReturnProduct
{
    QString plu;
    QString sku;
    QString category;
    QString brand;
    QString description;
    QString department;
    Money unitCost;
    Money unitRetail;
};

// One line of a return: a product, the quantity sent back and the two line totals, fixed when
// the line is added (the quantity times the unit price, rounded once to pennies).
struct ReturnLine
{
    ReturnProduct product;
    qint64 quantity = 0;
    Money cost;
    Money retail;
};

// A new return's number: the first ten characters of the supplier's name, "_" and a count of
// at least seven digits (the number of RETURNS rows when the supplier was chosen).
// "SUPPLY HOUSE" and 1234 give "SUPPLY HOU_0001234".
struct ReturnNumber
{
    QString prefix;  // the supplier part and "_"
    qint64 count = 0;

    static ReturnNumber make(const QString &supplierName, qint64 count);
    QString text() const;
    ReturnNumber next() const { return ReturnNumber{prefix, count + 1}; }
};

// A return to a supplier as the window holds it: the header and the lines. A new return keeps
// every line as added (one product added twice gives two lines); a stored return is read one
// line per PLU with the sums of its rows.
class SupplierReturn
{
public:
    QString number;
    QString reference;  // the supplier's invoice number or reference
    QString reason;
    QDate returnDate;
    QDate invoiceDate;
    qint64 supplierId = 0;
    QString supplierName;
    QString returnedBy;       // the user name of who saved it
    qint64 sourceBranch = 0;  // the BRANCHES ID the goods came from; 0 none chosen

    const QList<ReturnLine> &lines() const { return m_lines; }
    int lineCount() const { return int(m_lines.size()); }
    const ReturnLine &line(int index) const { return m_lines.at(index); }

    // Appends a line of quantity pieces of the product; its index.
    int addProduct(const ReturnProduct &product, qint64 quantity);
    void appendStoredLine(const ReturnLine &line) { m_lines.append(line); }
    void removeLine(int index);
    void clearLines() { m_lines.clear(); }

    qint64 totalQuantity() const;
    Money totalCost() const;
    Money totalRetail() const;

private:
    QList<ReturnLine> m_lines;
};
