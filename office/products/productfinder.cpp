#include "office/products/productfinder.h"

#include "common/search/productsearchquery.h"
#include "platform/db/dbquery.h"

ProductFinder::ProductFinder(DbSession &session) : m_session(session), m_table(session) {}

// Opened once: every move reads the rows afresh, so others' changes are seen all the same.
void ProductFinder::openProducts()
{
    if (!m_table.isOpen())
        m_table.open(QStringLiteral("PRODUCTS"), {QStringLiteral("PLU")});
}

QString ProductFinder::firstPlu()
{
    openProducts();
    m_table.first();
    return m_table.text(QStringLiteral("PLU"));
}

QString ProductFinder::lastPlu()
{
    openProducts();
    m_table.last();
    return m_table.text(QStringLiteral("PLU"));
}

QString ProductFinder::step(const QString &fromPlu, bool forward)
{
    openProducts();
    m_table.last();
    m_table.findKey({fromPlu});
    if (forward)
        m_table.next();
    else
        m_table.prior();
    return m_table.text(QStringLiteral("PLU"));
}

QString ProductFinder::priorPlu(const QString &fromPlu)
{
    return step(fromPlu, false);
}

QString ProductFinder::nextPlu(const QString &fromPlu)
{
    return step(fromPlu, true);
}

bool ProductFinder::exists(const QString &plu)
{
    DbQuery query(m_session, QStringLiteral("SELECT PLU FROM PRODUCTS WHERE PLU = :PLU"));
    query.bindValue(QStringLiteral(":PLU"), plu);
    query.exec();
    return !query.eof();
}

// Only the columns the results show: a search over every product reads 200,000 rows.
void ProductFinder::runSearch(const SearchCriteria &criteria, DbQuery &query)
{
    ConditionBuilder builder(ConditionBuilder::Build::Product);
    const SearchFilter conditions = builder.ProductFilter(criteria);
    query.setSql(QStringLiteral("select plu, supplier_name, sku, description, category_name, department_name, "
                                "brandlabel_name, retail_price from products")
                 + conditions.text + ProductSearchQuery::productOrder());
    for (const auto &[name, value] : conditions.values)
        query.bindValue(name, value);
    query.exec();
}

QList<FoundProduct> ProductFinder::search(const SearchCriteria &criteria)
{
    DbQuery query(m_session);
    runSearch(criteria, query);
    QList<FoundProduct> found;
    found.reserve(query.recordCount());
    for (; !query.eof(); query.next()) {
        found.append(FoundProduct{query.text(QStringLiteral("PLU")), query.text(QStringLiteral("SUPPLIER_NAME")),
                                  query.text(QStringLiteral("SKU")), query.text(QStringLiteral("DESCRIPTION")),
                                  query.text(QStringLiteral("CATEGORY_NAME")), query.text(QStringLiteral("DEPARTMENT_NAME")),
                                  query.text(QStringLiteral("BRANDLABEL_NAME")), query.money(QStringLiteral("RETAIL_PRICE"))});
    }
    return found;
}
