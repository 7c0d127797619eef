#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class DbSession;

// Moves a till's trading period to the back office, in two halves.
//
// Backup parks the period's rows (TRANSACTIONSZREAD, TENDERSZREAD, OPENTILLZREAD) in the
// buffers (TRANSACTIONSZRBUF, TENDERSZRBUF, OPENTILLZRBUF) and empties the period tables, in
// one local transaction: the till starts a new period whatever happens next. Rows already
// buffered are skipped (sale lines by TRANSACTION_NO and ITEM_NO, the rest by ID).
//
// Send copies the buffers to the back office and then empties them; nothing leaves the
// buffers before the back office has committed it:
// - sale lines go through SaleLineTransfer a batch at a time, as the sales sync sends them,
//   each batch in a back-office transaction of its own (so the two, sending the same lines at
//   once, take their locks in one order and never deadlock): a line the back office holds
//   already is skipped and moves no stock again; a line whose number the back office holds for
//   another line (a clash) stays in the buffer and is reported;
// - tenders and drawer events go in one back-office transaction, all or none, in the till's ID
//   order (the change row keeps the lowest ID of its sale), numbered by the back office. The
//   delivery carries a key: the till notes it with the highest buffered IDs it covers
//   (ZREADSENDING) before it asks, and the back office records it in the same transaction
//   (ZREADDELIVERIES). A till that lost the answer, or failed before emptying its buffers,
//   asks at the next send whether the key arrived: then it only empties those tenders and
//   drawer events (the sale lines stay and are sent again, so a clashing line is kept and
//   reported again), else it sends them again under a new key. So a resend after any failure
//   adds nothing twice.
//
// A back-office transaction refused for a lock (a deadlock, a lock wait past its limit) is run
// again, twice at most. Failures throw DbError; the buffers then keep every row not yet
// delivered.
class SalesMove
{
public:
    struct SendResult
    {
        int linesCopied = 0;
        int tendersCopied = 0;
        int drawerEventsCopied = 0;
        QStringList clashes;  // sale lines kept in the buffer, as the log describes them
    };

    // Told before each table with the busy window's text; and once per row, to let pending
    // window messages run. Either may be left empty.
    std::function<void(const QString &text)> busyText;
    std::function<void()> processEvents;
    // The sale lines read from the buffer and sent at a time.
    int linesPerBatch = 500;
    // Told when the back office has committed the tenders and drawer events, before the
    // buffers are emptied.
    std::function<void()> delivered;

    SalesMove(DbSession &till, int branchId, int posId);

    void Backup();
    // Backup's work inside a transaction the caller holds on the till's session (the Z read
    // numbers its period in the same one).
    void SetAside();
    SendResult Send(DbSession &backOffice);

private:
    void resolvePendingDelivery(DbSession &backOffice);
    void emptyDelivered(qint64 lastLine, qint64 lastTender, qint64 lastDrawer, const QList<qint64> &keptLines);

    DbSession &m_till;
    int m_branchId;
    int m_posId;
};
