#include "office/products/tagsmith/ticketqueue.h"

#include "office/products/productstore.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbtransaction.h"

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

} // namespace

TicketQueue::TicketQueue(DbSession &session, Settings settings) : m_session(session), m_settings(settings) {}

QString TicketQueue::sql(QueueSort sort) const
{
    QString text = QStringLiteral(
        "SELECT B.BRANCH_ID, B.BRANCH_NAME, P.PLU, P.DESCRIPTION, P.SKU, P.CATEGORY_NAME, P.DEPARTMENT_NAME, "
        "P.BRANDLABEL_NAME, B.BARCODES_QUANTITY, P.RETAIL_PRICE, B.BSRETAIL_PRICE, P.SUPPLIER_NAME "
        "FROM PRODUCTS P INNER JOIN BRANCHSTOCK B ON B.PLU = P.PLU WHERE B.BARCODES_QUANTITY > 0");
    if (m_settings.branchId != 0)
        text += QStringLiteral(" AND B.BRANCH_ID = :BRANCH_ID");
    text += QStringLiteral(" ORDER BY %1 NULLS FIRST, P.PLU, B.BRANCH_ID").arg(sortColumn(sort));
    return text;
}

QList<QueueRow> TicketQueue::load(QueueSort sort) const
{
    DbQuery query(m_session, sql(sort));
    if (m_settings.branchId != 0)
        query.bindValue(QStringLiteral(":BRANCH_ID"), m_settings.branchId);
    QList<QueueRow> rows;
    query.execEach([&](const DbFields &row) {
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
        rows.append(item);
    });
    return rows;
}

qint64 TicketQueue::totalTickets(const QList<QueueRow> &rows)
{
    qint64 total = 0;
    for (const QueueRow &row : rows)
        total += row.quantity;
    return total;
}

bool TicketQueue::setQuantity(const QueueRow &row, qint64 quantity)
{
    DbTransaction transaction(m_session);
    ProductStore store(m_session);
    if (!store.writeBranch(row.plu, BranchStockChange{row.branchId, {}}.replace(QStringLiteral("BARCODES_QUANTITY"), quantity)))
        return false;
    transaction.commit();
    return true;
}

void TicketQueue::purge(const QList<QueueRow> &rows)
{
    DbTransaction transaction(m_session);
    DbQuery update(m_session);
    for (const QueueRow &row : rows)
        update.run(QStringLiteral("UPDATE BRANCHSTOCK SET BARCODES_QUANTITY = 0 WHERE PLU = :PLU AND BRANCH_ID = :BRANCH_ID"),
                   {{QStringLiteral(":PLU"), row.plu}, {QStringLiteral(":BRANCH_ID"), row.branchId}});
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
