#pragma once

#include <QDate>

// The date the report programs take as today: the default dates of the pickers, Clockview's
// week, Crewtrend's months. One clock, so a test can set the day it runs on.
namespace ReportClock {

// The set date, or the computer's date when none is set.
QDate today();
// A null date returns to the computer's date.
void setToday(const QDate &date);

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
