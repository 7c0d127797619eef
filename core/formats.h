#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

class Money;

// Text forms of numbers and dates that several programs must write identically.
class Formats
{
public:
    // Branch as two digits, till as two digits and lineCount + 1 as eight digits:
    // branch 1, till 2, 42 lines -> "010200000043". A larger branch, till or line number is
    // written with all its digits, never cut (the column holds them).
    static QString transactionNumber(int branch, int till, qint64 lineCount);

    // The one text form of dates and times the system writes: in log lines and log file names,
    // in stored values, in logged records. An invalid value gives an empty text.
    static QString dateText(const QDate &date);              // "yyyy-MM-dd"
    static QString timeText(const QTime &time);              // "HH:mm:ss" (24-hour)
    static QString dateTimeText(const QDateTime &dateTime);  // "yyyy-MM-dd HH:mm:ss"
    // The time stamp of log entries: dateTimeText of the local time now.
    static QString logTimeStamp();

    // Amounts and figures as reports show and print them. Each rounds once, halves away from
    // zero, and shows no sign on a value that rounds to zero.
    // "0.00": 1234.5 -> "1234.50".
    static QString fixed2(const Money &value);
    // "0.00" of a computed figure (a percentage): the value is first taken to four decimals.
    static QString fixed2(double value);
    // "#,##0.00": 1234567.891 -> "1,234,567.89", -1234.5 -> "-1,234.50".
    static QString thousands(const Money &value);
    // The shortest form: no trailing zeros, no "." without decimals: "17.5", "20", "-10.25".
    static QString shortest(const Money &value);
};
