#include "office/products/tagsmith/ticketqueue.h"

#include "office/products/productstore.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/dbvalue.h"

QString QueueRow::cell(QueueColumn column) const
{
    switch (column) {
    case QueueColumn::Branch: return branchName;
    case QueueColumn::Supplier: return supplier;
    case QueueColumn::Plu: return plu;
    case QueueColumn::Sku: return sku;
    case QueueColumn::Category: return category;
    case QueueColumn::Brand: return brand;
    case QueueColumn::Description: return description;
    case QueueColumn::Department: return department;
    case QueueColumn::Quantity: return QString::number(quantity);
    case QueueColumn::RetailPrice: return price.toText();
    }
    return QString();
}

QStringList QueueRow::cells() const
{
    QStringList texts;
    for (int column = 0; column < QueueColumnCount; ++column)
        texts.append(cell(QueueColumn(column)));
    return texts;
}

const QStringList &queueHeaders()
{
    static const QStringList headers = {QStringLiteral("Branch"),      QStringLiteral("Supplier"),
                                        QStringLiteral("PLU"),         QStringLiteral("SKU"),
                                        QStringLiteral("Category"),    QStringLiteral("Brand"),
                                        QStringLiteral("Description"), QStringLiteral("Department"),
                                        QStringLiteral("Quantity"),    QStringLiteral("Retail Price")};
    return headers;
}

namespace {

QString sortColumn(QueueSort sort)
{
    switch (sort) {
    case QueueSort::Brand: return QStringLiteral("P.BRANDLABEL_NAME");
    case QueueSort::Plu: return QStringLiteral("P.PLU");
    case QueueSort::Sku: return QStringLiteral("P.SKU");
    case QueueSort::Description: return QStringLiteral("P.DESCRIPTION");
    case QueueSort::Department: return QStringLiteral("P.DEPARTMENT_NAME");
    case QueueSort::Category: return QStringLiteral("P.CATEGORY_NAME");
    case QueueSort::Supplier: return QStringLiteral("P.SUPPLIER_NAME");
    case QueueSort::Branch: return QStringLiteral("B.BRANCH_NAME");
    case QueueSort::RetailPrice: return QStringLiteral("P.RETAIL_PRICE");
    }
    return QStringLiteral("P.SUPPLIER_NAME");
}

// The queue's columns, with more behind them when a print reads the rows' products too.
QString queueSelect(const QString &moreColumns = QString())
{
    return QStringLiteral("SELECT B.BRANCH_ID, B.BRANCH_NAME, P.PLU, P.DESCRIPTION, P.SKU, P.CATEGORY_NAME, P.DEPARTMENT_NAME, "
                          "P.BRANDLABEL_NAME, B.BARCODES_QUANTITY, P.RETAIL_PRICE, B.BSRETAIL_PRICE, P.SUPPLIER_NAME%1 "
                          "FROM PRODUCTS P INNER JOIN BRANCHSTOCK B ON B.PLU = P.PLU WHERE B.BARCODES_QUANTITY > 0")
        .arg(moreColumns);
}

// The PRODUCTS columns of a ticket's fields beyond the queue's own.
const QString ProductColumns = QStringLiteral(", P.CURRENT_COST_PRICE, P.DATE_CREATED, P.DATE_LASTDEL");

bool isMoneySort(QueueSort sort)
{
    return sort == QueueSort::RetailPrice;
}

} // namespace

TicketQueue::TicketQueue(DbSession &session, Settings settings) : m_session(session), m_settings(settings) {}

QString TicketQueue::sql(QueueSort sort) const
{
    QString text = queueSelect();
    if (m_settings.branchId != 0)
        text += QStringLiteral(" AND B.BRANCH_ID = :BRANCH_ID");
    text += QStringLiteral(" ORDER BY %1 NULLS FIRST, P.PLU, B.BRANCH_ID").arg(sortColumn(sort));
    return text;
}

