#include "till/endofday/salesmove.h"

#include "common/salestransfer/salelinetransfer.h"
#include "platform/db/dbcatalog.h"
#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"
#include "platform/db/dbsession.h"
#include "platform/db/dbtransaction.h"

#include <QDateTime>
#include <QUuid>

namespace {

const QString Lines = QStringLiteral("TRANSACTIONS");
const QString Tenders = QStringLiteral("TENDERS");
const QString DrawerEvents = QStringLiteral("OPENTILL");

QString periodTable(const QString &table) { return table + QStringLiteral("ZREAD"); }
QString bufferTable(const QString &table) { return table + QStringLiteral("ZRBUF"); }

QStringList upper(QStringList names)
{
    for (QString &name : names)
        name = name.toUpper();
    return names;
}

// The columns of source and destination must have the same names in the same order (rows are
// copied column by column); letter case does not count.
DbTableInfo matchingColumns(DbSession &sourceSession, const QString &source, DbSession &destinationSession,
                            const QString &destination)
{
    const DbTableInfo from = DbCatalog::tableInfo(sourceSession, source);
    const DbTableInfo to = DbCatalog::tableInfo(destinationSession, destination);
    if (upper(from.columnNames()) != upper(to.columnNames()))
        throw DbError(DbError::Kind::Other, SaleLineTransfer::columnMismatchMessage());
    return from;
}

QString columnList(const DbTableInfo &table, const QString &prefix = QString(), bool withId = true)
{
    const QString generated = table.autoIncrementColumn();
    QStringList columns;
    for (const DbColumn &column : table.columns) {
        if (!withId && column.name.compare(generated, Qt::CaseInsensitive) == 0)
            continue;
        columns << prefix + DbCatalog::quoted(column.name);
    }
    return columns.join(QStringLiteral(", "));
}

void run(DbSession &session, const QString &sql, const DbParams &params = {})
{
    DbQuery query(session);
    query.run(sql, params);
}

qint64 maxId(DbSession &session, const QString &table)
{
    DbQuery query(session);
    query.run(QStringLiteral("SELECT COALESCE(MAX(ID), 0) AS LAST FROM ") + table);
    return query.integer(QStringLiteral("LAST"));
}

// A last line ID that empties no sale line (the buffer's IDs start at 1).
constexpr qint64 NoLines = 0;

// A back-office transaction refused for a lock is run again this often before the move fails.
constexpr int BusyAttempts = 3;

void inTransaction(DbSession &session, const std::function<void()> &work)
{
    runRetryingBusy(BusyAttempts, [&] {
        DbTransaction transaction(session);
        work();
        transaction.commit();
    });
}

// Copies the buffered rows up to lastId, in ID order, into the back-office table, which
// numbers them itself. Rows go in statements of up to RowsPerInsert rows each (IDs are given in
// row order, so the order is kept). Answers the rows copied.
constexpr int RowsPerInsert = 10;

int copyRows(DbSession &till, const QString &buffer, qint64 lastId, DbSession &backOffice, const QString &table,
             const std::function<void()> &processEvents)
{
    const DbTableInfo columns = matchingColumns(till, buffer, backOffice, table);
    const DbTableInfo target = DbCatalog::tableInfo(backOffice, table);
    const QString generated = target.autoIncrementColumn();
    QList<DbColumn> copied;
    for (const DbColumn &column : target.columns) {
        if (column.name != generated)
            copied << column;
    }
    QStringList names;
    for (const DbColumn &column : copied)
        names << DbCatalog::quoted(column.name);
    auto insertSql = [&](int rows) {
        QStringList tuples;
        for (int row = 0; row < rows; ++row) {
            QStringList values;
            for (int i = 0; i < copied.size(); ++i)
                values << QStringLiteral(":r%1c%2").arg(row).arg(i);
            tuples << QStringLiteral("(") + values.join(QStringLiteral(", ")) + QStringLiteral(")");
        }
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(DbCatalog::quoted(table), names.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", ")));
    };

    DbQuery rows(till);
    rows.run(QStringLiteral("SELECT %1 FROM %2 WHERE ID <= :LAST ORDER BY ID").arg(columnList(columns), buffer),
             {{QStringLiteral("LAST"), lastId}});
    DbQuery insert(backOffice);
    const QString fullBatch = insertSql(RowsPerInsert);
    int copiedRows = 0;
    int inBatch = 0;
    auto flush = [&] {
        if (inBatch == 0)
            return;
        insert.exec();
        copiedRows += inBatch;
        inBatch = 0;
        if (processEvents)
            processEvents();
    };
    const int total = rows.recordCount();
    for (int index = 0; !rows.eof(); rows.next(), ++index) {
        if (inBatch == 0)
            insert.setSql(total - index >= RowsPerInsert ? fullBatch : insertSql(total - index));
        for (int i = 0; i < copied.size(); ++i) {
            insert.bindValue(QStringLiteral(":r%1c%2").arg(inBatch).arg(i), rows.value(copied.at(i).name),
                             copied.at(i).type);
        }
        if (++inBatch == RowsPerInsert)
            flush();
    }
    flush();
    return copiedRows;
}

} // namespace

