#include "reports/shell/reportclock.h"

namespace ReportClock {

namespace {
QDate &setDate()
{
    static QDate date;
    return date;
}
QDateTime &setMoment()
{
    static QDateTime moment;
    return moment;
}
} // namespace

QDateTime now()
{
    if (setMoment().isValid())
        return setMoment();
    if (setDate().isValid())
        return QDateTime(setDate(), QTime::currentTime());
    return QDateTime::currentDateTime();
}

void setNow(const QDateTime &moment)
{
    setMoment() = moment;
}

QDate today()
{
    if (setDate().isValid())
        return setDate();
    return setMoment().isValid() ? setMoment().date() : QDate::currentDate();
}

void setToday(const QDate &date)
{
    setDate() = date;
}

} // namespace ReportClock
