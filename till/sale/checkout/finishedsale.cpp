#include "till/sale/checkout/finishedsale.h"

QString FinishedSale::changeText() const
{
    return (-change).toText();
}

QString FinishedSale::cell(int line, int column) const
{
    const QStringList &cells = lines.at(line);
    return column < cells.size() ? cells.at(column) : QString();
}
