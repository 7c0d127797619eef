/*
 * Copies till sale lines into the back office and changes the stock for the lines that were really
 * added. Both entry points check the columns, open a transaction unless the session is already in
 * one, compare with the line held under the same key, insert when there is none, and commit last.
 * transfer() does this for one line; transferBatch() looks up the held lines together and puts the
 * stock changes off until all inserts are done, so it can sort them. The insert and upsert queries
 * live as long as the object and are bound anew for each line.
 */
#include "common/salestransfer/salelinetransfer.h"

#include "core/plu.h"
#include "platform/db/dberror.h"
#include "platform/db/dbfields.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"
#include "platform/db/dbvalue.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString TransactionsTable = QStringLiteral("TRANSACTIONS");

QString placeholder(int column)
{
    // The number is the column's position in the table, not in the insert list, so the names skip
    // the number of the generated column.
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

// What tells two lines of one number apart: where, when, what, how many, at what price.
QString describe(const DbFields &line)
{
    // This text is what decides between duplicate and clash, as well as what the log shows: a
    // difference in a column not named here goes unnoticed. The PLU is trimmed so that padding
    // makes no difference.
    return QStringLiteral("[branch %1, till %2, %3 %4, PLU %5, quantity %6, each %7, total %8]")
        .arg(line.integer(QStringLiteral("BRANCH_ID")))
        .arg(line.integer(QStringLiteral("POS_ID")))
        .arg(DbValue::dateText(line.date(QStringLiteral("DATE"))),
             DbValue::timeText(line.time(QStringLiteral("TIME"))),
             line.text(QStringLiteral("PLU")).trimmed())
        .arg(line.integer(QStringLiteral("QUANTITY")))
        .arg(line.money(QStringLiteral("EACH_SOLD_PRICE")).toDecimalString(),
             line.money(QStringLiteral("TOTAL_PRICE")).toDecimalString());
}

} // namespace

// The table is read once, here, and the insert statement is built from it; later changes to its
// columns are not seen by this object.
SaleLineTransfer::SaleLineTransfer(DbSession &backOffice)
    : m_session(backOffice), m_table(DbCatalog::tableInfo(backOffice, TransactionsTable))
{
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
    // The names include the generated column, which the sent line must carry too; the placeholders
    // leave it out.
    m_columnNames = m_table.columnNames();
    m_placeholders = values;
    m_insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)"
                                 " ON CONFLICT (TRANSACTION_NO, ITEM_NO) DO NOTHING")
                      .arg(DbCatalog::quoted(TransactionsTable), columns.join(QStringLiteral(", ")),
                           values.join(QStringLiteral(", ")));
}

// Defined here because the header only declares DbQuery, and unique_ptr needs the whole type to
// delete it.
SaleLineTransfer::~SaleLineTransfer() = default;

QString SaleLineTransfer::columnMismatchMessage()
{
    return QStringLiteral("CheckFieldMatch Failed:  Check source and destination tables match");
}

SaleLineTransfer::Result SaleLineTransfer::transfer(const DbFields &line, const Steps &steps)
{
    checkColumns(line);

    // Inside the caller's transaction the caller decides; otherwise this line is its own unit.
    std::optional<DbTransaction> ownTransaction;
    if (!m_session.inTransaction())
        ownTransaction.emplace(m_session);

    Result result;
    // A held line ends the copying whether it is the same or another; result.clash tells which.
    if (!compareWithHeld(line, result)) {
        if (steps.inserting)
            steps.inserting();
        result.copied = insertIfAbsent(line);
        // Another sender added it in the meantime: judged as if it had been there before.
        if (!result.copied)
            compareWithHeld(line, result);
    }
    const QString plu = line.text(QStringLiteral("PLU")).trimmed();
    // Lines without a PLU (open departments, gift vouchers sold) move no stock.
    if (result.copied && !plu.isEmpty()) {
        // A sale of 3 gives an adjustment of -3, so a stock of 10 becomes 7; a return with
        // quantity -2 gives +2.
        result.stock = changeStock(plu, line.integer(QStringLiteral("BRANCH_ID")),
                                   -line.integer(QStringLiteral("QUANTITY")), steps);
    }

    // Not reached when a step above throws, so an inserted line is not committed here without its
    // stock change.
    if (ownTransaction)
        ownTransaction->commit();
    return result;
}

void SaleLineTransfer::checkColumns(const DbFields &line) const
{
    // The order counts as well as the names, since insertIfAbsent() reads the values by position.
    if (line.fieldNames() != m_columnNames)
        throw DbError(DbError::Kind::Other, columnMismatchMessage());
}

