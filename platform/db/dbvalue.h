#pragma once

#include "core/money.h"
#include "platform/db/dbcolumn.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

// How values travel between the programs and either database.
//
// Binding: an empty text and an invalid date or time become NULL; dates, times and time stamps
// become the canonical texts below (seconds, no fraction), which SQLite compares and orders
// correctly and PostgreSQL converts to its DATE, TIME and TIMESTAMP types; Money (also inside a
// QVariant) goes to PostgreSQL as exact decimal text and to SQLite as the REAL it stores.
//
// Reading: every reader accepts what either database returns for its column type (a date as
// QDate or as text, money as decimal text, REAL or INTEGER), and NULL reads as empty text, 0,
// an invalid date or false.
class DbValue
{
public:
    static QString dateText(const QDate &date);              // "yyyy-MM-dd"
    static QString timeText(const QTime &time);              // "HH:mm:ss"
    static QString dateTimeText(const QDateTime &dateTime);  // "yyyy-MM-dd HH:mm:ss"

    static QVariant forBinding(const QVariant &value, bool postgres);

    static bool isMoney(const QVariant &value);
    static QString toText(const QVariant &value);
    static qint64 toInteger(const QVariant &value);
    static double toDouble(const QVariant &value);
    static Money toMoney(const QVariant &value);
    static QDate toDate(const QVariant &value);
    static QTime toTime(const QVariant &value);
    static QDateTime toDateTime(const QVariant &value);  // local wall-clock time
    static bool toBool(const QVariant &value);

    // value in the one type that stands for a column type on both databases: Integer qint64,
    // Numeric exact decimal text ("12.5000"), Double double, Text QString, Date QDate, Time
    // QTime, Timestamp QDateTime, Boolean bool, Blob QByteArray; NULL and empty text as a null
    // value of that type.
    static QVariant ofType(const QVariant &value, DbColumnType type);
    // Whether value, as either database or a table file returns it, stands for a value of the
    // column type: "abc" is no money, no integer and no date. NULL and empty text always fit.
    static bool fits(const QVariant &value, DbColumnType type);
    // What to bind for a value of a column type: Numeric as Money, the rest as forBinding.
    static QVariant forColumn(const QVariant &value, DbColumnType type, bool postgres);
};
