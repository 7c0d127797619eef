/*
 * Writes sample rows for the sale line tests and reads back what a transfer left, with plain SQL
 * on whichever session the caller passes. Values are bound as parameters, while a table name,
 * which cannot be a parameter, is quoted and put into the text. The helpers keep no state and open
 * no transaction of their own, so their inserts belong to the one the caller may have open.
 */
#include "common/salestransfer/testing/salelinesamples.h"

#include "core/money.h"
#include "platform/db/dbcatalog.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"

#include <QDate>
#include <QTime>

qint64 SaleLineSamples::addLine(DbSession &session, const QString &table, const SampleLine &line)
{
    // RETURNING ID makes the INSERT yield a row, which gives the new ID without a second query.
    DbQuery insert(session,
                   QStringLiteral("INSERT INTO %1 (TRANSACTION_NO, BRANCH_ID, POS_ID, QUANTITY, TOTAL_PRICE,"
                                  " EACH_SOLD_PRICE, RETAIL_PRICE, COST_PRICE, VAT_RATE, DISCOUNT, PLU, SKU,"
                                  " DESCRIPTION, DATE, TIME, CASHIER, ITEM_NO, DEPT_ID, DEPT_NAME)"
                                  " VALUES (:TRANSACTION_NO, :BRANCH_ID, :POS_ID, :QUANTITY, :TOTAL_PRICE,"
                                  " :EACH_SOLD_PRICE, :RETAIL_PRICE, :COST_PRICE, :VAT_RATE, :DISCOUNT, :PLU,"
                                  " :SKU, :DESCRIPTION, :DATE, :TIME, :CASHIER, :ITEM_NO, :DEPT_ID, :DEPT_NAME)"
                                  " RETURNING ID")
                       .arg(DbCatalog::quoted(table)));
    const Money each = Money::fromText(QStringLiteral("12.50"));
    insert.bindValue(QStringLiteral(":TRANSACTION_NO"), line.transactionNo);
    insert.bindValue(QStringLiteral(":BRANCH_ID"), line.branchId);
    insert.bindValue(QStringLiteral(":POS_ID"), line.posId);
    insert.bindValue(QStringLiteral(":QUANTITY"), line.quantity);
    // Multiplied in whole money units, so no rounding occurs: 3 pieces at 12.50 give 37.50, and a
    // return of -1 gives -12.50.
    insert.bindValue(QStringLiteral(":TOTAL_PRICE"), Money::fromUnits(each.units() * line.quantity));
    insert.bindValue(QStringLiteral(":EACH_SOLD_PRICE"), each);
    insert.bindValue(QStringLiteral(":RETAIL_PRICE"), Money::fromText(QStringLiteral("14.99")));
    insert.bindValue(QStringLiteral(":COST_PRICE"), Money::fromText(QStringLiteral("6.25")));
    insert.bindValue(QStringLiteral(":VAT_RATE"), 20.0);
    // The discount is bound as a zero amount instead of being left out, so a test can tell a
    // copied zero from NULL.
    insert.bindValue(QStringLiteral(":DISCOUNT"), Money());
    insert.bindValue(QStringLiteral(":PLU"), line.plu);
    // With an empty PLU the SKU is just the prefix.
    insert.bindValue(QStringLiteral(":SKU"), QStringLiteral("SKU-") + line.plu);
    insert.bindValue(QStringLiteral(":DESCRIPTION"),
                     line.plu.isEmpty() ? QStringLiteral("OPEN DEPARTMENT") : QStringLiteral("LINEN SHIRT"));
    insert.bindValue(QStringLiteral(":DATE"), QDate(2026, 3, 14));
    insert.bindValue(QStringLiteral(":TIME"), QTime(10, 15, 30));
    insert.bindValue(QStringLiteral(":CASHIER"), 2);
    insert.bindValue(QStringLiteral(":ITEM_NO"), line.itemNo);
    insert.bindValue(QStringLiteral(":DEPT_ID"), 7);
    insert.bindValue(QStringLiteral(":DEPT_NAME"), QStringLiteral("MENSWEAR"));
    // Opened like a query rather than run with exec, because the ID is read from the returned row.
    insert.open();
    return insert.integer(QStringLiteral("ID"));
}

