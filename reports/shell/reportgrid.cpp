#include "reports/shell/reportgrid.h"

#include <algorithm>

ReportGrid::ReportGrid(QObject *parent) : QAbstractTableModel(parent) {}

void ReportGrid::setRowCount(int rows)
{
    rows = std::max(0, rows);
    beginResetModel();
    while (m_cells.size() > rows)
        m_cells.removeLast();
    while (m_cells.size() < rows)
        m_cells.append(QStringList());
    endResetModel();
}

void ReportGrid::setColCount(int columns)
{
    beginResetModel();
    m_colCount = std::max(0, columns);
    for (QStringList &cells : m_cells) {
        while (cells.size() > m_colCount)
            cells.removeLast();
    }
    endResetModel();
}

QString ReportGrid::cell(int column, int row) const
{
    if (row < 0 || row >= m_cells.size())
        return QString();
    return m_cells.at(row).value(column);
}

void ReportGrid::setCell(int column, int row, const QString &text)
{
    if (row < 0 || row >= m_cells.size() || column < 0 || column >= m_colCount)
        return;
    QStringList &cells = m_cells[row];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    emit dataChanged(index(row, column), index(row, column));
}

QStringList ReportGrid::row(int row) const
{
    QStringList cells;
    for (int column = 0; column < m_colCount; ++column)
        cells << cell(column, row);
    return cells;
}

void ReportGrid::restart(int columns)
{
    setRowCount(0);
    setColCount(columns);
    setRowCount(1);
}

void ReportGrid::clearCells()
{
    beginResetModel();
    for (QStringList &cells : m_cells)
        cells.clear();
    endResetModel();
}

void ReportGrid::appendRow(const QStringList &cells)
{
    if (m_cells.isEmpty())
        setRowCount(1);
    const int last = rowCount() - 1;
    for (int column = 0; column < cells.size(); ++column)
        setCell(column, last, cells.at(column));
    appendEmptyRow();
}

void ReportGrid::appendEmptyRow()
{
    beginInsertRows(QModelIndex(), rowCount(), rowCount());
    m_cells.append(QStringList());
    endInsertRows();
}

void ReportGrid::setColumnWidth(int column, int pixels)
{
    while (m_widths.size() <= column)
        m_widths.append(64);
    m_widths[column] = pixels;
    emit columnWidthChanged(column, pixels);
}

int ReportGrid::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rowCount();
}

int ReportGrid::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_colCount;
}

QVariant ReportGrid::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && index.isValid())
        return cell(index.column(), index.row());
    return QVariant();
}

void ReportGrid::setCells(int row, const QStringList &cells)
{
    if (row < 0 || row >= m_cells.size() || cells.isEmpty() || m_colCount == 0)
        return;
    QStringList &current = m_cells[row];
    const qsizetype count = std::min<qsizetype>(cells.size(), m_colCount);
    if (current.size() <= count) {
        // The whole row at once, sharing the caller's texts.
        current = count == cells.size() ? cells : cells.mid(0, count);
    } else {
        for (qsizetype column = 0; column < count; ++column)
            current[column] = cells.at(column);
    }
    emit dataChanged(index(row, 0), index(row, int(count) - 1));
}

void ReportGridCursor::write(const QStringList &cells)
{
    m_grid.setCells(m_row, cells);
}

void ReportGridCursor::moveDown(int rows)
{
    for (int step = 0; step < rows; ++step) {
        ++m_row;
        m_grid.appendEmptyRow();
    }
}
