#pragma once

#include "core/money.h"
#include "common/search/searchcriteria.h"
#include "platform/db/dbtable.h"

#include <QList>
#include <QString>

class DbQuery;
class DbSession;

// One product found by a search, with what the results list shows.
struct FoundProduct
{
    QString plu;
    QString supplierName;
    QString sku;
    QString description;
    QString categoryName;
    QString departmentName;
    QString brandLabelName;
    Money retailPrice;
};

// The ways the product file chooses a product: stepping through PRODUCTS in PLU order, a
// PLU typed exactly, and the product search.
class ProductFinder
{
public:
    explicit ProductFinder(DbSession &session);

    // The first or last PLU; empty when there are no products.
    QString firstPlu();
    QString lastPlu();
    // The PLU before or after fromPlu. A fromPlu that is not there counts as the last PLU;
    // at either end the step stays where it is.
    QString priorPlu(const QString &fromPlu);
    QString nextPlu(const QString &fromPlu);

    // Whether a product has exactly this PLU.
    bool exists(const QString &plu);

    // The products that meet the criteria (all products for none), by supplier name and
    // description.
    QList<FoundProduct> search(const SearchCriteria &criteria);
    // The same search run on the given query, its rows left there (for the results dialog).
    void runSearch(const SearchCriteria &criteria, DbQuery &query);

private:
    QString step(const QString &fromPlu, bool forward);
    void openProducts();

    DbSession &m_session;
    DbTable m_table;
};
