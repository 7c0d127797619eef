/*
 * Converts values between what database drivers deliver, what the program works with and what a
 * statement binds. The reading functions do not report failure: null or unreadable input becomes a
 * zero, an empty or an invalid value of the wanted type. ofType builds on them to give a value its
 * column's type, and forColumn passes that result through forBinding, where the two databases part
 * ways. Because reading is so lenient, fits exists to tell beforehand whether a text really suits
 * a column. Nothing here keeps state between calls, apart from constant formats and words.
 */
#include "platform/db/dbvalue.h"

#include "core/formats.h"

#include <QMetaType>

#include <cmath>

namespace {

const QString dateFormat = QStringLiteral("yyyy-MM-dd");

// Treats an unset variant and a typed null alike. In Qt 6 a variant holding an empty string or an
// invalid date is not null, so callers that care test for those separately.
bool isNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

// Drops the milliseconds. An invalid time stays invalid, because its parts are all -1.
QTime wholeSeconds(const QTime &time)
{
    return QTime(time.hour(), time.minute(), time.second());
}

// The digits at from.. in text as a number; -1 when one of them is no digit.
int digitsAt(const QString &text, qsizetype from, qsizetype count)
{
    int number = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        // The caller must have checked the length, since at() needs an index inside the text.
        const char16_t ch = text.at(i).unicode();
        if (ch < u'0' || ch > u'9')
            return -1;
        number = number * 10 + (ch - u'0');
    }
    return number;
}

// "yyyy-MM-dd" read by hand: the form every date is stored in, read for every value; anything
// else goes to Qt's slower parser.
QDate dateFromText(const QString &text)
{
    // The length and both dashes are checked first, which also keeps the digit positions below
    // inside the text. "2024-03-01" gives 2024, 3 and 1.
    if (text.size() == 10 && text.at(4) == u'-' && text.at(7) == u'-') {
        const int year = digitsAt(text, 0, 4);
        const int month = digitsAt(text, 5, 2);
        const int day = digitsAt(text, 8, 2);
        // Only a character that is no digit leads on to Qt's parser. Digits that form no real
        // date, such as 2024-02-30, return an invalid date from here.
        if (year >= 0 && month >= 0 && day >= 0)
            return QDate(year, month, day);
    }
    return QDate::fromString(text, dateFormat);
}

QTime timeFromText(const QString &text)
{
    // A date and time together take at least 19 characters, as in "2024-03-01 14:30:15"; the clock
    // then starts after the separator at position 10. Shorter text is taken as a clock alone.
    const QString clock = text.size() >= 19 && text.at(10) != u':' ? text.mid(11) : text;
    // "HH:mm:ss", with or without a fraction, by hand.
    if (clock.size() >= 8 && clock.at(2) == u':' && clock.at(5) == u':') {
        // A part that is no number comes back as -1 and makes the time invalid, so the formats
        // below get their turn. Only eight characters are read, so a fraction or other suffix is
        // ignored.
        const QTime time(digitsAt(clock, 0, 2), digitsAt(clock, 3, 2), digitsAt(clock, 6, 2));
        if (time.isValid())
            return time;
    }
    for (const QString &format : {QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm:ss.zzz"),
                                  QStringLiteral("HH:mm")}) {
        // Cutting the text to the length of the format lets extra characters at the end pass.
        // "14:30" fails the first two formats and matches the last, giving 14:30:00.
        const QTime time = QTime::fromString(clock.left(format.size()), format);
        if (time.isValid())
            return wholeSeconds(time);
    }
    return QTime();
}

} // namespace

QString DbValue::dateText(const QDate &date)
{
    return Formats::dateText(date);
}

QString DbValue::timeText(const QTime &time)
{
    return Formats::timeText(time);
}

QString DbValue::dateTimeText(const QDateTime &dateTime)
{
    return Formats::dateTimeText(dateTime);
}

// Money is not one of Qt's built-in types and has no constant id to use as a case label, so the
// conversions test for it outside their switches.
bool DbValue::isMoney(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<Money>();
}

// Prepares a value for a statement parameter. Empty text and invalid dates or times become a null,
// so the database stores NULL for them and not an empty string. Valid dates and times are sent as
// text, in the same form for both databases.
QVariant DbValue::forBinding(const QVariant &value, bool postgres)
{
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : value;
    case QMetaType::QDate:
        return value.toDate().isValid() ? QVariant(dateText(value.toDate()))
                                        : QVariant(QMetaType::fromType<QString>());
    case QMetaType::QTime:
        return value.toTime().isValid() ? QVariant(timeText(value.toTime()))
                                        : QVariant(QMetaType::fromType<QString>());
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? QVariant(dateTimeText(value.toDateTime()))
                                            : QVariant(QMetaType::fromType<QString>());
    default:
        break;
    }
    if (isMoney(value)) {
        const Money money = value.value<Money>();
        // PostgreSQL reads the decimal text exactly; SQLite keeps NUMERIC values as REAL anyway
        // and compares a REAL parameter with them as a number.
        return postgres ? QVariant(money.toDecimalString()) : QVariant(money.toDouble());
    }
    return value;
}

