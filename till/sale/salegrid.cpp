#include "till/sale/salegrid.h"

SaleGrid::SaleGrid()
{
    InitSaleGrid();
}

QStringList SaleGrid::emptyRow()
{
    QStringList row;
    for (int column = 0; column < ColumnCount; ++column)
        row.append(QString());
    return row;
}

void SaleGrid::InitSaleGrid()
{
    m_rows = {emptyRow()};
}

void SaleGrid::InitSaleRow(int row)
{
    QStringList &cells = m_rows[row];
    cells = emptyRow();
    for (int column : {Quantity, VatId, VatRate, DepartmentId})
        cells[column] = QStringLiteral("0");
    for (int column : {LineTotal, PriceEach, Discount, Retail, LineCost, UnitCost})
        cells[column] = QStringLiteral("0.00");
}

bool SaleGrid::IsSaleEmpty() const
{
    return m_rows.first().at(Description).isEmpty();
}

QString SaleGrid::cell(int column, int row) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= ColumnCount)
        return QString();
    return m_rows.at(row).at(column);
}

void SaleGrid::setCell(int column, int row, const QString &text)
{
    m_rows[row][column] = text;
}

int SaleGrid::addLine()
{
    if (!IsSaleEmpty())
        m_rows.append(emptyRow());
    const int row = lastRow();
    InitSaleRow(row);
    return row;
}

void SaleGrid::removeLastLine()
{
    if (rowCount() == 1)
        m_rows[0] = emptyRow();
    else
        m_rows.removeLast();
}
