/*
 * Clears all returns and puts two fixed ones in their place, each passed through ReturnStore
 * instead of being inserted by hand. A table row gives the texts and quantity, the database gives
 * the supplier id and the product, and the store proposes the number and saves. Suppliers and
 * products have to be there beforehand: one that is missing, or a save that is not done, throws
 * and ends the run.
 */
#include "tools/demoshop/demoreturns.h"

#include "office/purchasing/sendback/returnstore.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbtransaction.h"

#include <stdexcept>

namespace {

struct DemoReturn {
    const char *supplier;
    const char *reference;
    const char *reason;
    const char *plu;
    qint64 quantity;
    QDateTime when;
};

qint64 supplierId(DbSession &session, const QString &name)
{
    DbQuery query(session);
    query.run(QStringLiteral("SELECT ID FROM PARAMETERS WHERE TYPE = 'SUPPLIER' AND NAME = :name"),
              {{QStringLiteral("name"), name}});
    // The name has to match exactly. If several suppliers share it, the first row read is used.
    if (query.eof())
        throw std::runtime_error(qPrintable(QStringLiteral("the demo supplier is missing: ") + name));
    return query.integer(QStringLiteral("ID"));
}

}  // namespace

void addDemoReturns(DbSession &session)
{
    {
        // Both deletions commit together, so a failure between them cannot remove the returns and
        // leave the holding branch's stock. They are committed before the saving starts, so the
        // old rows stay gone if a save then fails.
        DbTransaction transaction(session);
        DbQuery clear(session);
        clear.run(QStringLiteral("DELETE FROM RETURNS"));
        clear.run(QStringLiteral("DELETE FROM BRANCHSTOCK WHERE BRANCH_ID = :holding"),
                   {{QStringLiteral("holding"), ReturnStore::HoldingBranch}});
        transaction.commit();
    }

    const qint64 sourceBranch = 1;
    const qint64 staffId = 1;  // ANNA, the manager
    const DemoReturn returns[] = {
        {"VELLOW KNITWEAR", "FAULTY SEAMS", "FAULTY", "0000000100", 2, QDateTime(QDate(2024, 2, 20), QTime(15, 0))},
        {"OSTRAND DENIM", "WRONG LEG LENGTH", "WRONG SIZE", "0000000300", 1, QDateTime(QDate(2024, 2, 22), QTime(10, 30))},
    };
    ReturnStore store(session);
    for (const DemoReturn &demo : returns) {
        const std::optional<ReturnProduct> product = store.product(QString::fromLatin1(demo.plu));
        if (!product)
            throw std::runtime_error(qPrintable(QStringLiteral("the demo product is missing: ") + demo.plu));
        SupplierReturn ret;
        ret.supplierName = QString::fromLatin1(demo.supplier);
        ret.supplierId = supplierId(session, ret.supplierName);
        ret.reference = QString::fromLatin1(demo.reference);
        ret.reason = QString::fromLatin1(demo.reason);
        ret.returnDate = demo.when.date();
        ret.invoiceDate = demo.when.date();
        ret.sourceBranch = sourceBranch;
        ret.addProduct(*product, demo.quantity);
        const ReturnOutcome outcome = store.save(ret, store.proposeNumber(ret.supplierName), staffId, demo.when);
        if (!outcome.done())
            throw std::runtime_error(qPrintable(outcome.message()));
    }
}
