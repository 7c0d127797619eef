#pragma once

#include "platform/db/dbcatalog.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DbFields;
class DbQuery;
class DbSession;

// The stock change made for one copied sale line.
struct StockChange
{
    QString plu;
    qint64 branchId = 0;
    qint64 oldQuantity = 0;  // an empty quantity, as in a row made for this change, counts as 0
    qint64 adjustment = 0;   // minus the line's quantity: a sale lowers, a return raises
    qint64 newQuantity = 0;
};

// Copies one till sale line into the back-office TRANSACTIONS and makes its stock change, as
// one unit: the line is inserted only when the back office holds no line with its
// TRANSACTION_NO and ITEM_NO (an insert that does nothing on that unique key, so two senders
// racing cannot both add it), and only a line that was added changes BRANCHSTOCK, in one
// atomic upsert. A line sent twice, by the sales sync and by the Z read, or by both at once,
// therefore moves the stock once.
//
// A line the back office holds under the same key is compared with the one sent (branch, till,
// date, time, PLU, quantity, prices): the same line was sent before and is a duplicate; a
// different one is a clash (two tills numbering their sales alike: a cloned till, or one
// running on default settings). A clash copies nothing and is reported, never taken for a
// duplicate, so the caller keeps the till's line and says so.
//
// The back office numbers the copied row itself: the auto-increment column is not copied,
// since every till numbers its own lines from 1. Every other column is copied by name, and the
// line must carry exactly the back-office table's columns in the same order.
//
//     SaleLineTransfer transfer(backOffice);
//     for (; !lines.eof(); lines.next())
//         if (transfer.transfer(lines).copied) ...
//
// Failures throw DbError and leave the back office as it was; a failure is never taken for a
// line that is not there yet.
class SaleLineTransfer
{
public:
    struct Result
    {
        bool copied = false;               // false: the back office had a line with its key
        bool clash = false;                // that line is another: see clashText
        QString clashText;                 // both lines, for the log
        std::optional<StockChange> stock;  // set when a copied line had a PLU
    };

    // Told of the steps of one line as they happen, for a log that follows them. Each may be
    // left empty.
    struct Steps
    {
        std::function<void()> inserting;  // the line is not there yet and is about to be added
        // The stock change failed (and takes the line back with it): the values it reached,
        // the old stock 0 as it was never read.
        std::function<void(const StockChange &)> stockFailed;
    };

    // Reads the columns of the back-office TRANSACTIONS; throws DbError when it cannot.
    explicit SaleLineTransfer(DbSession &backOffice);
    ~SaleLineTransfer();

    // line stands on one row of a till's sale-line table (TRANSACTIONSZREAD, TRANSACTIONSZRBUF).
    // Runs in a transaction of its own, or inside the session's open transaction when there
    // is one (the caller then commits or rolls back everything together).
    Result transfer(const DbFields &line, const Steps &steps = {});

    // The steps of a batch, each told the line's position in the batch.
    struct BatchSteps
    {
        std::function<void(int line)> inserting;
        std::function<void(int line, const StockChange &)> stockFailed;
    };

    // Every row of lines (a till's sale-line table read by the caller, from its first row) as
    // one unit, each line as transfer() would copy it: one query finds the lines the back
    // office holds, the missing ones are inserted, then their stock changes are made in the
    // order of PLU and branch, so that batches of several tills touching the same stock rows
    // take their locks in one order and cannot deadlock. Runs in a transaction of its own or
    // inside the session's open one. Results in line order; a failure throws DbError and
    // leaves nothing of the batch.
    QList<Result> transferBatch(DbQuery &lines, const BatchSteps &steps = {});

    // The text of the error thrown when the line's columns differ from the back office's.
    static QString columnMismatchMessage();

private:
    void checkColumns(const DbFields &line) const;
    bool insertIfAbsent(const DbFields &line);
    // Whether the back office holds a line with the key of line; when it does and it differs,
    // result says so.
    bool compareWithHeld(const DbFields &line, Result &result);
    // The held lines with any of the transaction numbers of lines: their description by
    // "TRANSACTION_NO/ITEM_NO".
    QHash<QString, QString> heldLines(DbQuery &lines);
    static void judgeHeld(const DbFields &line, const QString &there, Result &result);
    StockChange changeStock(const QString &plu, qint64 branchId, qint64 adjustment, const Steps &steps);
    // The query of sql kept in query for every line: its named values are not looked up anew.
    DbQuery &kept(std::unique_ptr<DbQuery> &query, const QString &sql);

    DbSession &m_session;
    std::unique_ptr<DbQuery> m_insert;
    std::unique_ptr<DbQuery> m_upsert;
    DbTableInfo m_table;
    QStringList m_columnNames;
    QStringList m_placeholders;  // of the inserted columns, in table order
    QString m_insertSql;
};