QueueRow TicketQueue::rowFrom(const DbFields &row) const
{
    QueueRow item;
        item.branchId = row.integer(QStringLiteral("BRANCH_ID"));
        item.branchName = row.text(QStringLiteral("BRANCH_NAME"));
        item.supplier = row.text(QStringLiteral("SUPPLIER_NAME"));
        item.plu = row.text(QStringLiteral("PLU"));
        item.sku = row.text(QStringLiteral("SKU"));
        item.category = row.text(QStringLiteral("CATEGORY_NAME"));
        item.brand = row.text(QStringLiteral("BRANDLABEL_NAME"));
        item.description = row.text(QStringLiteral("DESCRIPTION"));
        item.department = row.text(QStringLiteral("DEPARTMENT_NAME"));
        item.quantity = row.integer(QStringLiteral("BARCODES_QUANTITY"));
        item.price = row.money(QStringLiteral("RETAIL_PRICE"));
        const Money branchPrice = row.money(QStringLiteral("BSRETAIL_PRICE"));
        if (m_settings.useBranchPrice && branchPrice > Money())
            item.price = branchPrice;
    return item;
}

QList<QueueRow> TicketQueue::load(QueueSort sort) const
{
    DbQuery query(m_session, sql(sort));
    if (m_settings.branchId != 0)
        query.bindValue(QStringLiteral(":BRANCH_ID"), m_settings.branchId);
    QList<QueueRow> rows;
    query.execEach([&](const DbFields &row) { rows.append(rowFrom(row)); });
    return rows;
}

// Pages by key: the rows after the last one read in the order (sort column with NULLs first,
// PLU, branch), so each page costs the same however far the print has gone.
QList<QueueEntry> TicketQueue::pageAfter(QueueSort sort, const QVariantList &after, int limit) const
{
    const QString column = sortColumn(sort);
    QString text = queueSelect(ProductColumns + QStringLiteral(", %1 AS SORT_KEY").arg(column));
    DbParams params;
    if (m_settings.branchId != 0) {
        text += QStringLiteral(" AND B.BRANCH_ID = :BRANCH_ID");
        params.append({QStringLiteral(":BRANCH_ID"), m_settings.branchId});
    }
    if (after.size() == 4) {
        const QString afterPluAndBranch =
            QStringLiteral("(P.PLU > :AFTER_PLU1 OR (P.PLU = :AFTER_PLU2 AND B.BRANCH_ID > :AFTER_BRANCH))");
        if (after.at(0).toBool()) {
            text += QStringLiteral(" AND (%1 IS NOT NULL OR %2)").arg(column, afterPluAndBranch);
        } else {
            text += QStringLiteral(" AND (%1 > :AFTER_KEY1 OR (%1 = :AFTER_KEY2 AND %2))").arg(column, afterPluAndBranch);
            const QVariant key = isMoneySort(sort) ? QVariant::fromValue(Money::fromUnits(after.at(1).toLongLong())) : after.at(1);
            params.append({QStringLiteral(":AFTER_KEY1"), key});
            params.append({QStringLiteral(":AFTER_KEY2"), key});
        }
        params.append({QStringLiteral(":AFTER_PLU1"), after.at(2)});
        params.append({QStringLiteral(":AFTER_PLU2"), after.at(2)});
        params.append({QStringLiteral(":AFTER_BRANCH"), after.at(3)});
    }
    text += QStringLiteral(" ORDER BY %1 NULLS FIRST, P.PLU, B.BRANCH_ID LIMIT :ROWS").arg(column);
    params.append({QStringLiteral(":ROWS"), limit});

    DbQuery query(m_session);
    query.run(text, params);
    QList<QueueEntry> entries;
    for (; !query.eof(); query.next()) {
        QueueEntry entry{rowFrom(query), TicketProduct::fromRow(query), {}};
        const bool null = query.isNull(QStringLiteral("SORT_KEY"));
        QVariant key;
        if (!null)
            key = isMoneySort(sort) ? QVariant(query.money(QStringLiteral("SORT_KEY")).units()) : QVariant(query.text(QStringLiteral("SORT_KEY")));
        entry.key = {null, key, entry.row.plu, entry.row.branchId};
        entries.append(std::move(entry));
    }
    return entries;
}

