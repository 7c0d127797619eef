#include "office/products/productlist.h"

#include "office/products/pricemath.h"
#include "platform/db/dbquery.h"

namespace {

const QString Columns = QStringLiteral(
    "SELECT PLU, SUPPLIER_NAME, SKU, SERIAL_NO, DESCRIPTION, EXTERNAL_BARCODE, CATEGORY_NAME, DEPARTMENT_NAME, "
    "BRANDLABEL_NAME, VAT_RATE, CURRENT_COST_PRICE, MARKUP, RETAIL_PRICE FROM PRODUCTS");

QList<QStringList> lines(DbQuery &query)
{
    query.exec();
    QList<QStringList> result;
    result.reserve(query.recordCount());
    for (; !query.eof(); query.next()) {
        result.append({query.text(QStringLiteral("PLU")), query.text(QStringLiteral("SUPPLIER_NAME")),
                       query.text(QStringLiteral("SKU")), query.text(QStringLiteral("SERIAL_NO")),
                       query.text(QStringLiteral("DESCRIPTION")), query.text(QStringLiteral("EXTERNAL_BARCODE")),
                       query.text(QStringLiteral("CATEGORY_NAME")), query.text(QStringLiteral("DEPARTMENT_NAME")),
                       query.text(QStringLiteral("BRANDLABEL_NAME")), PriceMath::shortestText(query.money(QStringLiteral("VAT_RATE"))),
                       query.money(QStringLiteral("CURRENT_COST_PRICE")).toText(),
                       PriceMath::shortestText(query.money(QStringLiteral("MARKUP"))),
                       query.money(QStringLiteral("RETAIL_PRICE")).toText()});
    }
    return result;
}

} // namespace

QList<QStringList> ProductList::allProducts(DbSession &session)
{
    DbQuery query(session, Columns + QStringLiteral(" ORDER BY SUPPLIER_NAME NULLS FIRST, DESCRIPTION NULLS FIRST, PLU"));
    return lines(query);
}

QList<QStringList> ProductList::oneProduct(DbSession &session, const QString &plu)
{
    if (plu.isEmpty())
        return {};
    DbQuery query(session, Columns + QStringLiteral(" WHERE PLU = :PLU"));
    query.bindValue(QStringLiteral(":PLU"), plu);
    return lines(query);
}

QString ProductList::title(bool allProducts, const QString &plu)
{
    return allProducts ? QStringLiteral("Products File") : QStringLiteral("Product File: ") + plu;
}