QString DbValue::toText(const QVariant &value)
{
    if (isNull(value))
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return dateText(value.toDate());
    case QMetaType::QTime:
        return timeText(value.toTime());
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::Double:
        // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 is written as
        // 0.3.
        return QString::number(value.toDouble(), 'g', 15);
    default:
        break;
    }
    if (isMoney(value))
        return value.value<Money>().toDecimalString();
    return value.toString();
}

// Fractions are rounded, not cut off: the text "12.6" gives 13. Text that is no number gives 0,
// the same as null, so a caller who must tell them apart needs fits first.
qint64 DbValue::toInteger(const QVariant &value)
{
    if (isNull(value))
        return 0;
    switch (value.metaType().id()) {
    case QMetaType::Double:
        return qRound64(value.toDouble());
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        // Tried as a whole number before going through double, which cannot hold every integer
        // beyond 2^53 exactly.
        const qint64 number = text.toLongLong(&ok);
        if (ok)
            return number;
        const double real = text.toDouble(&ok);
        return ok ? qRound64(real) : 0;
    }
    default:
        break;
    }
    if (isMoney(value))
        return qRound64(value.value<Money>().toDouble());
    return value.toLongLong();
}

double DbValue::toDouble(const QVariant &value)
{
    if (isNull(value))
        return 0.0;
    if (isMoney(value))
        return value.value<Money>().toDouble();
    return value.toDouble();
}

Money DbValue::toMoney(const QVariant &value)
{
    if (isNull(value))
        return Money();
    if (isMoney(value))
        return value.value<Money>();
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Money::fromDouble(value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Integers are whole amounts, and Money counts ten-thousandths: 3 becomes 30000 units.
        return Money::fromUnits(value.toLongLong() * 10000);
    default:
        return Money::fromText(value.toString());
    }
}

QDate DbValue::toDate(const QVariant &value)
{
    if (isNull(value))
        return QDate();
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    default:
        // The first ten characters are the date part, so the text of a timestamp works here too.
        return dateFromText(value.toString().trimmed().left(10));
    }
}

QTime DbValue::toTime(const QVariant &value)
{
    if (isNull(value))
        return QTime();
    switch (value.metaType().id()) {
    case QMetaType::QTime:
        return wholeSeconds(value.toTime());
    case QMetaType::QDateTime:
        return wholeSeconds(value.toDateTime().time());
    default:
        return timeFromText(value.toString().trimmed());
    }
}

// Accepts a timestamp, a date alone or the text of either. A date without a time stands for the
// start of that day.
QDateTime DbValue::toDateTime(const QVariant &value)
{
    if (isNull(value))
        return QDateTime();
    switch (value.metaType().id()) {
    case QMetaType::QDateTime: {
        // The server's TIMESTAMP has no zone: keep its wall-clock reading as local time.
        const QDateTime stamp = value.toDateTime();
        return QDateTime(stamp.date(), wholeSeconds(stamp.time()));
    }
    case QMetaType::QDate:
        // Gives the first moment that exists on that day in local time, which need not be midnight
        // where the clock changes at night.
        return value.toDate().startOfDay();
    default: {
        const QString text = value.toString().trimmed();
        const QDate date = dateFromText(text.left(10));
        if (!date.isValid())
            return QDateTime();
        if (text.size() <= 10)
            return date.startOfDay();
        // Skips the separator whatever it is, a space or a T. A time that cannot be read makes the
        // whole result invalid instead of passing for midnight.
        const QTime time = timeFromText(text.mid(11));
        return time.isValid() ? QDateTime(date, time) : QDateTime();
    }
    }
}

bool DbValue::toBool(const QVariant &value)
{
    if (isNull(value))
        return false;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        const QString text = value.toString().trimmed().toLower();
        // Any other text, "on" included, counts as false.
        return text == u"1" || text == u"t" || text == u"true" || text == u"y" || text == u"yes";
    }
    default:
        // Numbers are rounded before the test, so 0.4 is false.
        return toInteger(value) != 0;
    }
}

// Names the type a column's values are held in, which lets even a null carry it. Numeric columns
// share the text type, as their values are kept as decimal text.
static QMetaType metaTypeOf(DbColumnType type)
{
    switch (type) {
    case DbColumnType::Integer:
        return QMetaType::fromType<qint64>();
    case DbColumnType::Double:
        return QMetaType::fromType<double>();
    case DbColumnType::Date:
        return QMetaType::fromType<QDate>();
    case DbColumnType::Time:
        return QMetaType::fromType<QTime>();
    case DbColumnType::Timestamp:
        return QMetaType::fromType<QDateTime>();
    case DbColumnType::Boolean:
        return QMetaType::fromType<bool>();
    case DbColumnType::Blob:
        return QMetaType::fromType<QByteArray>();
    case DbColumnType::Numeric:
    case DbColumnType::Text:
        break;
    }
    return QMetaType::fromType<QString>();
}

