/*
 * Copies one sale line into the back office's TRANSACTIONS table and lowers the branch's stock by
 * the quantity sold. The constructor reads the table's columns and builds the insert from them
 * once; transfer() then checks the line against the same columns, inserts it, and moves stock only
 * when the insert made a row. Sending a line again therefore changes neither table.
 */
#include "distribution/salestransfer/salelinetransfer.h"

#include "core/plu.h"
#include "platform/db/dberror.h"
#include "platform/db/dbfields.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"

#include <QStringList>

namespace {

const QString TransactionsTable = QStringLiteral("TRANSACTIONS");

// Names a parameter by the column's position in the table, so column 3 is ":c3". The constructor
// and insertIfAbsent() must count alike: a skipped column leaves a gap, not a shift.
QString placeholder(int column)
{
    return QStringLiteral(":c%1").arg(column);
}

// Adds the adjustment to the row of the PLU at the branch, or makes the row when there is none
// (the branch's name copied from BRANCHES, empty when the branch is unknown). One statement, so
// a concurrent change of the same row can neither be lost nor make a second row.
const QString StockUpsertSql = QStringLiteral(
    "INSERT INTO BRANCHSTOCK (PLU, ROOT_PLU, BRANCH_ID, BRANCH_NAME, STOCK_QUANTITY)"
    " VALUES (:PLU, :ROOT_PLU, :BRANCH_ID,"
    " (SELECT NAME FROM BRANCHES WHERE ID = :NAME_BRANCH_ID), :ADJUSTMENT)"
    " ON CONFLICT (PLU, BRANCH_ID) DO UPDATE"
    " SET STOCK_QUANTITY = COALESCE(BRANCHSTOCK.STOCK_QUANTITY, 0) + excluded.STOCK_QUANTITY"
    " RETURNING STOCK_QUANTITY");

} // namespace

SaleLineTransfer::SaleLineTransfer(DbSession &backOffice)
    : m_session(backOffice), m_table(DbCatalog::tableInfo(backOffice, TransactionsTable))
{
    // The auto-increment column is left out of the insert, so the back office numbers its own
    // rows.
    const QString generated = m_table.autoIncrementColumn();
    QStringList columns;
    QStringList values;
    for (int i = 0; i < m_table.columns.size(); ++i) {
        const QString &name = m_table.columns.at(i).name;
        if (name == generated)
            continue;
        columns.append(DbCatalog::quoted(name));
        values.append(placeholder(i));
    }
    // A line already there, by TRANSACTION_NO and ITEM_NO, is passed over without an error; the
    // row count tells the two cases apart.
    m_insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)"
                                 " ON CONFLICT (TRANSACTION_NO, ITEM_NO) DO NOTHING")
                      .arg(DbCatalog::quoted(TransactionsTable), columns.join(QStringLiteral(", ")),
                           values.join(QStringLiteral(", ")));
}

QString SaleLineTransfer::columnMismatchMessage()
{
    return QStringLiteral("CheckFieldMatch Failed:  Check source and destination tables match");
}

SaleLineTransfer::Result SaleLineTransfer::transfer(const DbFields &line)
{
    checkColumns(line);

    // Inside the caller's transaction the caller decides; otherwise this line is its own unit.
    std::optional<DbTransaction> ownTransaction;
    if (!m_session.inTransaction())
        ownTransaction.emplace(m_session);

    Result result;
    // The insert goes first because its answer decides whether stock may move.
    result.copied = insertIfAbsent(line);
    const QString plu = line.text(QStringLiteral("PLU")).trimmed();
    // Lines without a PLU (open departments, gift vouchers sold) move no stock.
    if (result.copied && !plu.isEmpty()) {
        // A sale of 3 is an adjustment of -3; a line with quantity -2 puts 2 back.
        result.stock = changeStock(plu, line.integer(QStringLiteral("BRANCH_ID")),
                                   -line.integer(QStringLiteral("QUANTITY")));
    }

    if (ownTransaction)
        ownTransaction->commit();
    return result;
}

void SaleLineTransfer::checkColumns(const DbFields &line) const
{
    // Runs before anything is written. The generated column must be among the line's fields too,
    // though its value is not used.
    if (line.fieldNames() != m_table.columnNames())
        throw DbError(DbError::Kind::Other, columnMismatchMessage());
}

bool SaleLineTransfer::insertIfAbsent(const DbFields &line)
{
    const QString generated = m_table.autoIncrementColumn();
    DbQuery insert(m_session, m_insertSql);
    for (int i = 0; i < m_table.columns.size(); ++i) {
        const DbColumn &column = m_table.columns.at(i);
        if (column.name == generated)
            continue;
        insert.bindValue(placeholder(i), line.value(column.name), column.type);
    }
    insert.exec();
    return insert.rowsAffected() > 0;
}

StockChange SaleLineTransfer::changeStock(const QString &plu, qint64 branchId, qint64 adjustment)
{
    DbQuery upsert(m_session, StockUpsertSql);
    upsert.bindValue(QStringLiteral(":PLU"), plu);
    upsert.bindValue(QStringLiteral(":ROOT_PLU"), Plu::rootPlu(plu));
    upsert.bindValue(QStringLiteral(":BRANCH_ID"), branchId);
    upsert.bindValue(QStringLiteral(":NAME_BRANCH_ID"), branchId);
    upsert.bindValue(QStringLiteral(":ADJUSTMENT"), adjustment);
    upsert.open();
    // RETURNING gives a row for an insert as well as for an update, so an empty answer means
    // nothing was stored.
    if (upsert.eof())
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("The stock of PLU %1 at branch %2 was not changed").arg(plu).arg(branchId));

    StockChange change;
    change.plu = plu;
    change.branchId = branchId;
    change.adjustment = adjustment;
    change.newQuantity = upsert.integer(QStringLiteral("STOCK_QUANTITY"));
    // Worked back from the result instead of read beforehand: a new quantity of 7 after -3 means
    // 10 before. A row just made gives 0.
    change.oldQuantity = change.newQuantity - adjustment;
    return change;
}
