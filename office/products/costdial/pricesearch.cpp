#include "office/products/costdial/pricesearch.h"

#include "core/nameid.h"
#include "office/products/pricemath.h"
#include "platform/db/dbquery.h"

SearchFilter PriceSearch::query(const SearchCriteria &criteria, std::optional<int> branchId)
{
    ConditionBuilder builder(ConditionBuilder::Build::Product);
    builder.ProductTable = QStringLiteral("PRODUCTS");
    const SearchFilter conditions = builder.ProductFilter(criteria);

    SearchFilter statement;
    statement.text = QStringLiteral("SELECT PRODUCTS.PLU, PRODUCTS.SKU, PRODUCTS.SERIAL_NO, PRODUCTS.EXTERNAL_BARCODE, "
                                    "PRODUCTS.DEPARTMENT_NAME, PRODUCTS.CATEGORY_NAME, PRODUCTS.DESCRIPTION, "
                                    "PRODUCTS.SUPPLIER_NAME, PRODUCTS.VAT_RATE, PRODUCTS.BRANDLABEL_NAME, PRODUCTS.ROOT_PLU, "
                                    "PRODUCTS.CURRENT_COST_PRICE, PRODUCTS.RETAIL_PRICE");
    if (branchId) {
        // The branch condition sits in the join, so the criteria's " where " follows unchanged.
        statement.text += QStringLiteral(", BRANCHSTOCK.BSRETAIL_PRICE FROM PRODUCTS INNER JOIN BRANCHSTOCK "
                                         "ON BRANCHSTOCK.PLU = PRODUCTS.PLU AND BRANCHSTOCK.BRANCH_ID = :SEARCH_BRANCH_ID");
        statement.values.append({QStringLiteral(":SEARCH_BRANCH_ID"), *branchId});
    } else {
        statement.text += QStringLiteral(" FROM PRODUCTS");
    }
    statement.text += conditions.text
        + QStringLiteral(" ORDER BY PRODUCTS.SUPPLIER_NAME NULLS FIRST, PRODUCTS.BRANDLABEL_NAME NULLS FIRST, "
                         "PRODUCTS.DESCRIPTION NULLS FIRST, PRODUCTS.PLU");
    statement.values += conditions.values;
    return statement;
}

QList<PriceRow> PriceSearch::run(DbSession &session, const SearchCriteria &criteria, std::optional<int> branchId)
{
    const SearchFilter statement = query(criteria, branchId);
    DbQuery query(session);
    query.setSql(statement.text);
    for (const auto &[name, value] : statement.values)
        query.bindValue(name, value);

    const QString retailColumn = branchId ? QStringLiteral("BSRETAIL_PRICE") : QStringLiteral("RETAIL_PRICE");
    QList<PriceRow> rows;
    query.execEach([&](const DbFields &field) {
        PriceRow row;
        auto &cells = row.cells;
        cells[PriceGridModel::Plu] = field.text(QStringLiteral("PLU"));
        cells[PriceGridModel::SerialNo] = field.text(QStringLiteral("SERIAL_NO"));
        cells[PriceGridModel::Sku] = field.text(QStringLiteral("SKU"));
        cells[PriceGridModel::Description] = field.text(QStringLiteral("DESCRIPTION"));
        cells[PriceGridModel::External] = field.text(QStringLiteral("EXTERNAL_BARCODE"));
        cells[PriceGridModel::Supplier] = field.text(QStringLiteral("SUPPLIER_NAME"));
        if (!field.isNull(QStringLiteral("VAT_RATE")))
            cells[PriceGridModel::Vat] = PriceMath::shortestText(field.money(QStringLiteral("VAT_RATE")));
        cells[PriceGridModel::Brand] = field.text(QStringLiteral("BRANDLABEL_NAME"));
        cells[PriceGridModel::Category] = field.text(QStringLiteral("CATEGORY_NAME"));
        cells[PriceGridModel::Department] = field.text(QStringLiteral("DEPARTMENT_NAME"));
        // A price never set is 0.00, as it is drawn; saves then write 0.00 for it.
        cells[PriceGridModel::Cost] = PriceRule::storedText(field.money(QStringLiteral("CURRENT_COST_PRICE")));
        cells[PriceGridModel::Retail] = PriceRule::storedText(field.money(retailColumn));
        row.loaded = {cells[PriceGridModel::Cost], cells[PriceGridModel::Retail]};
        row.loadedFrom = branchId ? *branchId : PriceRow::LoadedFromProducts;
        rows.append(std::move(row));
    });
    return rows;
}

QStringList PriceSearch::branches(DbSession &session, int loBranchId)
{
    DbQuery query(session);
    if (loBranchId != 0)
        query.run(QStringLiteral("SELECT NAME, ID FROM BRANCHES WHERE ID = :ID ORDER BY NAME NULLS FIRST, ID"),
                  {{QStringLiteral(":ID"), loBranchId}});
    else
        query.run(QStringLiteral("SELECT NAME, ID FROM BRANCHES ORDER BY NAME NULLS FIRST, ID"));
    QStringList items;
    for (; !query.eof(); query.next())
        items.append(NameIdItem::format(query.text(QStringLiteral("NAME")), query.text(QStringLiteral("ID"))));
    return items;
}