SalesMove::SalesMove(DbSession &till, int branchId, int posId)
    : m_till(till)
    , m_branchId(branchId)
    , m_posId(posId)
{
}

void SalesMove::Backup()
{
    DbTransaction transaction(m_till);
    SetAside();
    transaction.commit();
}

void SalesMove::SetAside()
{
    const QList<std::pair<QString, QString>> steps = {
        {Lines, QStringLiteral("Backing up TRANSACTIONSZREAD...")},
        {Tenders, QStringLiteral("Backing up TENDERSZREAD...")},
        {DrawerEvents, QStringLiteral("Backing up OPENTILLZREAD...")},
    };
    for (const auto &[table, text] : steps) {
        if (busyText)
            busyText(text);
        const DbTableInfo columns = matchingColumns(m_till, periodTable(table), m_till, bufferTable(table));
        // Sale lines already buffered are known by their number and item, the rest by ID.
        const QString already = table == Lines
                                    ? QStringLiteral("B.TRANSACTION_NO = P.TRANSACTION_NO AND B.ITEM_NO = P.ITEM_NO")
                                    : QStringLiteral("B.ID = P.ID");
        run(m_till, QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 P WHERE NOT EXISTS"
                                   " (SELECT 1 FROM %1 B WHERE %5)")
                        .arg(bufferTable(table), columnList(columns), columnList(columns, QStringLiteral("P.")),
                             periodTable(table), already));
        if (processEvents)
            processEvents();
    }
    for (const QString &table : {DrawerEvents, Lines, Tenders})
        run(m_till, QStringLiteral("DELETE FROM ") + periodTable(table));
}

SalesMove::SendResult SalesMove::Send(DbSession &backOffice)
{
    resolvePendingDelivery(backOffice);
    SendResult result;

    // Sale lines: inserted if absent, each with its stock change, read from the buffer and sent a
    // batch at a time, each batch in a back-office transaction of its own, as the sales sync
    // sends its batches. So both take their locks in one order (the lines in ID order, then the
    // stock rows of one batch in PLU order) and hold none from one batch to the next: the two
    // sending the same lines at once wait for each other but never deadlock.
    if (busyText)
        busyText(QStringLiteral("Copying TRANSACTIONSZREAD..."));
    QList<qint64> keptLines;
    const qint64 lastLine = maxId(m_till, bufferTable(Lines));
    {
        SaleLineTransfer transfer(backOffice);
        DbQuery lines(m_till);
        for (qint64 after = 0;;) {  // the buffer's IDs start at 1
            lines.run(QStringLiteral("SELECT * FROM %1 WHERE ID > :AFTER AND ID <= :LAST ORDER BY ID LIMIT %2")
                          .arg(bufferTable(Lines))
                          .arg(linesPerBatch),
                      {{QStringLiteral("AFTER"), after}, {QStringLiteral("LAST"), lastLine}});
            if (lines.isEmpty())
                break;
            QList<SaleLineTransfer::Result> sent;
            inTransaction(backOffice, [&] { sent = transfer.transferBatch(lines); });
            lines.first();
            for (const SaleLineTransfer::Result &line : sent) {
                if (line.copied)
                    ++result.linesCopied;
                if (line.clash) {
                    keptLines << lines.integer(QStringLiteral("ID"));
                    result.clashes << line.clashText;
                }
                after = lines.integer(QStringLiteral("ID"));
                lines.next();
            }
            if (processEvents)
                processEvents();
        }
    }

    // Tenders and drawer events: noted on the till first, then delivered all or none.
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const qint64 lastTender = maxId(m_till, bufferTable(Tenders));
    const qint64 lastDrawer = maxId(m_till, bufferTable(DrawerEvents));
    run(m_till, QStringLiteral("INSERT INTO ZREADSENDING (DELIVERY_KEY, LAST_LINE_ID, LAST_TENDER_ID, LAST_DRAWER_ID)"
                               " VALUES (:KEY, :LINE, :TENDER, :DRAWER)"),
        {{QStringLiteral("KEY"), key},
         {QStringLiteral("LINE"), lastLine},
         {QStringLiteral("TENDER"), lastTender},
         {QStringLiteral("DRAWER"), lastDrawer}});
    inTransaction(backOffice, [&] {
        if (busyText)
            busyText(QStringLiteral("Copying TENDERSZREAD..."));
        result.tendersCopied = copyRows(m_till, bufferTable(Tenders), lastTender, backOffice, Tenders, processEvents);
        if (busyText)
            busyText(QStringLiteral("Copying OPENTILLZREAD..."));
        result.drawerEventsCopied =
            copyRows(m_till, bufferTable(DrawerEvents), lastDrawer, backOffice, DrawerEvents, processEvents);
        run(backOffice, QStringLiteral("INSERT INTO ZREADDELIVERIES (DELIVERY_KEY, BRANCH_ID, POS_ID, DELIVERED,"
                                       " TENDER_ROWS, DRAWER_ROWS) VALUES (:KEY, :BRANCH, :POS, :NOW, :TENDERS, :DRAWER)"),
            {{QStringLiteral("KEY"), key},
             {QStringLiteral("BRANCH"), m_branchId},
             {QStringLiteral("POS"), m_posId},
             {QStringLiteral("NOW"), QDateTime::currentDateTime()},
             {QStringLiteral("TENDERS"), result.tendersCopied},
             {QStringLiteral("DRAWER"), result.drawerEventsCopied}});
    });
    if (delivered)
        delivered();
    emptyDelivered(lastLine, lastTender, lastDrawer, keptLines);
    return result;
}