bool SaleLineTransfer::insertIfAbsent(const DbFields &line)
{
    const QString generated = m_table.autoIncrementColumn();
    DbQuery &insert = kept(m_insert, m_insertSql);
    // i walks every table column, next only the inserted ones. With the generated column at 0,
    // column 1 is bound to the first placeholder, ":c1".
    int next = 0;
    for (int i = 0; i < m_table.columns.size(); ++i) {
        const DbColumn &column = m_table.columns.at(i);
        if (column.name == generated)
            continue;
        // checkColumns made sure the line's columns are the table's, in its order.
        insert.bindValue(m_placeholders.at(next++), line.at(i), column.type);
    }
    insert.exec();
    // A key already held is no error under DO NOTHING; it shows as no affected row.
    return insert.rowsAffected() > 0;
}

// The columns describe() reads. A column added there must be added here too, since held rows are
// described by the same function.
const QString HeldColumns = QStringLiteral("BRANCH_ID, POS_ID, DATE, TIME, PLU, QUANTITY, EACH_SOLD_PRICE, TOTAL_PRICE");

bool SaleLineTransfer::compareWithHeld(const DbFields &line, Result &result)
{
    DbQuery held(m_session, QStringLiteral("SELECT %1 FROM TRANSACTIONS"
                                           " WHERE TRANSACTION_NO = :TRANSACTION_NO AND ITEM_NO = :ITEM_NO")
                                .arg(HeldColumns));
    held.bindValue(QStringLiteral(":TRANSACTION_NO"), line.text(QStringLiteral("TRANSACTION_NO")));
    held.bindValue(QStringLiteral(":ITEM_NO"), line.integer(QStringLiteral("ITEM_NO")));
    held.open();
    if (held.eof())
        return false;
    judgeHeld(line, describe(held), result);
    return true;
}

// Equal texts leave result untouched: copied and clash both false is how a duplicate is reported.
void SaleLineTransfer::judgeHeld(const DbFields &line, const QString &there, Result &result)
{
    const QString sent = describe(line);
    if (there != sent) {
        result.clash = true;
        // Both descriptions go in with one arg() call, so a percent sign in the first cannot be
        // taken for the place of the second.
        result.clashText = QStringLiteral("CLASH: the back office holds transaction %1 item %2 as %3;"
                                          " the till's line %4 was not copied")
                               .arg(line.text(QStringLiteral("TRANSACTION_NO")))
                               .arg(line.integer(QStringLiteral("ITEM_NO")))
                               .arg(there, sent);
    }
}

// Held rows and till rows must both be keyed through here to meet in the hash: transaction 1001,
// item 2 gives "1001/2".
static QString lineKey(const DbFields &line)
{
    return line.text(QStringLiteral("TRANSACTION_NO")) + u'/' + QString::number(line.integer(QStringLiteral("ITEM_NO")));
}

// Leaves lines past its last row, so the caller must go back with first() before reading it again.
QHash<QString, QString> SaleLineTransfer::heldLines(DbQuery &lines)
{
    QStringList numbers;
    for (lines.first(); !lines.eof(); lines.next()) {
        const QString number = lines.text(QStringLiteral("TRANSACTION_NO"));
        // Drops repeats that follow one another while reading; removeDuplicates() takes the rest.
        // A, A, B, A becomes A, B, A and then A, B.
        if (numbers.isEmpty() || numbers.last() != number)
            numbers.append(number);
    }
    numbers.removeDuplicates();
    QHash<QString, QString> held;
    // The list below has at least one place, so without this an empty batch would ask for
    // numbers.at(-1).
    if (numbers.isEmpty())
        return held;
    // The list is filled up to a power of two with its last number, so a few statement texts
    // serve every batch and each is prepared once.
    int listSize = 1;
    while (listSize < numbers.size())
        listSize *= 2;
    QStringList placeholders;
    DbParams values;
    for (int i = 0; i < listSize; ++i) {
        placeholders.append(QStringLiteral(":N%1").arg(i));
        // Five numbers make a list of 8, with the fifth bound to :N4 up to :N7. Repeats inside IN
        // do not return a row twice.
        values.append({placeholders.last(), numbers.at(qMin(i, int(numbers.size()) - 1))});
    }
    DbQuery query(m_session);
    query.run(QStringLiteral("SELECT TRANSACTION_NO, ITEM_NO, %1 FROM TRANSACTIONS WHERE TRANSACTION_NO IN (%2)")
                  .arg(HeldColumns, placeholders.join(QStringLiteral(", "))),
              values);
    // The search is by transaction number alone, so this may also hold items that are not in the
    // batch; they are simply never looked up.
    for (; !query.eof(); query.next())
        held.insert(lineKey(query), describe(query));
    return held;
}

