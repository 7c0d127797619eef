#pragma once

#include "core/money.h"

#include <QDate>
#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <functional>
#include <optional>

class DbSession;

// Credit notes and gift vouchers in the back office's PAPERMONEY table, as one till works on
// them: looking a note up, issuing a new one and marking one redeemed (or taking that back).
// Every statement binds its values and runs on its own (no transaction is held open), so two
// tills may work on the table at once. Database errors are thrown as DbError.
class PaperMoneyOffice
{
public:
    static const QString CreditNote;   // "CREDITNOTE"
    static const QString GiftVoucher;  // "GIFTVOUCHER"
    // How many further numbers an issue tries when other tills take the ones it chose.
    static constexpr int IssueAttempts = 10;

    // Who works on the notes: the till and the signed-on staff member.
    struct Till
    {
        int branch = 1;
        int till = 1;
        qint64 staff = 0;
    };

    struct Note
    {
        bool found = false;
        bool redeemed = false;
        // Marked redeemed by a sale at a till that has not been confirmed saved yet.
        bool held = false;
        QDate redeemedDate;
        Money amount;
    };

    // A note as the back office stored it for a sale.
    struct IssuedNote
    {
        QString serial;
        QString type;
        Money amount;
        int branch = 0;
        int till = 0;
        QString transactionNo;
        QDate issuedDate;
        QString workKey;
    };

    // One new note a sale issues: its type and amount, the sale's key (transactionNo and the
    // note's place among the sale's new notes, from 1), the sale's time and the mark of the one
    // sale (workKey) that no other sale shares, even where sale numbers repeat.
    struct IssueWork
    {
        QString type;
        Money amount;
        QString transactionNo;
        int place = 0;
        QDateTime issued;
        QString workKey;
    };

    struct IssueOutcome
    {
        QString serial;     // the sale's note; empty when none was stored or found
        QString lastTried;  // the last serial tried when none was stored
        // The note the sale's key names already, when it is another sale's: the issue was refused.
        std::optional<IssuedNote> clash;
    };

    // Who redeemed a note.
    struct Redemption
    {
        bool redeemed = false;
        bool held = false;
        QString transactionNo;
        int branch = 0;
        int till = 0;
        QDate date;
    };

    // Work of a saved sale the back office refused, for PAPERMONEYREFUSED.
    struct Refusal
    {
        QString kind;  // "ISSUE" or "REDEEM"
        QString type;
        QString serial;
        Money amount;
        QString transactionNo;
        int place = 0;
        QDateTime sale;
        QString otherTransactionNo;
        int otherBranch = 0;
        int otherTill = 0;
        QString reason;
    };

    // A posted row (issue, redemption or its undoing), for the till log.
    using RowLog = std::function<void(const QString &tableName, const QSqlRecord &row)>;

    PaperMoneyOffice(DbSession &session, Till till, RowLog log = {});

    // The note of that type with that serial; an empty REDEEMED counts as not redeemed.
    Note Find(const QString &type, const QString &serial);

    // The serial of a note: branch, till (two digits each), the type digit ("2" for a gift
    // voucher, "1" otherwise), the number (five digits); more digits when a part needs them.
    static QString Serial(int branch, int till, const QString &type, qint64 number);

    // Issues a note for the work. The sale's key (transactionNo, place) is kept with the note,
    // so the same issue sent again (its answer lost, the till stopped before it heard) finds
    // the note stored the first time instead of storing another; that note must be the work's
    // own (type, amount, issuing branch and till, and the sale's mark), otherwise the issue is
    // refused with the note in clash. A new number is the ID of the last row in serial order
    // plus one, stepped past serials already stored; when another till stores the same serial
    // at the same moment, the next number is tried, at most IssueAttempts times.
    IssueOutcome Issue(const IssueWork &work);
    // The same for work without a sale's mark: the serial, or empty when none was stored or the
    // key names another sale's note (lastTried then names the last serial tried).
    QString Issue(const QString &type, const Money &amount, const QString &transactionNo, int place,
                  const QDateTime &issued, QString *lastTried = nullptr);
    // The note stored as the place-th note of the sale transactionNo; nothing when none.
    std::optional<IssuedNote> IssuedFor(const QString &transactionNo, int place);

    // Marks the note redeemed by the sale transactionNo in one conditional statement: only a
    // note of that type and serial that is not redeemed yet changes. held: the sale is not
    // saved yet (the note is in use at this till); a redemption without it confirms one held
    // before. True also when that sale redeemed it already (the same redemption sent again);
    // false when another sale did, or the note is not there.
    bool Redeem(const QString &type, const QString &serial, const QDateTime &redeemed, const QString &transactionNo,
                bool held = false);
    // Takes back the redemption by the sale transactionNo (the sale was not saved). True when
    // the note is not redeemed by that sale any more; a redemption by another sale stays.
    bool UndoRedeem(const QString &type, const QString &serial, const QString &transactionNo);
    // The sale that redeemed the note; empty when it is not redeemed or not known.
    QString RedeemedBy(const QString &type, const QString &serial);
    Redemption RedemptionOf(const QString &type, const QString &serial);

    // Keeps the refused work of a saved sale of this till where the back office reports it;
    // the same work recorded again stays one row.
    void RecordRefusal(const Refusal &refusal, qint64 staff);

private:
    void logRow(const QString &serial);
    bool isWorksNote(const IssuedNote &note, const IssueWork &work) const;
    // The note the work's key names: the work's own (serial), another sale's (clash), or none.
    IssueOutcome foundFor(const IssueWork &work);

    DbSession &m_session;
    Till m_till;
    RowLog m_log;
};
