#include "office/framework/pickdialogs/stringgridmodel.h"

StringGridModel::StringGridModel(int columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(qMax(columns, 0))
    , m_rows(1)
{
}

void StringGridModel::SetColCount(int columns)
{
    beginResetModel();
    m_columns = qMax(columns, 0);
    endResetModel();
}

void StringGridModel::SetRowCount(int rows)
{
    beginResetModel();
    m_rows.resize(qMax(rows, 1));
    endResetModel();
}

QString StringGridModel::Cell(int column, int row) const
{
    if (row < 0 || row >= m_rows.size() || column < 0)
        return QString();
    const QStringList &cells = m_rows.at(row);
    return column < cells.size() ? cells.at(column) : QString();
}

void StringGridModel::SetCell(int column, int row, const QString &text)
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns)
        return;
    QStringList &cells = m_rows[row];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    if (row == 0)
        emit headerDataChanged(Qt::Horizontal, column, column);
    else
        emit dataChanged(index(row - 1, column), index(row - 1, column));
}

void StringGridModel::Clear()
{
    beginResetModel();
    for (QStringList &cells : m_rows)
        cells.clear();
    endResetModel();
}

void StringGridModel::SetDataRows(QList<QStringList> rows)
{
    beginResetModel();
    QStringList header = m_rows.first();
    m_rows = std::move(rows);
    m_rows.prepend(std::move(header));
    endResetModel();
}

int StringGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size()) - 1;
}

int StringGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant StringGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return Cell(index.column(), index.row() + 1);
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return Cell(section, 0);
}
