#pragma once

#include "office/products/labels/labelrow.h"
#include "office/products/tagsmith/fieldvalues.h"
#include "office/products/tagsmith/ticketoptions.h"
#include "office/products/tagsmith/ticketqueue.h"

#include <QList>
#include <QPair>

#include <memory>

class DbSession;

// The queue rows a print reads, one after the other with their products, and where it stands
// (to come back to: the preview lays out an earlier page again). Failed reads throw DbError.
class QueueRowReader
{
public:
    virtual ~QueueRowReader() = default;
    virtual bool next(QueueEntry &entry) = 0;  // false after the last row
    // Where the reader stands: before the row next() hands out next. seek() goes back there.
    virtual QVariant position() const = 0;
    virtual void seek(const QVariant &position) = 0;
    void rewind() { seek(QVariant()); }
};

// Every queued row in a sort's order, read from the database a page of rows at a time by key:
// the queue is never held whole, however long it is.
class QueuePageReader : public QueueRowReader
{
public:
    static constexpr int PageRows = 500;
    QueuePageReader(DbSession &session, TicketQueue::Settings settings, QueueSort sort, int pageRows = PageRows);
    bool next(QueueEntry &entry) override;
    QVariant position() const override { return m_lastKey; }
    void seek(const QVariant &position) override;
    int pagesRead() const { return m_pagesRead; }

private:
    TicketQueue m_queue;
    QueueSort m_sort;
    int m_pageRows;
    QList<QueueEntry> m_page;
    qsizetype m_next = 0;
    bool m_endReached = false;
    QVariantList m_lastKey;  // the key of the last row handed out; empty before the first
    int m_pagesRead = 0;
};

// The rows of chosen (PLU, branch) keys in the order given, each read when it is reached; a
// row no longer waiting is passed over.
class QueueKeyReader : public QueueRowReader
{
public:
    QueueKeyReader(DbSession &session, TicketQueue::Settings settings, QList<QPair<QString, qint64>> keys);
    bool next(QueueEntry &entry) override;
    QVariant position() const override { return m_next; }
    void seek(const QVariant &position) override { m_next = position.toLongLong(); }

private:
    TicketQueue m_queue;
    QList<QPair<QString, qint64>> m_keys;
    qint64 m_next = 0;
};

// The labels of a print, made from queue rows as the printer asks for them: one label per
// waiting ticket, the tickets of one row together, in queue order. Rows come from a reader
// (the database a page at a time), or from a list with each product read once (one PRODUCTS
// query per row) when its first label is asked for; the labels themselves are never held, so a
// count of 99,999,999 costs no memory. A failed read throws DbError.
class QueueLabelSource : public Labels::LabelSource
{
public:
    QueueLabelSource(std::unique_ptr<QueueRowReader> rows, const TicketOptions &options,
                     const QLocale &locale = QLocale::system());
    QueueLabelSource(DbSession &session, QList<QueueRow> rows, const TicketOptions &options,
                     const QLocale &locale = QLocale::system());
    ~QueueLabelSource() override;

    bool next(Labels::LabelRow &row) override;
    void rewind() override;
    // The reader's position before the row being handed out, and the labels of it still to come.
    QVariant position() const override;
    void seek(const QVariant &position) override;
    // The rows' PLUs, without making their labels.
    void forEachPlu(const std::function<void(const QString &plu)> &visit) override;

    // The number of labels the rows make (the rows are read for it, not the labels).
    qint64 labelCount();

    // The label of one queue row for its product.
    Labels::LabelRow labelFor(const QueueRow &row, const TicketProduct &product) const;

private:
    bool nextRow();

    std::unique_ptr<QueueRowReader> m_rows;
    TicketOptions m_options;
    FieldValues m_values;
    bool m_inRow = false;
    QVariant m_rowStart;  // the reader's position before the row being handed out
    qint64 m_left = 0;    // labels of that row still to come
    Labels::LabelRow m_current;
};

// More than this many tickets to print or export is asked about first.
constexpr qint64 LargeTicketCount = 10000;
// The question, naming the number ("print" or "export").
QString largeTicketQuestion(qint64 count, const QString &action);
