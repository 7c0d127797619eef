#pragma once

#include "core/money.h"

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <functional>

class DbSession;

// The till's own table PAPERMONEYQUEUE: the credit notes and gift vouchers of saved sales that
// still wait to be issued or redeemed on the back office, because it could not be reached when
// the sale was saved. Kept in the till's local database, so nothing is lost when POS ends.
class PaperMoneyOutbox
{
public:
    static const QString Issue;   // "ISSUE"
    static const QString Redeem;  // "REDEEM"

    struct Entry
    {
        qint64 id = 0;
        QString kind;           // Issue or Redeem
        QString type;           // "CREDITNOTE" or "GIFTVOUCHER"
        QString serial;         // a note to redeem
        Money amount;           // a note to issue
        QString transactionNo;  // the sale
        qint64 staff = 0;       // who took the sale
        QString staffName;      // the first name its receipt prints
        QDateTime queued;
    };

    using RowLog = std::function<void(const QString &tableName, const QSqlRecord &row)>;

    explicit PaperMoneyOutbox(DbSession &local, RowLog log = {});

    // Stores the entries together (all or none). Throws DbError.
    void Add(const QList<Entry> &entries);
    // Every waiting entry, oldest first.
    QList<Entry> Entries();
    void Remove(qint64 id);
    // A tendered note already waits here to be redeemed.
    bool WaitsForRedemption(const QString &type, const QString &serial);
    int Count();

private:
    DbSession &m_local;
    RowLog m_log;
};
