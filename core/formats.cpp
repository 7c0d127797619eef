#include "core/formats.h"

namespace {

QString zeroPadded(qint64 value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

QString Formats::transactionNumber(int branch, int till, qint64 lineCount)
{
    return zeroPadded(branch, 2) + zeroPadded(till, 2) + zeroPadded(lineCount + 1, 8);
}

QString Formats::sqlDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString Formats::logTimeStamp(const QDateTime &dateTime)
{
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString Formats::fileDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}
