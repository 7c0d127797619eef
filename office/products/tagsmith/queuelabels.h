#pragma once

#include "office/products/labels/labelrow.h"
#include "office/products/tagsmith/fieldvalues.h"
#include "office/products/tagsmith/ticketoptions.h"
#include "office/products/tagsmith/ticketqueue.h"

#include <QList>

class DbSession;

// The labels of a print, made from queue rows as the printer asks for them: one label per
// waiting ticket, the tickets of one row together, in queue order. Each row's product is read
// once (one PRODUCTS query per row) when its first label is asked for; the labels themselves are
// never held, so a count of 99,999,999 costs no memory. A failed read throws DbError.
class QueueLabelSource : public Labels::LabelSource
{
public:
    QueueLabelSource(DbSession &session, QList<QueueRow> rows, const TicketOptions &options,
                     const QLocale &locale = QLocale::system());

    bool next(Labels::LabelRow &row) override;
    void rewind() override;

    // The number of labels the rows make.
    qint64 labelCount() const { return TicketQueue::totalTickets(m_rows); }

    // The label of one queue row for its product.
    Labels::LabelRow labelFor(const QueueRow &row, const TicketProduct &product) const;

private:
    TicketProduct readProduct(const QString &plu);

    DbSession &m_session;
    QList<QueueRow> m_rows;
    TicketOptions m_options;
    FieldValues m_values;
    int m_rowIndex = -1;  // the row whose labels are being handed out
    qint64 m_left = 0;    // labels of that row still to come
    Labels::LabelRow m_current;
};

// More than this many tickets to print or export is asked about first.
constexpr qint64 LargeTicketCount = 10000;
// The question, naming the number ("print" or "export").
QString largeTicketQuestion(qint64 count, const QString &action);
