#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Text forms of numbers and dates that several programs must write identically.
class Formats
{
public:
    // Branch as two digits, till as two digits and lineCount + 1 as eight digits:
    // branch 1, till 2, 42 lines -> "010200000043". A larger branch, till or line number is
    // written with all its digits, never cut (the column holds them).
    static QString transactionNumber(int branch, int till, qint64 lineCount);

    // "yyyy-MM-dd", the form of date values in queries.
    static QString sqlDate(const QDate &date);
    // "yyyy-MM-dd hh:mm:ss" (24-hour), the time stamp of log entries.
    static QString logTimeStamp(const QDateTime &dateTime);
    // "yyyy-MM-dd", the date in log and file names.
    static QString fileDate(const QDate &date);
};
