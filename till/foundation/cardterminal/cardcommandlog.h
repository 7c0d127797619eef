#pragma once

#include "core/money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/db/dbparams.h"

class DbSession;

// The till's own record of every command it gives the card terminal (table CARDCOMMANDS), so
// that no payment is taken twice or lost across a stop of the till:
// - a command is recorded, and committed, before it reaches the terminal (Record);
// - until its answer is stored it is awaited: nothing more is sent meanwhile, at this run or
//   the next, unless a manager confirms that the terminal has finished (CloseByManager);
// - the answer, with the receipts or the report that came with it, is stored before the
//   terminal's files are removed (StoreAnswer, AddReceipt);
// - an approved payment stays open until its sale is saved (CloseForSale, in the sale's own
//   transaction) or a manager settles it; a Z read's report until the Z read closes its period.
// Every write but CloseForSale commits on its own.
class CardCommandLog
{
public:
    static const QString Login;     // "LOGIN"
    static const QString Purchase;  // "PURCHASE"
    static const QString Refund;    // "REFUND"
    static const QString Offline;   // "OFFLINE"
    static const QString XReport;   // "XREPORT"
    static const QString ZReport;   // "ZREPORT"
    static const QString Payment;   // "PAYMENT": a payment of which the till has no amount
    static const QString Unknown;   // "UNKNOWN": an earlier command that could not be read back

    static const QString Awaited;   // "AWAITED"
    static const QString Answered;  // "ANSWERED"
    static const QString Closed;    // "CLOSED"

    // How a command was closed, besides a sale's transaction number and "Z <n>".
    static const QString ByAnswer;   // "ANSWER": its answer settles it
    static const QString NotSent;    // "NOT SENT": the command never reached the terminal
    static const QString ByManager;  // "MANAGER": a manager confirmed the terminal finished it
    static const QString Settled;    // "SETTLED": a manager settled a payment without a sale
    static const QString Replaced;   // "REPLACED": a login given up, replaced by a new login

    struct Command
    {
        qint64 id = 0;
        QString kind;
        QString command;
        Money amount;
        Money cashBack;
        QString saleNo;
        QString state;
        QDateTime sentAt;
        QString answer;
        int result = -1;
        QString tenderName;
        QString message;
        QString receipts;  // the receipts' or the report's lines, each ended by CR LF
        QDateTime answeredAt;
        QString closedBy;

        bool isPayment() const { return kind == Purchase || kind == Refund || kind == Payment; }
        bool isApproved() const { return state != Awaited && !answer.isEmpty() && result == 0; }
        // As the cashier is told of it: "the payment of 50.00", "the refund of 5.00", ...
        QString what() const;
        QStringList receiptLines() const;
    };

    explicit CardCommandLog(DbSession &session, std::function<QDateTime()> now = {});

    // Records a command about to be sent; its ID.
    qint64 Record(const QString &kind, const QString &command, const Money &amount = Money(),
                  const Money &cashBack = Money(), const QString &saleNo = QString());
    // The command's answer; an approved payment and a Z read's report stay open, anything else
    // is closed by its answer.
    void StoreAnswer(qint64 id, const QString &answer, int result, const QString &tenderName, const QString &message);
    // A receipt or report that came with the command, added to what it has.
    void AddReceipt(qint64 id, const QStringList &lines);
    void Close(qint64 id, const QString &by);
    // In the caller's transaction (the sale's save): the approved payment is now the sale's.
    // False when it was no open approved payment.
    bool CloseForSale(qint64 id, const QString &transactionNo);

    std::optional<Command> Find(qint64 id);
    // Commands recorded whose answer has not been stored, oldest first.
    QList<Command> AwaitedCommands();
    // Approved payments whose sale was not saved, oldest first.
    QList<Command> ApprovedWithoutSale();
    // The last Z-read report stored and not yet closed by a Z read.
    std::optional<Command> OpenZReport();
    // A command whose stored answer is this answer line: an answer written twice.
    std::optional<Command> FindAnswer(const QString &command, const QString &answer);

private:
    QList<Command> select(const QString &where, const DbParams &params);
    QDateTime now() const;

    DbSession &m_session;
    std::function<QDateTime()> m_now;
};
