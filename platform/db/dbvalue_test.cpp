/*
 * Checks DbValue's conversions in both directions, binding for either database and reading back,
 * with literal values and no database connection. The binding tests pass the flag that picks
 * PostgreSQL or SQLite; the reading tests feed in the text, number or Qt type a database may
 * return. The tests share no state.
 */
#include "platform/db/dbvalue.h"

#include <gtest/gtest.h>

namespace {

TEST(DbValue, MoneyIsReadExactlyFromWhatEitherDatabaseReturns)
{
    // Money counts ten-thousandths: 12345678.9999 is 123456789999 units.
    EXPECT_EQ(DbValue::toMoney(QVariant(QStringLiteral("12345678.9999"))), Money::fromUnits(123456789999));
    // A double holds only a value near 12345678.9999, so the reader must round to the nearest
    // unit; cutting off could end one unit short.
    EXPECT_EQ(DbValue::toMoney(QVariant(12345678.9999)), Money::fromUnits(123456789999));
    EXPECT_EQ(DbValue::toMoney(QVariant(QStringLiteral("-0.0001"))), Money::fromUnits(-1));
    EXPECT_EQ(DbValue::toMoney(QVariant(-0.0001)), Money::fromUnits(-1));
    // An integer means whole amounts, not units: 7 becomes 70000 units.
    EXPECT_EQ(DbValue::toMoney(QVariant(qlonglong(7))), Money::fromUnits(70000));
    EXPECT_EQ(DbValue::toMoney(QVariant::fromValue(Money::fromUnits(5))), Money::fromUnits(5));
    EXPECT_EQ(DbValue::toMoney(QVariant()), Money());
}

TEST(DbValue, MoneyIsBoundExactlyForPostgresAndAsRealForSqlite)
{
    const QVariant money = QVariant::fromValue(Money::fromUnits(123456789999));
    EXPECT_EQ(DbValue::forBinding(money, true), QVariant(QStringLiteral("12345678.9999")));
    EXPECT_EQ(DbValue::forBinding(money, false).metaType().id(), QMetaType::Double);
}

TEST(DbValue, EmptyTextAndInvalidDatesAreBoundAsNull)
{
    // QString() is null while "" is merely empty; both have to end as NULL.
    for (const QVariant &value : {QVariant(QString()), QVariant(QStringLiteral("")), QVariant(QDate()),
                                  QVariant(QTime()), QVariant(QDateTime())}) {
        EXPECT_TRUE(DbValue::forBinding(value, false).isNull()) << value.typeName();
        EXPECT_TRUE(DbValue::forBinding(value, true).isNull()) << value.typeName();
    }
    EXPECT_EQ(DbValue::forBinding(QVariant(QStringLiteral("A")), false), QVariant(QStringLiteral("A")));
}

TEST(DbValue, DatesAndTimesAreBoundAsCanonicalTextWithoutFractions)
{
    EXPECT_EQ(DbValue::forBinding(QDate(2024, 2, 29), false), QVariant(QStringLiteral("2024-02-29")));
    EXPECT_EQ(DbValue::forBinding(QTime(7, 5, 3, 999), true), QVariant(QStringLiteral("07:05:03")));
    // The fraction is cut off, not rounded: rounding 23:59:59.500 up would move the stamp into the
    // next year.
    EXPECT_EQ(DbValue::forBinding(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 500)), false),
              QVariant(QStringLiteral("2024-12-31 23:59:59")));
}

TEST(DbValue, DatesAndTimesAreReadFromTextOrNativeValues)
{
    EXPECT_EQ(DbValue::toDate(QVariant(QStringLiteral("2024-02-29"))), QDate(2024, 2, 29));
    EXPECT_EQ(DbValue::toDate(QVariant(QDate(2024, 2, 29))), QDate(2024, 2, 29));
    EXPECT_EQ(DbValue::toTime(QVariant(QStringLiteral("13:04:05"))), QTime(13, 4, 5));
    // Six fractional digits are accepted and dropped, so the result equals a whole-second time.
    EXPECT_EQ(DbValue::toTime(QVariant(QStringLiteral("13:04:05.123456"))), QTime(13, 4, 5));
    EXPECT_EQ(DbValue::toTime(QVariant(QTime(13, 4, 5, 600))), QTime(13, 4, 5));
    EXPECT_EQ(DbValue::toDateTime(QVariant(QStringLiteral("2024-02-29 13:04:05"))),
              QDateTime(QDate(2024, 2, 29), QTime(13, 4, 5)));
    EXPECT_EQ(DbValue::toDateTime(QVariant(QStringLiteral("2024-02-29T13:04:05.250"))),
              QDateTime(QDate(2024, 2, 29), QTime(13, 4, 5)));
    EXPECT_FALSE(DbValue::toDate(QVariant(QStringLiteral("not a date"))).isValid());
    EXPECT_FALSE(DbValue::toTime(QVariant()).isValid());
}

TEST(DbValue, NullReadsAsEmptyTextZeroAndFalse)
{
    // A null that still carries the QString type, the form SqliteStatement::value() gives for
    // NULL.
    const QVariant null(QMetaType::fromType<QString>());
    EXPECT_EQ(DbValue::toText(null), QString());
    EXPECT_EQ(DbValue::toInteger(null), 0);
    EXPECT_FALSE(DbValue::toBool(null));
    EXPECT_TRUE(DbValue::toMoney(null).isZero());
}

TEST(DbValue, OfTypeGivesOnePortableTypePerColumnType)
{
    EXPECT_EQ(DbValue::ofType(QVariant(12.5), DbColumnType::Numeric), QVariant(QStringLiteral("12.5000")));
    EXPECT_EQ(DbValue::ofType(QVariant(QStringLiteral("2024-01-05")), DbColumnType::Date),
              QVariant(QDate(2024, 1, 5)));
    EXPECT_EQ(DbValue::ofType(QVariant(qlonglong(1)), DbColumnType::Boolean), QVariant(true));
    EXPECT_EQ(DbValue::ofType(QVariant(QStringLiteral("42")), DbColumnType::Integer), QVariant(qint64(42)));
    const QVariant emptyText = DbValue::ofType(QVariant(QStringLiteral("")), DbColumnType::Text);
    EXPECT_TRUE(emptyText.isNull());
    // The null keeps the column's type, so a caller can still tell a text column from a number or
    // a date.
    EXPECT_EQ(emptyText.metaType(), QMetaType::fromType<QString>());
}

} // namespace