void SalesMove::resolvePendingDelivery(DbSession &backOffice)
{
    DbQuery pending(m_till);
    pending.run(QStringLiteral("SELECT DELIVERY_KEY, LAST_TENDER_ID, LAST_DRAWER_ID FROM ZREADSENDING"
                               " ORDER BY ID"));
    for (; !pending.eof(); pending.next()) {
        DbQuery delivered(backOffice);
        delivered.run(QStringLiteral("SELECT ID FROM ZREADDELIVERIES WHERE DELIVERY_KEY = :KEY"),
                      {{QStringLiteral("KEY"), pending.text(QStringLiteral("DELIVERY_KEY"))}});
        if (!delivered.eof()) {
            // It arrived; only the emptying of the buffers was lost. Its tenders and drawer
            // events go; its lines stay, since which of them clashed is not known here: they
            // are sent again, skipped where they arrived, and a clashing one is kept and
            // reported again.
            emptyDelivered(NoLines, pending.integer(QStringLiteral("LAST_TENDER_ID")),
                           pending.integer(QStringLiteral("LAST_DRAWER_ID")), {});
            return;
        }
    }
    // Nothing of it arrived: its rows are still buffered and go under a new key.
    run(m_till, QStringLiteral("DELETE FROM ZREADSENDING"));
}

void SalesMove::emptyDelivered(qint64 lastLine, qint64 lastTender, qint64 lastDrawer, const QList<qint64> &keptLines)
{
    DbTransaction transaction(m_till);
    run(m_till, QStringLiteral("DELETE FROM OPENTILLZRBUF WHERE ID <= :LAST"), {{QStringLiteral("LAST"), lastDrawer}});
    // A clashing line stays in the buffer until somebody has looked at it.
    QString keep;
    DbParams params = {{QStringLiteral("LAST"), lastLine}};
    for (int i = 0; i < keptLines.size(); ++i) {
        keep += QStringLiteral(" AND ID <> :KEEP%1").arg(i);
        params.append({QStringLiteral("KEEP%1").arg(i), keptLines.at(i)});
    }
    run(m_till, QStringLiteral("DELETE FROM TRANSACTIONSZRBUF WHERE ID <= :LAST") + keep, params);
    run(m_till, QStringLiteral("DELETE FROM TENDERSZRBUF WHERE ID <= :LAST"), {{QStringLiteral("LAST"), lastTender}});
    run(m_till, QStringLiteral("DELETE FROM ZREADSENDING"));
    transaction.commit();
}
