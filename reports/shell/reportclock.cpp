#include "reports/shell/reportclock.h"

namespace ReportClock {

namespace {
QDate &setDate()
{
    static QDate date;
    return date;
}
} // namespace

QDate today()
{
    return setDate().isValid() ? setDate() : QDate::currentDate();
}

void setToday(const QDate &date)
{
    setDate() = date;
}

} // namespace ReportClock
