#include "core/formats.h"

namespace {

QString zeroPadded(qint64 value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

std::optional<QString> Formats::transactionNumber(int branch, int till, qint64 lineCount)
{
    const qint64 lineNumber = lineCount + 1;
    if (branch < 0 || branch > 99 || till < 0 || till > 99 || lineNumber < 1
        || lineNumber > 99999999)
        return std::nullopt;
    return zeroPadded(branch, 2) + zeroPadded(till, 2) + zeroPadded(lineNumber, 8);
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