QList<SaleLineTransfer::Result> SaleLineTransfer::transferBatch(DbQuery &lines, const BatchSteps &steps)
{
    checkColumns(lines);  // the rows of one result have its columns

    std::optional<DbTransaction> ownTransaction;
    if (!m_session.inTransaction())
        ownTransaction.emplace(m_session);

    const QHash<QString, QString> held = heldLines(lines);
    QList<Result> results;
    results.reserve(lines.recordCount());
    struct Change
    {
        QString plu;
        qint64 branchId;
        qint64 adjustment;
        // Position in results, needed because the sort below loses the order of the lines.
        int line;
    };
    QList<Change> changes;
    int index = 0;
    for (lines.first(); !lines.eof(); lines.next(), ++index) {
        Result result;
        const auto there = held.constFind(lineKey(lines));
        if (there != held.constEnd()) {
            judgeHeld(lines, there.value(), result);
        } else {
            if (steps.inserting)
                steps.inserting(index);
            result.copied = insertIfAbsent(lines);
            // Also the path of a key that occurs twice in the batch: held was read before the
            // inserts, so the second line is judged against the first, just added.
            if (!result.copied)
                compareWithHeld(lines, result);
        }
        const QString plu = lines.text(QStringLiteral("PLU")).trimmed();
        if (result.copied && !plu.isEmpty())
            changes.append({plu, lines.integer(QStringLiteral("BRANCH_ID")), -lines.integer(QStringLiteral("QUANTITY")), index});
        results.append(result);
    }

    // Stable, so changes to one stock row stay in line order and their quantities follow on: from
    // 10, sales of 2 and 3 report 10 to 8, then 8 to 5.
    std::stable_sort(changes.begin(), changes.end(), [](const Change &a, const Change &b) {
        return a.plu != b.plu ? a.plu < b.plu : a.branchId < b.branchId;
    });
    for (const Change &change : changes) {
        Steps lineSteps;
        // Wrapped only when set: changeStock() tests for a handler, and a wrapper around an empty
        // one would throw bad_function_call in place of the real error.
        if (steps.stockFailed)
            lineSteps.stockFailed = [&](const StockChange &failed) { steps.stockFailed(change.line, failed); };
        results[change.line].stock = changeStock(change.plu, change.branchId, change.adjustment, lineSteps);
    }

    if (ownTransaction)
        ownTransaction->commit();
    return results;
}

// sql counts only on the first call for a given pointer, so each pointer must stay with one
// statement.
DbQuery &SaleLineTransfer::kept(std::unique_ptr<DbQuery> &query, const QString &sql)
{
    if (!query)
        query = std::make_unique<DbQuery>(m_session, sql);
    return *query;
}

StockChange SaleLineTransfer::changeStock(const QString &plu, qint64 branchId, qint64 adjustment,
                                          const Steps &steps)
{
    StockChange change;
    change.plu = plu;
    change.branchId = branchId;
    change.adjustment = adjustment;
    change.newQuantity = adjustment;  // as far as it got: nothing read
    try {
        DbQuery &upsert = kept(m_upsert, StockUpsertSql);
        upsert.bindValue(QStringLiteral(":PLU"), plu);
        upsert.bindValue(QStringLiteral(":ROOT_PLU"), Plu::rootPlu(plu));
        upsert.bindValue(QStringLiteral(":BRANCH_ID"), branchId);
        upsert.bindValue(QStringLiteral(":NAME_BRANCH_ID"), branchId);
        upsert.bindValue(QStringLiteral(":ADJUSTMENT"), adjustment);
        upsert.open();
        // Thrown inside the try, so stockFailed hears of it as of any other failure.
        if (upsert.eof())
            throw DbError(DbError::Kind::Other,
                          QStringLiteral("The stock of PLU %1 at branch %2 was not changed").arg(plu).arg(branchId));
        change.newQuantity = upsert.integer(QStringLiteral("STOCK_QUANTITY"));
        // Worked back from the returned quantity instead of read beforehand, so no other sender's
        // change can fall between the two: 7 returned after -3 means 10 before, and a new row
        // gives 0.
        change.oldQuantity = change.newQuantity - adjustment;
    } catch (...) {
        // The handler is told first, then the same exception goes on and keeps the callers from
        // reaching their commit.
        if (steps.stockFailed)
            steps.stockFailed(change);
        throw;
    }
    return change;
}
