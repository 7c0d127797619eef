#include "office/products/tagsmith/queuelabels.h"

#include "platform/db/dbquery.h"

#include <QLocale>

QueueLabelSource::QueueLabelSource(DbSession &session, QList<QueueRow> rows, const TicketOptions &options, const QLocale &locale)
    : m_session(session), m_rows(std::move(rows)), m_options(options), m_values(options.costWord, options.currencySymbol, locale)
{
}

bool QueueLabelSource::next(Labels::LabelRow &row)
{
    while (m_left <= 0) {
        if (m_rowIndex + 1 >= m_rows.size())
            return false;
        ++m_rowIndex;
        const QueueRow &queueRow = m_rows.at(m_rowIndex);
        m_left = queueRow.quantity;
        if (m_left > 0)
            m_current = labelFor(queueRow, readProduct(queueRow.plu));
    }
    --m_left;
    row = m_current;
    return true;
}

void QueueLabelSource::rewind()
{
    m_rowIndex = -1;
    m_left = 0;
}

Labels::LabelRow QueueLabelSource::labelFor(const QueueRow &row, const TicketProduct &product) const
{
    const QString priceCell = row.price.toText();
    Labels::LabelRow label;
    for (int field = 0; field < TicketOptions::FieldCount; ++field)
        label.fields[field] = m_values.text(m_options.fields[field], product, priceCell);
    if (m_options.showPrice)
        label.price = m_options.currencySymbol + priceCell;
    label.plu = row.plu;
    return label;
}

TicketProduct QueueLabelSource::readProduct(const QString &plu)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT * FROM PRODUCTS WHERE PLU = :PLU"), {{QStringLiteral(":PLU"), plu}});
    return query.eof() ? TicketProduct() : TicketProduct::fromRow(query);
}

QString largeTicketQuestion(qint64 count, const QString &action)
{
    return QStringLiteral("There are %1 tickets to %2. Do you want to continue?")
        .arg(QLocale(QLocale::English, QLocale::UnitedKingdom).toString(count), action);
}
