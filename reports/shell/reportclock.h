#pragma once

#include <QDate>
#include <QDateTime>

// The date the report programs take as today: the default dates of the pickers, Clockview's
// week, Crewtrend's months. One clock, so a test can set the day it runs on.
namespace ReportClock {

// The set date (or the set moment's), or the computer's date when none is set.
QDate today();
// A null date returns to the computer's date.
void setToday(const QDate &date);

// The moment the report programs take as now (an age in months counts the time of day): the
// set moment; else the set date at the computer's time of day; else the computer's clock.
QDateTime now();
// A null moment returns to the date and clock above.
void setNow(const QDateTime &moment);

// Sets the moment for a test's scope and returns to the computer's clock after it.
class ScopedNow
{
public:
    explicit ScopedNow(const QDateTime &moment) { setNow(moment); }
    ~ScopedNow() { setNow(QDateTime()); }
    ScopedNow(const ScopedNow &) = delete;
    ScopedNow &operator=(const ScopedNow &) = delete;
};

// Sets the date for a test's scope and returns to the computer's date after it.
class ScopedToday
{
public:
    explicit ScopedToday(const QDate &date) { setToday(date); }
    ~ScopedToday() { setToday(QDate()); }
    ScopedToday(const ScopedToday &) = delete;
    ScopedToday &operator=(const ScopedToday &) = delete;
};

} // namespace ReportClock
