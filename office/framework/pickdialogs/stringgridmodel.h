#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// The cells of a text grid as the back-office dialogs fill and read them: Cell(column, row)
// with row 0 the header row and rows 1 .. RowCount() - 1 the data. A view shows row 0 as its
// horizontal header and data row r as its model row r - 1.
class StringGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit StringGridModel(int columns, QObject *parent = nullptr);

    int ColCount() const { return m_columns; }
    void SetColCount(int columns);
    // Rows including the header row (at least 1).
    int RowCount() const { return int(m_rows.size()); }
    void SetRowCount(int rows);

    QString Cell(int column, int row) const;
    void SetCell(int column, int row, const QString &text);
    // Every cell emptied; the sizes stay.
    void Clear();
    // Replaces every data row at once (row 1 onwards); the header row stays. The fast way to
    // fill thousands of rows.
    void SetDataRows(QList<QStringList> rows);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int m_columns;
    QList<QStringList> m_rows;  // row 0 the header; a row may be shorter than m_columns
};
