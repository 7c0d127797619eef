#pragma once

#include "core/money.h"

#include <QDate>
#include <QSqlRecord>
#include <QString>
#include <functional>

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
        QDate redeemedDate;
        Money amount;
    };

    // A posted row (issue, redemption or its undoing), for the till log.
    using RowLog = std::function<void(const QString &tableName, const QSqlRecord &row)>;

    PaperMoneyOffice(DbSession &session, Till till, RowLog log = {});

    // The note of that type with that serial; an empty REDEEMED counts as not redeemed.
    Note Find(const QString &type, const QString &serial);

    // The serial of a note: branch, till (two digits each), the type digit ("2" for a gift
    // voucher, "1" otherwise), the number (five digits); more digits when a part needs them.
    static QString Serial(int branch, int till, const QString &type, qint64 number);

    // Issues a note of amount (above 0) as the place-th note of the sale transactionNo, at
    // issued. The sale's key (transactionNo, place) is kept with the note, so the same issue
    // sent again (its answer lost, the till stopped before it heard) finds the note stored the
    // first time instead of storing another. A new number is the ID of the last row in serial
    // order plus one, stepped past serials already stored; when another till stores the same
    // serial at the same moment, the next number is tried, at most IssueAttempts times. The
    // serial, or empty when no row was stored (lastTried then names the last serial tried).
    QString Issue(const QString &type, const Money &amount, const QString &transactionNo, int place,
                  const QDateTime &issued, QString *lastTried = nullptr);
    // The note already issued as the place-th note of the sale transactionNo; empty when none.
    QString IssuedFor(const QString &transactionNo, int place);

    // Marks the note redeemed by the sale transactionNo in one conditional statement: only a
    // note of that type and serial that is not redeemed yet changes. True also when that sale
    // redeemed it already (the same redemption sent again); false when none did.
    bool Redeem(const QString &type, const QString &serial, const QDateTime &redeemed, const QString &transactionNo);
    // Takes back the redemption by the sale transactionNo (the sale was not saved). True when
    // the note is not redeemed by that sale any more; a redemption by another sale stays.
    bool UndoRedeem(const QString &type, const QString &serial, const QString &transactionNo);
    // The sale that redeemed the note; empty when it is not redeemed or not known.
    QString RedeemedBy(const QString &type, const QString &serial);

private:
    void logRow(const QString &serial);

    DbSession &m_session;
    Till m_till;
    RowLog m_log;
};