void SaleLineSamples::addBranch(DbSession &session, int id, const QString &name)
{
    DbQuery insert(session, QStringLiteral("INSERT INTO BRANCHES (ID, NAME) VALUES (:ID, :NAME)"));
    insert.bindValue(QStringLiteral(":ID"), id);
    insert.bindValue(QStringLiteral(":NAME"), name);
    insert.exec();
}

// Adds a new row each time and does not look for an existing one for the same PLU and branch.
void SaleLineSamples::addStock(DbSession &session, const QString &plu, int branchId, const QVariant &quantity)
{
    DbQuery insert(session,
                   QStringLiteral("INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, BRANCH_NAME, STOCK_QUANTITY,"
                                  " MIN_STOCK_QUANTITY) VALUES (:PLU, :ROOT_PLU, :BRANCH_ID, :BRANCH_NAME,"
                                  " :STOCK_QUANTITY, :MIN_STOCK_QUANTITY)"));
    insert.bindValue(QStringLiteral(":PLU"), plu);
    // 1000012301 gives 10000123; a PLU of eight characters or fewer is its own root.
    insert.bindValue(QStringLiteral(":ROOT_PLU"), plu.left(8));
    insert.bindValue(QStringLiteral(":BRANCH_ID"), branchId);
    // Built from the number and not read from BRANCHES, so branch 1 is BRANCH 1 here whatever name
    // addBranch gave it.
    insert.bindValue(QStringLiteral(":BRANCH_NAME"), QStringLiteral("BRANCH %1").arg(branchId));
    // An invalid QVariant has no type, so it is replaced by a NULL that still has the integer type
    // of the column's values.
    insert.bindValue(QStringLiteral(":STOCK_QUANTITY"),
                     quantity.isValid() ? quantity : QVariant(QMetaType::fromType<qint64>()));
    insert.bindValue(QStringLiteral(":MIN_STOCK_QUANTITY"), 3);
    insert.exec();
}

// Reads the first matching row. A missing row and an empty stock both come back as an invalid
// QVariant, so a caller who must tell them apart passes rowFound.
QVariant SaleLineSamples::stock(DbSession &session, const QString &plu, int branchId, bool *rowFound)
{
    DbQuery query(session, QStringLiteral("SELECT STOCK_QUANTITY FROM BRANCHSTOCK"
                                          " WHERE PLU = :PLU AND BRANCH_ID = :BRANCH_ID"));
    query.bindValue(QStringLiteral(":PLU"), plu);
    query.bindValue(QStringLiteral(":BRANCH_ID"), branchId);
    query.open();
    // Set before the early return below, so it is also filled in when there is no row or the stock
    // is NULL.
    if (rowFound)
        *rowFound = !query.eof();
    if (query.eof() || query.isNull(QStringLiteral("STOCK_QUANTITY")))
        return QVariant();
    return query.integer(QStringLiteral("STOCK_QUANTITY"));
}

int SaleLineSamples::stockRowCount(DbSession &session)
{
    return rowCount(session, QStringLiteral("BRANCHSTOCK"));
}

int SaleLineSamples::lineCount(DbSession &session, const QString &transactionNo, int itemNo)
{
    // Counts rather than fetches, so that a line copied twice shows as 2. The table is always
    // TRANSACTIONS.
    DbQuery query(session, QStringLiteral("SELECT COUNT(*) AS N FROM TRANSACTIONS"
                                          " WHERE TRANSACTION_NO = :TRANSACTION_NO AND ITEM_NO = :ITEM_NO"));
    query.bindValue(QStringLiteral(":TRANSACTION_NO"), transactionNo);
    query.bindValue(QStringLiteral(":ITEM_NO"), itemNo);
    query.open();
    return int(query.integer(QStringLiteral("N")));
}

int SaleLineSamples::rowCount(DbSession &session, const QString &table)
{
    // Counts all rows without a condition, so rows the test itself seeded are included.
    DbQuery query(session, QStringLiteral("SELECT COUNT(*) AS N FROM %1").arg(DbCatalog::quoted(table)));
    query.open();
    return int(query.integer(QStringLiteral("N")));
}
