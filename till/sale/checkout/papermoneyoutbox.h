#pragma once

#include "core/money.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <functional>

class DbSession;
struct FinishedSale;

// The till's own table PAPERMONEYQUEUE: the credit-note and gift-voucher work of saved sales
// still to be done on the back office. A sale's work is written in the sale's own transaction
// (SaleRecords), so a till stopped at any moment after the save still has it, and an entry is
// removed only once the back office has done it. Every entry carries the sale's key, by which
// the back office knows the same work sent again.
class PaperMoneyOutbox
{
public:
    static const QString Issue;   // "ISSUE": a note of amount to issue as the sale's place-th note
    static const QString Redeem;  // "REDEEM": a tendered note to mark redeemed by the sale
    // "HELD": a note marked redeemed just before its sale is saved. The save turns it into
    // Redeem; one still here afterwards belongs to a sale that was never saved and is taken back.
    static const QString Held;

    struct Entry
    {
        qint64 id = 0;
        QString kind;           // Issue, Redeem or Held
        QString type;           // "CREDITNOTE" or "GIFTVOUCHER"
        QString serial;         // a note to redeem
        Money amount;           // a note to issue
        int place = 0;          // a note to issue: its place among the sale's new notes, from 1
        QString transactionNo;  // the sale
        qint64 staff = 0;       // who took the sale
        QString staffName;      // the first name its receipt prints
        QDateTime queued;       // when the sale was saved
        QString workKey;        // the sale's own mark, shared by no other sale on any till
    };

    using RowLog = std::function<void(const QString &tableName, const QSqlRecord &row)>;

    explicit PaperMoneyOutbox(DbSession &local, RowLog log = {});

    // The work of a saved sale: its new notes (the negative entries of its issue lists, credit
    // notes first, numbered from 1) and its tendered notes, all under one new work key.
    static QList<Entry> SaleWork(const FinishedSale &sale, qint64 staff, const QString &staffName,
                                 const QDateTime &now);
    // Writes the entries in the caller's transaction and answers their IDs, for LogRows once it
    // is committed. Throws DbError.
    QList<qint64> Write(const QList<Entry> &entries);
    // Writes the sale's work in the caller's transaction (the sale's own), its held
    // redemptions becoming redemptions. Throws DbError.
    QList<qint64> WriteSaleWork(const FinishedSale &sale, qint64 staff, const QString &staffName,
                                const QDateTime &now);
    void LogRows(const QList<qint64> &ids);
    // Stores the entries together in a transaction of their own (all or none), and logs them.
    void Add(const QList<Entry> &entries);

    // Every waiting entry, oldest first.
    QList<Entry> Entries();
    void Remove(qint64 id);
    // A tendered note already waits here to be redeemed.
    bool WaitsForRedemption(const QString &type, const QString &serial);
    // A redemption waits here, or one to take back: work another till must not wait for.
    bool HasRedemptions();
    // The sale has work waiting here.
    bool HasWorkOf(const QString &transactionNo);
    int Count();

private:
    DbSession &m_local;
    RowLog m_log;
};
