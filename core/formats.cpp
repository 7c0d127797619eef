#include "core/formats.h"

#include "core/money.h"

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

QString Formats::dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString Formats::timeText(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QString Formats::dateTimeText(const QDateTime &dateTime)
{
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString Formats::logTimeStamp()
{
    return dateTimeText(QDateTime::currentDateTime());
}

QString Formats::fixed2(const Money &value)
{
    return value.toText();
}

QString Formats::fixed2(double value)
{
    return Money::fromDouble(value).toText();
}

QString Formats::thousands(const Money &value)
{
    QString text = value.toText();
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    // Groups of three digits to the left of the decimal point.
    for (int position = int(text.indexOf(QLatin1Char('.'))) - 3; position > 0; position -= 3)
        text.insert(position, QLatin1Char(','));
    return negative ? QLatin1Char('-') + text : text;
}

QString Formats::shortest(const Money &value)
{
    QString text = value.toDecimalString();
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}
