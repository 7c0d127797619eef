#pragma once

#include "common/takings/takingsfigures.h"
#include "core/money.h"
#include "till/endofday/reportrows.h"

#include <QDateTime>

class DbSession;

// What was declared at the Z read, as the edits show it after Confirm.
struct ZDeclared
{
    QString openingFloat;  // the float edit's text, "-1.00" when none was declared
    Money cash;
    Money cards;
    Money cheques;
};

// The Z report: an empty first row (the grid the X read prepares, with no section switched
// on), then the financial, theory, banking and declaration rows of the period's sums.
class ZReport
{
public:
    static ReportRows Rows(const TakingsFigures &takings, const ZDeclared &declared);
};

// ZREADLOG, the till's numbered Z reads. The key is the Z number.
class ZReadLog
{
public:
    // Adds the row of the next Z read (its receipt "temp") and answers its number. Throws
    // DbError when it cannot.
    static int CreateNext(DbSession &till, int branchId, int posId, const QDateTime &when);
    // The receipt text of that Z read; nothing when there is no such row. Throws DbError.
    static void SaveReceipt(DbSession &till, int zNumber, const QString &text);
};
