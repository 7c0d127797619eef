#include "common/takings/takingsfigures.h"

#include "common/takings/returnrule.h"
#include "core/tillrecords.h"

namespace {

const QString &GiftVoucher = TillRecords::GiftVoucher;

// "Empty" PLU or RETURN: NULL or ''; "not empty": anything else ('' <> '' and NULL <> '' are
// both not true).
const QString LineSums = QStringLiteral(
    "SELECT COALESCE(SUM(QUANTITY), 0) AS UNITS, "
    "COALESCE(SUM(TOTAL_PRICE), 0) AS NET_SALES, "
    "COALESCE(SUM(CASE WHEN ") + ReturnRule::sold() + QStringLiteral(" THEN TOTAL_PRICE END), 0) AS SALES_ONLY, "
    "COALESCE(SUM(CASE WHEN ") + ReturnRule::returned() + QStringLiteral(" THEN TOTAL_PRICE END), 0) AS RETURNS_ONLY, "
    "COALESCE(SUM(DISCOUNT), 0) AS DISCOUNTS, "
    "COALESCE(SUM(CASE WHEN DESCRIPTION = :GV1 THEN TOTAL_PRICE END), 0) AS GIFT_VOUCHERS_SOLD, "
    "COALESCE(SUM(CASE WHEN PLU <> '' AND QUANTITY > 0 THEN TOTAL_PRICE END), 0) AS STOCK_SALES, "
    "COALESCE(SUM(CASE WHEN PLU <> '' AND QUANTITY < 0 THEN TOTAL_PRICE END), 0) AS STOCK_RETURNS, "
    "COALESCE(SUM(CASE WHEN (PLU IS NULL OR PLU = '') AND (DESCRIPTION IS NULL OR DESCRIPTION <> :GV2) "
    "AND QUANTITY > 0 THEN TOTAL_PRICE END), 0) AS OPEN_DEPT_SALES, "
    "COALESCE(SUM(CASE WHEN (PLU IS NULL OR PLU = '') AND (DESCRIPTION IS NULL OR DESCRIPTION <> :GV3) "
    "AND QUANTITY < 0 THEN TOTAL_PRICE END), 0) AS OPEN_DEPT_RETURNS, "
    "COALESCE(SUM(CASE WHEN (PLU IS NULL OR PLU = '') AND DESCRIPTION = :GV4 THEN TOTAL_PRICE END), 0) "
    "AS GIFT_VOUCHER_SALES "
    "FROM %1");

QString where(const QString &condition, const QString &more = QString())
{
    QStringList parts;
    if (!condition.isEmpty())
        parts << condition;
    if (!more.isEmpty())
        parts << more;
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

DbParams withParams(DbParams params, const DbParams &more)
{
    params.append(more);
    return params;
}

} // namespace

TakingsTables TakingsTables::backOffice()
{
    return {QStringLiteral("TRANSACTIONS"), QStringLiteral("TENDERS"), QStringLiteral("OPENTILL")};
}

TakingsTables TakingsTables::zRead()
{
    return {QStringLiteral("TRANSACTIONSZREAD"), QStringLiteral("TENDERSZREAD"), QStringLiteral("OPENTILLZREAD")};
}

TakingsFigures ReadTakingsFigures(const TakingsQueryRunner &runQuery, DbQuery &query, const TakingsTables &tables,
                                  const QString &condition, const DbParams &params)
{
    TakingsFigures figures;
    runQuery(LineSums.arg(tables.lines) + where(condition),
             withParams(params, {{QStringLiteral("GV1"), GiftVoucher},
                                 {QStringLiteral("GV2"), GiftVoucher},
                                 {QStringLiteral("GV3"), GiftVoucher},
                                 {QStringLiteral("GV4"), GiftVoucher}}),
             query);
    if (!query.eof()) {
        figures.units = query.integer(QStringLiteral("UNITS"));
        figures.netSales = query.money(QStringLiteral("NET_SALES"));
        figures.salesOnly = query.money(QStringLiteral("SALES_ONLY"));
        figures.returnsOnly = query.money(QStringLiteral("RETURNS_ONLY"));
        figures.discounts = query.money(QStringLiteral("DISCOUNTS"));
        figures.giftVouchersSold = query.money(QStringLiteral("GIFT_VOUCHERS_SOLD"));
        figures.stockSales = query.money(QStringLiteral("STOCK_SALES"));
        figures.stockReturns = query.money(QStringLiteral("STOCK_RETURNS"));
        figures.openDeptSales = query.money(QStringLiteral("OPEN_DEPT_SALES"));
        figures.openDeptReturns = query.money(QStringLiteral("OPEN_DEPT_RETURNS"));
        figures.giftVoucherSales = query.money(QStringLiteral("GIFT_VOUCHER_SALES"));
    }

    runQuery(QStringLiteral("SELECT TYPE, COALESCE(SUM(AMOUNT), 0) AS TOTAL, "
                            "COALESCE(SUM(CASE WHEN AMOUNT < 0 THEN AMOUNT END), 0) AS NEGATIVE, "
                            "COALESCE(SUM(CASE WHEN AMOUNT > 0 THEN AMOUNT END), 0) AS POSITIVE FROM ")
                 + tables.tenders + where(condition) + QStringLiteral(" GROUP BY TYPE ORDER BY TYPE NULLS FIRST"),
             params, query);
    for (; !query.eof(); query.next()) {
        figures.tenders.insert(query.text(QStringLiteral("TYPE")),
                               {query.money(QStringLiteral("TOTAL")), query.money(QStringLiteral("NEGATIVE")),
                                query.money(QStringLiteral("POSITIVE"))});
    }

    runQuery(QStringLiteral("SELECT NAME, COALESCE(SUM(AMOUNT), 0) AS TOTAL FROM ") + tables.tenders
                 + where(condition, QStringLiteral("TYPE = :CARD")) + QStringLiteral(" GROUP BY NAME ORDER BY NAME NULLS FIRST"),
             withParams(params, {{QStringLiteral("CARD"), QStringLiteral("CREDITCARD")}}), query);
    for (; !query.eof(); query.next())
        figures.cardNames.append({query.text(QStringLiteral("NAME")), query.money(QStringLiteral("TOTAL"))});

    runQuery(QStringLiteral("SELECT TYPE, COALESCE(SUM(AMOUNT), 0) AS TOTAL FROM ") + tables.drawerEvents + where(condition)
                 + QStringLiteral(" GROUP BY TYPE ORDER BY TYPE NULLS FIRST"),
             params, query);
    for (; !query.eof(); query.next())
        figures.drawerEvents.insert(query.text(QStringLiteral("TYPE")), query.money(QStringLiteral("TOTAL")));
    return figures;
}
