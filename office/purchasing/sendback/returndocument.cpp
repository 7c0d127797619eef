/*
 * Makes return numbers and keeps a return's lines; money is rounded as a line is added, so the
 * totals are plain sums of rounded figures.
 */
#include "office/purchasing/sendback/returndocument.h"

ReturnNumber ReturnNumber::make(const QString &supplierName, qint64 count)
{
    // A shorter name is taken whole: "ACME" gives "ACME_".
    return ReturnNumber{supplierName.left(10) + QLatin1Char('_'), count};
}

QString ReturnNumber::text() const
{
    // Seven is the least width, so a longer count is not cut.
    return prefix + QStringLiteral("%1").arg(count, 7, 10, QLatin1Char('0'));
}

int SupplierReturn::addProduct(const ReturnProduct &product, qint64 quantity)
{
    ReturnLine line;
    line.product = product;
    line.quantity = quantity;
    // Three pieces at 1.126 make 3.378, kept as 3.38.
    line.cost = (product.unitCost * quantity).roundedToCents();
    line.retail = (product.unitRetail * quantity).roundedToCents();
    m_lines.append(line);
    return lineCount() - 1;
}

void SupplierReturn::removeLine(int index)
{
    // An index out of range, such as -1 for no selection, changes nothing.
    if (index >= 0 && index < lineCount())
        m_lines.removeAt(index);
}

qint64 SupplierReturn::totalQuantity() const
{
    qint64 total = 0;
    for (const ReturnLine &line : m_lines)
        total += line.quantity;
    return total;
}

Money SupplierReturn::totalCost() const
{
    Money total;
    for (const ReturnLine &line : m_lines)
        total += line.cost;
    return total;
}

Money SupplierReturn::totalRetail() const
{
    Money total;
    for (const ReturnLine &line : m_lines)
        total += line.retail;
    return total;
}
