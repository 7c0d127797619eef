#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The result grid of a report: a table of display texts, row 0 the column headers (or an
// empty header row), rows 1 and on the report lines. It is the report's only result store:
// the bottom totals and the print forms read their texts from it.
//
// Two ways of filling, as each report chooses: appendRow() writes into the last row and then
// adds one (the grid always ends with one empty row; appendEmptyRow() adds a row without
// writing), or setRowCount() first and setCell() into every row.
class ReportGrid : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ReportGrid(QObject *parent = nullptr);

    int rowCount() const { return int(m_cells.size()); }
    int colCount() const { return m_colCount; }
    void setRowCount(int rows);
    void setColCount(int columns);

    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString &text);
    // The row's cells from column 0 on, as setCell would write them one by one.
    void setCells(int row, const QStringList &cells);
    QStringList row(int row) const;

    // Empties every cell, keeping the row and column counts.
    void clearCells();
    // A new run's grid: one empty row of that many columns.
    void restart(int columns);

    void appendRow(const QStringList &cells);
    void appendEmptyRow();

    int columnWidth(int column) const { return m_widths.value(column, 64); }
    void setColumnWidth(int column, int pixels);

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent) const override;
    int columnCount(const QModelIndex &parent) const override;
    QVariant data(const QModelIndex &index, int role) const override;

signals:
    void columnWidthChanged(int column, int pixels);

private:
    QList<QStringList> m_cells;
    int m_colCount = 0;
    QList<int> m_widths;
};

// Writes report lines downward from row 0 of a grid that starts with one row, adding a row
// each time it moves down (the group reports that leave empty rows between their groups).
class ReportGridCursor
{
public:
    explicit ReportGridCursor(ReportGrid &grid) : m_grid(grid) {}

    int row() const { return m_row; }
    // The cells into the current row, from column 0.
    void write(const QStringList &cells);
    void moveDown(int rows = 1);

private:
    ReportGrid &m_grid;
    int m_row = 0;
};
