#include "office/purchasing/orderdocument.h"

#include "core/linequantity.h"


const QString PurchaseOrder::Active = QStringLiteral("ACTIVE");
const QString PurchaseOrder::Cancelled = QStringLiteral("CANCELLED");

Money OrderLine::lineTotal(qint64 quantity, Money unitPrice)
{
    return (unitPrice * quantity).roundedToCents();
}

void OrderLine::setOrdered(qint64 quantity)
{
    ordered = quantity;
    cost = lineTotal(quantity, product.unitCost);
    retail = lineTotal(quantity, product.unitRetail);
}

int PurchaseOrder::addProduct(const OrderProduct &product, qint64 quantity)
{
    const int found = indexOf(product.plu);
    if (found >= 0) {
        m_lines[found].setOrdered(m_lines[found].ordered + quantity);
        return found;
    }
    OrderLine line;
    line.product = product;
    line.setOrdered(quantity);
    m_lines.append(line);
    m_index.insert(product.plu, int(m_lines.size()) - 1);
    return int(m_lines.size()) - 1;
}

QMap<QString, QVariant> PurchaseOrder::headerValues() const
{
    return {{QStringLiteral("REF"), reference},        {QStringLiteral("REASON"), reason},
            {QStringLiteral("STATUS"), status},        {QStringLiteral("DATE"), orderDate},
            {QStringLiteral("START_DATE"), deliveryStart}, {QStringLiteral("END_DATE"), deliveryEnd},
            {QStringLiteral("SUPPLIER"), supplierId}};
}

LoadedLines PurchaseOrder::lineValues() const
{
    LoadedLines values;
    for (const OrderLine &line : m_lines) {
        if (line.ordered <= 0)
            continue;
        values.insert(line.product.plu, {{QStringLiteral("QTY"), line.ordered},
                                         {QStringLiteral("COST"), QVariant::fromValue(line.cost)},
                                         {QStringLiteral("RETAIL"), QVariant::fromValue(line.retail)}});
    }
    return values;
}

void PurchaseOrder::markLoaded()
{
    loadedHeader = LoadedRow::ofValues(headerValues());
    loadedLines = lineValues();
}

void PurchaseOrder::appendStoredLine(const OrderLine &line)
{
    m_lines.append(line);
    m_index.insert(line.product.plu, int(m_lines.size()) - 1);
}

PurchaseOrder::Change PurchaseOrder::quantityChange(int index, const QString &text) const
{
    const std::optional<qint64> typed = LineQuantity::parse(text);
    if (index < 0 || index >= lineCount() || !typed || text.trimmed().isEmpty())
        return Change::NotANumber;
    if (*typed == 0 && m_lines.at(index).delivered > 0)
        return Change::BookedIn;
    return Change::Done;
}

PurchaseOrder::Change PurchaseOrder::setQuantityText(int index, const QString &text)
{
    if (const Change change = quantityChange(index, text); change != Change::Done)
        return change;
    const qint64 quantity = *LineQuantity::parse(text);
    if (quantity != m_lines.at(index).ordered)
        m_lines[index].setOrdered(quantity);
    return Change::Done;
}

PurchaseOrder::Change PurchaseOrder::removeLine(int index)
{
    if (index < 0 || index >= lineCount())
        return Change::Done;
    if (m_lines.at(index).delivered > 0)
        return Change::BookedIn;
    m_lines.removeAt(index);
    reindex();
    return Change::Done;
}

bool PurchaseOrder::removeAllLines(QString *bookedPlu)
{
    for (const OrderLine &line : std::as_const(m_lines)) {
        if (line.delivered > 0) {
            if (bookedPlu)
                *bookedPlu = line.product.plu;
            return false;
        }
    }
    clearLines();
    return true;
}

void PurchaseOrder::clearLines()
{
    m_lines.clear();
    m_index.clear();
}

qint64 PurchaseOrder::totalQuantity() const
{
    qint64 total = 0;
    for (const OrderLine &line : m_lines)
        total += line.ordered;
    return total;
}

Money PurchaseOrder::totalCost() const
{
    Money total;
    for (const OrderLine &line : m_lines)
        total += line.cost;
    return total;
}

Money PurchaseOrder::totalRetail() const
{
    Money total;
    for (const OrderLine &line : m_lines)
        total += line.retail;
    return total;
}

QString PurchaseOrder::bookedInMessage(const QString &plu)
{
    return QStringLiteral("Unable to delete the selected order line\n\nPLU: ") + plu
        + QStringLiteral("\n\nBecause there is already stock booked in against it.");
}

void PurchaseOrder::reindex()
{
    m_index.clear();
    for (int i = 0; i < m_lines.size(); ++i)
        m_index.insert(m_lines.at(i).product.plu, i);
}
