/*
 * Gives a table view the queue rows, each cell's text made when the view asks for it, and keeps
 * the ticket total worked out once per new list.
 */
#include "office/products/tagsmith/queuemodel.h"

QueueModel::QueueModel(QObject *parent) : QAbstractTableModel(parent) {}

void QueueModel::setRows(QList<QueueRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_total = TicketQueue::totalTickets(m_rows);
    endResetModel();
}

int QueueModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : qMax(1, int(m_rows.size()));
}

int QueueModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : QueueColumnCount;
}

QVariant QueueModel::data(const QModelIndex &index, int role) const
{
    // The one line shown for an empty queue has no row behind it and must stay blank.
    if (role != Qt::DisplayRole || index.row() >= m_rows.size())
        return QVariant();
    return m_rows.at(index.row()).cell(QueueColumn(index.column()));
}

QVariant QueueModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < QueueColumnCount)
        return queueHeaders().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