std::optional<QueueEntry> TicketQueue::entry(const QString &plu, qint64 branchId) const
{
    DbQuery query(m_session);
    query.run(queueSelect(ProductColumns) + QStringLiteral(" AND B.PLU = :PLU AND B.BRANCH_ID = :BRANCH_ID"),
              {{QStringLiteral(":PLU"), plu}, {QStringLiteral(":BRANCH_ID"), branchId}});
    if (query.eof())
        return std::nullopt;
    return QueueEntry{rowFrom(query), TicketProduct::fromRow(query), {}};
}

qint64 TicketQueue::totalTickets(const QList<QueueRow> &rows)
{
    qint64 total = 0;
    for (const QueueRow &row : rows)
        total += row.quantity;
    return total;
}

TicketQueue::QuantityChange TicketQueue::setQuantity(const QueueRow &row, qint64 quantity)
{
    const QString column = QStringLiteral("BARCODES_QUANTITY");
    DbTransaction transaction(m_session);
    const LoadedRow stored = readStoredRow(m_session, QStringLiteral("BRANCHSTOCK"),
                                           {{QStringLiteral("PLU"), row.plu}, {QStringLiteral("BRANCH_ID"), row.branchId}});
    const qint64 now = DbValue::toInteger(stored.value(column));
    const LoadedRow::Edit edit = LoadedRow::ofValues({{column, row.quantity}}).edit({{column, quantity}}, LoadedRow::ofValues({{column, now}}));
    if (!edit.clashes.isEmpty())
        return QuantityChange{QuantityChange::Outcome::ChangedMeanwhile, now};
    ProductStore store(m_session);
    if (!store.writeBranch(row.plu, BranchStockChange{row.branchId, {}}.replace(column, quantity)))
        return QuantityChange{QuantityChange::Outcome::BranchGone, now};
    transaction.commit();
    return QuantityChange{};
}

void TicketQueue::purge(const QList<QueueRow> &rows)
{
    DbTransaction transaction(m_session);
    DbQuery update(m_session);
    for (const QueueRow &row : rows)
        update.run(QStringLiteral("UPDATE BRANCHSTOCK SET BARCODES_QUANTITY = CASE WHEN COALESCE(BARCODES_QUANTITY, 0) > :SEEN "
                                  "THEN BARCODES_QUANTITY - :TAKEN ELSE 0 END WHERE PLU = :PLU AND BRANCH_ID = :BRANCH_ID"),
                   {{QStringLiteral(":SEEN"), row.quantity}, {QStringLiteral(":TAKEN"), row.quantity}, {QStringLiteral(":PLU"), row.plu}, {QStringLiteral(":BRANCH_ID"), row.branchId}});
    transaction.commit();
}

void TicketQueue::purgeAll()
{
    DbTransaction transaction(m_session);
    DbQuery update(m_session);
    if (m_settings.branchId == 0)
        update.run(QStringLiteral("UPDATE BRANCHSTOCK SET BARCODES_QUANTITY = 0 WHERE BARCODES_QUANTITY IS NULL OR BARCODES_QUANTITY <> 0"));
    else
        update.run(QStringLiteral("UPDATE BRANCHSTOCK SET BARCODES_QUANTITY = 0 WHERE BRANCH_ID = :BRANCH_ID "
                                  "AND (BARCODES_QUANTITY IS NULL OR BARCODES_QUANTITY <> 0)"),
                   {{QStringLiteral(":BRANCH_ID"), m_settings.branchId}});
    transaction.commit();
}
