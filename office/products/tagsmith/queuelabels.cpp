/*
 * Turns queue rows into ticket labels one at a time, so that a print of any length holds only the
 * label in hand. A row reader supplies a row with its product; QueueLabelSource makes that row's
 * label once and hands out copies until the row's quantity is used up, then asks for the next row.
 * Readers and label source can both report a position and seek back to it. An invalid QVariant
 * converts to index 0 or an empty key, so seeking to one means the start, which is how rewinding
 * works.
 */
#include "office/products/tagsmith/queuelabels.h"

#include "platform/db/dbquery.h"

#include <QLocale>

namespace {

// Queue rows handed over as a list; each row's product is read when the row is reached.
class QueueListReader : public QueueRowReader
{
public:
    QueueListReader(DbSession &session, QList<QueueRow> rows) : m_session(session), m_rows(std::move(rows)) {}

    bool next(QueueEntry &entry) override
    {
        if (m_next >= m_rows.size())
            return false;
        entry.row = m_rows.at(m_next++);
        DbQuery query(m_session);
        query.run(QStringLiteral("SELECT * FROM PRODUCTS WHERE PLU = :PLU"), {{QStringLiteral(":PLU"), entry.row.plu}});
        // A PLU without a product still gives an entry: its label keeps the row's price and PLU.
        entry.product = query.eof() ? TicketProduct() : TicketProduct::fromRow(query);
        return true;
    }
    QVariant position() const override { return qint64(m_next); }
    void seek(const QVariant &position) override { m_next = position.toLongLong(); }

private:
    DbSession &m_session;
    QList<QueueRow> m_rows;
    qsizetype m_next = 0;
};

} // namespace

// A page holds at least one row, because an empty page is taken as the end of the queue.
QueuePageReader::QueuePageReader(DbSession &session, TicketQueue::Settings settings, QueueSort sort, int pageRows)
    : m_queue(session, settings), m_sort(sort), m_pageRows(std::max(1, pageRows))
{
}

bool QueuePageReader::next(QueueEntry &entry)
{
    if (m_next >= m_page.size()) {
        if (m_endReached)
            return false;
        m_page = m_queue.pageAfter(m_sort, m_lastKey, m_pageRows);
        ++m_pagesRead;
        m_next = 0;
        // A short page is the last one. 12 rows at 5 a page come as 5, 5 and 2, with no fourth
        // query; 10 rows need a third, empty page to find the end.
        m_endReached = m_page.size() < m_pageRows;
        if (m_page.isEmpty())
            return false;
    }
    entry = m_page.at(m_next++);
    // The key of the row handed out, not of the page's last row, so position() is right in the
    // middle of a page too.
    m_lastKey = entry.key;
    return true;
}

void QueuePageReader::seek(const QVariant &position)
{
    m_lastKey = position.toList();
    // The held page belongs to the old position; emptying it makes next() read on from the new
    // key.
    m_page.clear();
    m_next = 0;
    m_endReached = false;
}

QueueKeyReader::QueueKeyReader(DbSession &session, TicketQueue::Settings settings, QList<QPair<QString, qint64>> keys)
    : m_queue(session, settings), m_keys(std::move(keys))
{
}

bool QueueKeyReader::next(QueueEntry &entry)
{
    while (m_next < m_keys.size()) {
        const QPair<QString, qint64> &key = m_keys.at(m_next++);
        if (std::optional<QueueEntry> found = m_queue.entry(key.first, key.second)) {
            entry = std::move(*found);
            return true;
        }
    }
    return false;
}

QueueLabelSource::QueueLabelSource(std::unique_ptr<QueueRowReader> rows, const TicketOptions &options, const QLocale &locale)
    : m_rows(std::move(rows)), m_options(options), m_values(options.costWord, options.currencySymbol, locale)
{
}

QueueLabelSource::QueueLabelSource(DbSession &session, QList<QueueRow> rows, const TicketOptions &options, const QLocale &locale)
    : QueueLabelSource(std::make_unique<QueueListReader>(session, std::move(rows)), options, locale)
{
}

QueueLabelSource::~QueueLabelSource() = default;

bool QueueLabelSource::nextRow()
{
    // Taken before the read, so that seek() can come back and read this same row again.
    m_rowStart = m_rows->position();
    QueueEntry entry;
    if (!m_rows->next(entry)) {
        m_inRow = false;
        return false;
    }
    m_inRow = true;
    m_left = entry.row.quantity;
    if (m_left > 0)
        m_current = labelFor(entry.row, entry.product);
    return true;
}

bool QueueLabelSource::next(Labels::LabelRow &row)
{
    // A loop, since rows with no tickets are passed over until one has some or the rows end.
    while (!m_inRow || m_left <= 0) {
        if (!nextRow())
            return false;
    }
    --m_left;
    row = m_current;
    return true;
}

void QueueLabelSource::rewind()
{
    m_rows->rewind();
    m_inRow = false;
    m_left = 0;
}

QVariant QueueLabelSource::position() const
{
    if (!m_inRow)
        return QVariantList{false, m_rows->position(), 0};
    // After 2 labels of a row of 5 this holds the place before the row and 3 still to come.
    return QVariantList{true, m_rowStart, m_left};
}

void QueueLabelSource::seek(const QVariant &position)
{
    const QVariantList parts = position.toList();
    m_rows->seek(parts.value(1));
    m_inRow = false;
    m_left = 0;
    // Inside a row: read it again and hand out what was left of it.
    if (parts.value(0).toBool() && nextRow())
        m_left = parts.value(2).toLongLong();
}

void QueueLabelSource::forEachPlu(const std::function<void(const QString &plu)> &visit)
{
    rewind();
    QueueEntry entry;
    while (m_rows->next(entry)) {
        if (entry.row.quantity > 0)
            visit(entry.row.plu);
    }
    rewind();
}

qint64 QueueLabelSource::labelCount()
{
    // The count runs the reader to its end, so the place is kept and restored; a print under way
    // can go on afterwards.
    const QVariant where = position();
    m_rows->rewind();
    qint64 total = 0;
    QueueEntry entry;
    while (m_rows->next(entry))
        total += std::max<qint64>(0, entry.row.quantity);
    seek(where);
    return total;
}

Labels::LabelRow QueueLabelSource::labelFor(const QueueRow &row, const TicketProduct &product) const
{
    // The price is the queue row's, not the product's.
    const QString priceCell = row.price.toText();
    Labels::LabelRow label;
    for (int field = 0; field < TicketOptions::FieldCount; ++field)
        label.fields[field] = m_values.text(m_options.fields[field], product, priceCell);
    if (m_options.showPrice)
        label.price = m_options.currencySymbol + priceCell;
    label.plu = row.plu;
    return label;
}

QString largeTicketQuestion(qint64 count, const QString &action)
{
    // The fixed locale groups the number with commas on every machine, as in 12,345.
    return QStringLiteral("There are %1 tickets to %2. Do you want to continue?")
        .arg(QLocale(QLocale::English, QLocale::UnitedKingdom).toString(count), action);
}
