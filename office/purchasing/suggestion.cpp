/*
 * Turns a supplier's ticked PLUs into order lines that bring branch 1 up to the chosen stock
 * level. fill() works in three passes: it puts an empty Candidate into a hash for each ticked PLU,
 * lets one query complete those the supplier has, then walks the ticked list to add the lines.
 * quantity() holds the rule for one product.
 */
#include "office/purchasing/suggestion.h"

#include "core/nameid.h"
#include "platform/db/dbquery.h"

#include <QHash>

namespace {

// What the query found for one ticked PLU. An empty product.plu means that no row of the supplier
// matched.
struct Candidate
{
    OrderProduct product;
    qint64 stock = 0;
    qint64 minStock = 0;
    qint64 maxStock = 0;
};

} // namespace

const QStringList Suggestion::LevelChoices{QStringLiteral("MIN STOCK"), QStringLiteral("MAX STOCK")};

QString Suggestion::levelColumn(Level level)
{
    return level == Level::MaxStock ? QStringLiteral("MAX_STOCK_QUANTITY") : QStringLiteral("MIN_STOCK_QUANTITY");
}

// Stock may be negative: -2 against a level of 6 gives 8. Comparing first keeps the result from
// falling below 0.
qint64 Suggestion::quantity(qint64 stock, qint64 levelQuantity)
{
    return levelQuantity > stock ? levelQuantity - stock : 0;
}

Suggestion::Suggestion(DbSession &session)
    : m_session(session)
{
}

QStringList Suggestion::products(qint64 supplierId)
{
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT PLU, DESCRIPTION FROM PRODUCTS WHERE SUPPLIER_ID = :ID ORDER BY PLU"),
              {{QStringLiteral(":ID"), supplierId}});
    QStringList lines;
    lines.reserve(query.recordCount());
    for (; !query.eof(); query.next())
        lines.append(NameIdItem::format(query.text(QStringLiteral("DESCRIPTION")), query.text(QStringLiteral("PLU"))));
    return lines;
}

int Suggestion::fill(PurchaseOrder &order, qint64 supplierId, const QStringList &tickedPlus, Level level)
{
    QHash<QString, Candidate> candidates;
    candidates.reserve(tickedPlus.size());
    for (const QString &plu : tickedPlus)
        candidates.insert(plu, Candidate());

    DbQuery query(m_session);
    // The branch condition belongs in the ON clause: a product without a branch 1 row then still
    // comes back, with null figures. In the WHERE clause it would drop out.
    query.setSql(QStringLiteral(
        "SELECT PRODUCTS.PLU, PRODUCTS.DESCRIPTION, PRODUCTS.SKU, PRODUCTS.BRANDLABEL_NAME, PRODUCTS.CURRENT_COST_PRICE, "
        "PRODUCTS.RETAIL_PRICE, BRANCHSTOCK.STOCK_QUANTITY, BRANCHSTOCK.MIN_STOCK_QUANTITY, BRANCHSTOCK.MAX_STOCK_QUANTITY "
        "FROM PRODUCTS LEFT JOIN BRANCHSTOCK ON BRANCHSTOCK.PLU = PRODUCTS.PLU AND BRANCHSTOCK.BRANCH_ID = 1 "
        "WHERE PRODUCTS.SUPPLIER_ID = :ID ORDER BY PRODUCTS.PLU"));
    query.bindValue(QStringLiteral(":ID"), supplierId);
    // The query returns all products of the supplier; the hash lookup passes over those that were
    // not ticked.
    query.execEach([&candidates](const DbFields &row) {
        auto found = candidates.find(row.text(QStringLiteral("PLU")));
        if (found == candidates.end())
            return;
        found->product = OrderProduct{row.text(QStringLiteral("PLU")),
                                      row.text(QStringLiteral("DESCRIPTION")),
                                      row.text(QStringLiteral("SKU")),
                                      row.text(QStringLiteral("BRANDLABEL_NAME")),
                                      row.money(QStringLiteral("CURRENT_COST_PRICE")),
                                      row.money(QStringLiteral("RETAIL_PRICE"))};
        found->stock = row.integer(QStringLiteral("STOCK_QUANTITY"));
        found->minStock = row.integer(QStringLiteral("MIN_STOCK_QUANTITY"));
        found->maxStock = row.integer(QStringLiteral("MAX_STOCK_QUANTITY"));
    });

    int made = 0;
    // Walks the list and not the hash, because QHash has no fixed order and the lines must follow
    // the ticks.
    for (const QString &plu : tickedPlus) {
        const Candidate candidate = candidates.value(plu);
        if (candidate.product.plu.isEmpty())
            continue;  // no longer the supplier's product
        const qint64 q = quantity(candidate.stock, level == Level::MaxStock ? candidate.maxStock : candidate.minStock);
        // Also leaves out products whose stock and level are both 0.
        if (q <= 0)
            continue;
        order.addProduct(candidate.product, q);
        ++made;
    }
    return made;
}