// Gives a value the type of its column. Null and empty text both become a typed null, for text
// columns too.
QVariant DbValue::ofType(const QVariant &value, DbColumnType type)
{
    const bool empty = isNull(value)
        || (value.metaType().id() == QMetaType::QString && value.toString().isEmpty());
    if (empty)
        return QVariant(metaTypeOf(type));
    switch (type) {
    case DbColumnType::Integer:
        return QVariant(toInteger(value));
    case DbColumnType::Numeric:
        // Going through Money gives the text a uniform form: "2.5" becomes "2.5000".
        return QVariant(toMoney(value).toDecimalString());
    case DbColumnType::Double:
        return QVariant(toDouble(value));
    case DbColumnType::Text:
        return QVariant(toText(value));
    case DbColumnType::Date: {
        const QDate date = toDate(value);
        // Unreadable dates, times and timestamps become null, whereas an unreadable integer
        // becomes 0.
        return date.isValid() ? QVariant(date) : QVariant(metaTypeOf(type));
    }
    case DbColumnType::Time: {
        const QTime time = toTime(value);
        return time.isValid() ? QVariant(time) : QVariant(metaTypeOf(type));
    }
    case DbColumnType::Timestamp: {
        const QDateTime stamp = toDateTime(value);
        return stamp.isValid() ? QVariant(stamp) : QVariant(metaTypeOf(type));
    }
    case DbColumnType::Boolean:
        return QVariant(toBool(value));
    case DbColumnType::Blob:
        return QVariant(value.toByteArray());
    }
    return value;
}

QVariant DbValue::forColumn(const QVariant &value, DbColumnType type, bool postgres)
{
    // A value already in its column's type, and money, skip the detour through ofType's text
    // (a copy of every line moves thirty of them).
    const int id = value.metaType().id();
    // Still passes through forBinding, which turns empty text into a null.
    if ((type == DbColumnType::Integer && id == QMetaType::LongLong)
        || (type == DbColumnType::Text && id == QMetaType::QString))
        return forBinding(value, postgres);
    if (type == DbColumnType::Numeric && !isNull(value) && (id == QMetaType::Double || id == QMetaType::LongLong))
        return forBinding(QVariant::fromValue(toMoney(value)), postgres);
    if (type == DbColumnType::Numeric && id == QMetaType::QString && !isNull(value) && !value.toString().isEmpty())
        return forBinding(QVariant::fromValue(Money::fromText(value.toString())), postgres);
    const QVariant typed = ofType(value, type);
    // ofType returns numeric values as text, so they are made Money again. Only then can
    // forBinding choose between decimal text for PostgreSQL and a double for SQLite.
    if (type == DbColumnType::Numeric && !isNull(typed))
        return forBinding(QVariant::fromValue(Money::fromText(typed.toString())), postgres);
    return forBinding(typed, postgres);
}

// Judges text only; nulls, money and values of other types are accepted as they are. It is
// stricter than the reading functions: "12.6" does not fit an integer column, although toInteger
// would make 13 of it.
bool DbValue::fits(const QVariant &value, DbColumnType type)
{
    if (isNull(value) || isMoney(value))
        return true;
    const int id = value.metaType().id();
    const bool text = id == QMetaType::QString || id == QMetaType::QByteArray;
    if (!text)
        return true;  // numbers, dates and times as the drivers hand them over
    const QString written = value.toString().trimmed();
    // Looks at the untrimmed text: an empty string fits because it is stored as null, but blanks
    // alone go on to the checks below and fail for a number or a date.
    if (value.toString().isEmpty())
        return true;
    bool ok = false;
    switch (type) {
    case DbColumnType::Integer:
        written.toLongLong(&ok);
        return ok;
    case DbColumnType::Numeric:
        return Money::parse(written).has_value();
    case DbColumnType::Double:
        written.toDouble(&ok);
        return ok;
    case DbColumnType::Date:
        return toDate(value).isValid();
    case DbColumnType::Time:
        return toTime(value).isValid();
    case DbColumnType::Timestamp:
        return toDateTime(value).isValid();
    case DbColumnType::Boolean: {
        // toBool reads unknown words as false, so both the true and the false words have to be
        // listed here to notice one that is neither.
        static const QStringList words = {"0", "1", "t", "f", "true", "false", "y", "n", "yes", "no"};
        return words.contains(written.toLower());
    }
    case DbColumnType::Text:
    case DbColumnType::Blob:
        break;
    }
    return true;
}
