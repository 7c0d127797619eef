#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

class DbSession;

// ZREADLOG, the till's numbered Z reads. The key is the Z number.
class ZReadLog
{
public:
    // A Z read that numbered and set aside its period but whose receipt file, print and move to
    // the back office were not yet done when the till stopped.
    struct Unfinished
    {
        int zNumber = 0;
        QDateTime when;   // ZDATETIME: the moment that stamps its receipt
        QString receipt;  // ZRECEIPT, each line ended by CR LF
    };

    // Adds the row of the next Z read (its receipt "temp", unfinished) and answers its number.
    // Throws DbError when it cannot.
    static int CreateNext(DbSession &till, int branchId, int posId, const QDateTime &when);
    // The receipt text of that Z read; nothing when there is no such row. Throws DbError.
    static void SaveReceipt(DbSession &till, int zNumber, const QString &text);
    // The Z read's receipt was written and printed and its sales offered to the back office.
    static void SetFinished(DbSession &till, int zNumber);
    // Every unfinished Z read, oldest first. Throws DbError.
    static QList<Unfinished> FindUnfinished(DbSession &till);

    // The receipt file's name (without extension): the stamp and the Z number, so two Z reads
    // never share a file, however close together: "2024-03-05 17-42-09 Z12".
    static QString ReceiptName(const QString &stamp, int zNumber);
};
