#pragma once

#include "office/products/tagsmith/ticketqueue.h"

#include <QAbstractTableModel>
#include <QList>

// The queue grid's rows: one line per queue row under the ten headers, or one empty line for
// an empty queue. Cells are made as they are painted, so a large queue shows at once.
class QueueModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit QueueModel(QObject *parent = nullptr);

    void setRows(QList<QueueRow> rows);
    const QList<QueueRow> &rows() const { return m_rows; }
    qint64 totalTickets() const { return m_total; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<QueueRow> m_rows;
    qint64 m_total = 0;
};
