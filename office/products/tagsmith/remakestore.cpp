/*
 * Lists the branches and writes a product's ticket counts through ProductStore, all of them or
 * none.
 */
#include "office/products/tagsmith/remakestore.h"

#include "office/products/productstore.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbtransaction.h"

RemakeStore::RemakeStore(DbSession &session) : m_session(session) {}

QList<RemakeStore::Branch> RemakeStore::branches()
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT ID, NAME FROM BRANCHES ORDER BY NAME NULLS FIRST, ID"));
    QList<Branch> list;
    for (; !query.eof(); query.next())
        list.append(Branch{query.integer(QStringLiteral("ID")), query.text(QStringLiteral("NAME"))});
    return list;
}

QString RemakeStore::writeCounts(const QString &plu, const QList<Count> &counts)
{
    DbTransaction transaction(m_session);
    ProductStore store(m_session);
    for (const Count &count : counts) {
        // Skipped before the store is called, so a branch given 0 keeps its waiting count and gets
        // no new row.
        if (count.tickets <= 0)
            continue;
        // Leaving here skips the commit, so counts already written for earlier branches in the
        // list are undone as well.
        if (!store.writeBranch(plu, BranchStockChange{count.branchId, {}}.replace(QStringLiteral("BARCODES_QUANTITY"), count.tickets)))
            return QStringLiteral("Branch %1 no longer exists: no tickets were remade.").arg(count.branchId);
    }
    transaction.commit();
    return QString();
}
