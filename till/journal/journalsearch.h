#pragma once

#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

class DbSession;

// The journal's look-ups in the till's own TRANSACTIONS and TENDERS: past sales found by their
// transaction number or by a range of days, one row per sale, with its lines and tenders; and
// the duplicate of a sale's saved receipt. Every value is bound; database errors are thrown as
// DbError.
class JournalSearch
{
public:
    struct Filter
    {
        QString transactionNo;  // set: that sale only; empty: the days from start to end
        QDate start;
        QDate end;
    };

    struct Sale
    {
        QString transactionNo;
        QDate date;
        QTime time;
        QString staff;  // "SURNAME, FIRST_NAME"; empty when the cashier has no STAFF row
        qint64 items = 0;
        Money amount;
        Money discount;
    };

    struct Line
    {
        QString plu;
        QString description;
        qint64 quantity = 0;
        Money amount;
        Money discount;
    };

    struct Tender
    {
        QString name;
        QString type;
        Money amount;
    };

    explicit JournalSearch(DbSession &local);

    // The filter of the transaction entry and the two dates: the entry cut to numberLength
    // characters (a longer scan carries more) is a number when it then has exactly that length;
    // anything else, an empty entry included, searches the days.
    static Filter FilterFor(const QString &entry, const QDate &start, const QDate &end, int numberLength);

    // Newest first (date, time, then number, each descending).
    QList<Sale> Find(const Filter &filter);
    // In the order they were stored.
    QList<Line> Lines(const QString &transactionNo);
    // The change row first, as the sale stores it.
    QList<Tender> Tenders(const QString &transactionNo);

    // The saved receipt of a sale, receipts/transaction/<number>.txt under the work folder,
    // whatever the case of its folder and file name; empty when there is none.
    static QString ReceiptFile(const QString &dataPath, const QString &transactionNo);
    // 56 dashes, an empty line, "DUPLICATE RECEIPT - " and when, an empty line, the receipt.
    static QStringList DuplicateLines(const QStringList &receipt, const QString &when);

private:
    DbSession &m_local;
};
