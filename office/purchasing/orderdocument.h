#pragma once

#include "core/money.h"
#include "office/framework/loadedlines.h"
#include "office/framework/loadedrow.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

// The product figures a new order line is made from (one PRODUCTS row).
struct OrderProduct
{
    QString plu;
    QString description;
    QString sku;
    QString brand;
    Money unitCost;
    Money unitRetail;
};

// One line of a purchase order: one product, its ordered and booked-in quantities and its two
// line totals. A line total is the quantity times the unit price, rounded once to pennies
// (halves away from zero). A line read from the database keeps its stored totals until its
// quantity changes, so re-saving an untouched order never moves a penny.
struct OrderLine
{
    OrderProduct product;
    qint64 ordered = 0;
    qint64 delivered = 0;  // booked in so far (goods in adds to it)
    QDate deliveryDate;    // the last booking in; null while nothing is booked in
    Money cost;            // line total at cost
    Money retail;          // line total at retail

    qint64 outstanding() const { return delivered - ordered; }
    // Sets the ordered quantity and works the line totals out again.
    void setOrdered(qint64 quantity);

    static Money lineTotal(qint64 quantity, Money unitPrice);
};

// A purchase order as the window holds it: the header and the lines, one per PLU.
class PurchaseOrder
{
public:
    static const QString Active;     // "ACTIVE"
    static const QString Cancelled;  // "CANCELLED"

    QString number;
    QString reference;
    QString reason;
    QString status = Active;
    QDate orderDate;
    QDate deliveryStart;
    QDate deliveryEnd;
    qint64 supplierId = 0;
    QString supplierName;
    QString orderedBy;  // the user's name, or "SURNAME, FIRST_NAME" of a stored order

    // The stored order as this window loaded it (empty for a new one): a save writes the
    // window's changes against it and finds what other desks changed meanwhile.
    LoadedRow loadedHeader;
    LoadedLines loadedLines;
    // The header and lines as the save compares them: the header's columns (REF, REASON,
    // STATUS, DATE, START_DATE, END_DATE, SUPPLIER) and each line's QTY, COST and RETAIL by PLU,
    // lines of no quantity left out.
    QMap<QString, QVariant> headerValues() const;
    LoadedLines lineValues() const;
    // What the order holds now becomes what it was loaded as (after loading or saving).
    void markLoaded();

    const QList<OrderLine> &lines() const { return m_lines; }
    int lineCount() const { return int(m_lines.size()); }
    const OrderLine &line(int index) const { return m_lines.at(index); }
    // The line of the PLU, or -1.
    int indexOf(const QString &plu) const { return m_index.value(plu, -1); }

    // Adds quantity of the product: a PLU already on the order gets the quantity added to its
    // line, otherwise a new line comes at the end. The line's index.
    int addProduct(const OrderProduct &product, qint64 quantity);
    // A line as stored (loading).
    void appendStoredLine(const OrderLine &line);
    void replaceLine(int index, const OrderLine &line) { m_lines[index] = line; }

    enum class Change { Done, NotANumber, BookedIn };
    // The edit-line command: the typed quantity must be a whole number of 0 or more; 0 for a
    // line with stock booked in is refused (the line would be dropped at the save).
    Change setQuantityText(int index, const QString &text);
    // What setQuantityText would answer, changing nothing.
    Change quantityChange(int index, const QString &text) const;
    // Delete Product: a line with stock booked in stays.
    Change removeLine(int index);
    // Delete All Products: false (nothing removed) when a line has stock booked in; its PLU.
    bool removeAllLines(QString *bookedPlu = nullptr);
    void clearLines();

    qint64 totalQuantity() const;
    Money totalCost() const;
    Money totalRetail() const;

    // "Unable to delete the selected order line ... Because there is already stock booked in
    // against it."
    static QString bookedInMessage(const QString &plu);

private:
    void reindex();

    QList<OrderLine> m_lines;
    QHash<QString, int> m_index;
};
