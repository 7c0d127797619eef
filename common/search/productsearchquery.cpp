#include "common/search/productsearchquery.h"

QString ProductSearchQuery::productOrder()
{
    return QStringLiteral(" order by coalesce(supplier_name, ''), coalesce(description, ''), plu");
}

SearchFilter ProductSearchQuery::forBackOffice(ConditionBuilder::Build build, const SearchCriteria &criteria,
                                               const QString &supplierId)
{
    SearchFilter query;
    query.text = QStringLiteral(
        "select plu, root_plu, supplier_name, sku, description, category_name, department_name, "
        "brandlabel_name, external_barcode, serial_no, vat_rate, current_cost_price, markup, "
        "retail_price from products");

    ConditionBuilder builder(build);
    builder.JoinStarted = false;
    if (build != ConditionBuilder::Build::Product) {
        // Generated IDs start at 1: a supplier ID that is no number (read as 0) finds nothing.
        query.text += QStringLiteral(" where supplier_id = :S_SUPPLIER_ID");
        query.values.append({QStringLiteral(":S_SUPPLIER_ID"), supplierId.trimmed().toLongLong()});
        builder.JoinStarted = true;
    }
    const SearchFilter conditions = builder.ProductFilter(criteria);
    query.text += conditions.text + productOrder();
    query.values += conditions.values;
    return query;
}
