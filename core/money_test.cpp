#include "core/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

// Readable failure messages.
void PrintTo(const Money &money, std::ostream *out)
{
    *out << money.toDecimalString().toStdString();
}

namespace {

constexpr qint64 maxUnits = std::numeric_limits<qint64>::max();

TEST(Money, ParsesDecimalTextExactly)
{
    const struct
    {
        const char *text;
        qint64 units;
    } cases[] = {
        {"12", 120000},         {"12.5", 125000},       {" 12.50 ", 125000},
        {"+3", 30000},          {"-3.25", -32500},      {".5", 5000},
        {"7.", 70000},          {"2.675", 26750},       {"-2.675", -26750},
        {"0.0001", 1},          {"000012.3", 123000},   {"-0", 0},
        {"1234567.8901", 12345678901},
        {"922337203685477.5807", maxUnits},
        {"-922337203685477.5807", -maxUnits},
    };
    for (const auto &c : cases) {
        const auto money = Money::parse(c.text);
        ASSERT_TRUE(money.has_value()) << c.text;
        EXPECT_EQ(money->units(), c.units) << c.text;
    }
}

TEST(Money, RoundsTheFifthDecimalHalfToEven)
{
    const struct
    {
        const char *text;
        qint64 units;
    } cases[] = {
        {"0.00005", 0},    {"0.00015", 2},     {"0.00025", 2},   {"0.00035", 4},
        {"0.000251", 3},   {"0.00004999", 0},  {"0.00006", 1},   {"1.23456", 12346},
        {"-0.00015", -2},  {"-0.00025", -2},   {"-0.000251", -3},
        {"2.99995", 30000}, {"0.000050000000000000000001", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Money::fromText(c.text).units(), c.units) << c.text;
}

TEST(Money, TextThatIsNoNumberCountsAsZero)
{
    const char *const cases[] = {"",    " ",   "abc", "1,5", "1.2.3", "--1", "- 1", "1e3",
                                 "12a", "+",   ".",   "-.",  "1 000", "0x10", "\xEF\xBC\x91",
                                 "922337203685477.5808", "99999999999999999999999"};
    for (const char *text : cases) {
        EXPECT_FALSE(Money::parse(QString::fromUtf8(text)).has_value()) << text;
        EXPECT_TRUE(Money::fromText(QString::fromUtf8(text)).isZero()) << text;
    }
}

TEST(Money, ToTextRoundsHalfAwayFromZero)
{
    const struct
    {
        qint64 units;
        const char *text;
    } cases[] = {
        {26750, "2.68"},    {-26750, "-2.68"},   {26749, "2.67"},    {50, "0.01"},
        {-50, "-0.01"},     {49, "0.00"},        {-49, "0.00"},      {0, "0.00"},
        {10000, "1.00"},    {-1000000, "-100.00"}, {12345678901, "1234567.89"},
        {99995, "10.00"},   {maxUnits, "922337203685477.58"},
        {std::numeric_limits<qint64>::min(), "-922337203685477.58"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Money::fromUnits(c.units).toText(), c.text) << c.units;
}

TEST(Money, ParseRoundsHalfToEvenButTextRoundsHalfAway)
{
    // Parsing keeps four decimals; only the shown text drops to two.
    EXPECT_EQ(Money::fromText("2.665").toText(), "2.67");
    EXPECT_EQ(Money::fromText("-2.665").toText(), "-2.67");
    EXPECT_EQ(Money::fromText("0.00125").units(), 12);
    EXPECT_EQ(Money::fromText("0.00125").toText(), "0.00");
    EXPECT_EQ(Money::fromText("0.00495").toText(), "0.01");  // 0.0050 after parsing
}

TEST(Money, DecimalStringKeepsFourDecimals)
{
    const struct
    {
        qint64 units;
        const char *text;
    } cases[] = {{1234500, "123.4500"}, {-50, "-0.0050"}, {0, "0.0000"}, {1, "0.0001"},
                 {maxUnits, "922337203685477.5807"}};
    for (const auto &c : cases) {
        EXPECT_EQ(Money::fromUnits(c.units).toDecimalString(), c.text) << c.units;
        EXPECT_EQ(Money::fromText(c.text).units(), c.units) << c.text;  // reads back unchanged
    }
}

TEST(Money, FromDoubleRoundsToFourPlaces)
{
    const struct
    {
        double value;
        qint64 units;
    } cases[] = {{2.675, 26750},     {0.1 + 0.2, 3000},  {-1.23456, -12346}, {19.99, 199900},
                 {1e10, 100000000000000}, {0.0, 0},      {-0.00004, 0},
                 {std::nan(""), 0},  {1e300, maxUnits},  {-1e300, -maxUnits},
                 {std::numeric_limits<double>::infinity(), maxUnits}};
    for (const auto &c : cases)
        EXPECT_EQ(Money::fromDouble(c.value).units(), c.units) << c.value;
    EXPECT_DOUBLE_EQ(Money::fromText("-12.3456").toDouble(), -12.3456);
}

TEST(Money, AddsAndSubtractsWithoutFloatingPointErrors)
{
    EXPECT_EQ(Money::fromText("1.10") + Money::fromText("2.20"), Money::fromText("3.30"));
    EXPECT_EQ(Money::fromText("0.30") - Money::fromText("0.10"), Money::fromText("0.20"));
    Money total;
    for (int i = 0; i < 10; ++i)
        total += Money::fromText("0.10");
    EXPECT_EQ(total, Money::fromText("1"));
    total -= Money::fromText("1.50");
    EXPECT_EQ(total.toText(), "-0.50");
}

TEST(Money, MultipliesAndDividesByIntegers)
{
    EXPECT_EQ(Money::fromText("9.99") * 3, Money::fromText("29.97"));
    EXPECT_EQ(-2 * Money::fromText("9.99"), Money::fromText("-19.98"));
    const struct
    {
        qint64 units;
        qint64 divisor;
        qint64 expected;
    } cases[] = {{10000, 3, 3333}, {20000, 3, 6667}, {5, 2, 2},   {15, 2, 8},
                 {-15, 2, -8},     {-5, 2, -2},      {15, -2, -8}, {-15, -2, 8},
                 {10000, 0, 0},    {maxUnits, 1, maxUnits}};
    for (const auto &c : cases)
        EXPECT_EQ((Money::fromUnits(c.units) / c.divisor).units(), c.expected)
            << c.units << " / " << c.divisor;
}

TEST(Money, MultipliesByAFactorHalfToEven)
{
    const struct
    {
        const char *amount;
        const char *factor;
        const char *expected;
    } cases[] = {{"2.5", "1.1", "2.75"},         {"0.0001", "0.5", "0"},
                 {"0.0003", "0.5", "0.0002"},    {"-0.0003", "0.5", "-0.0002"},
                 {"-0.0001", "0.5", "0"},        {"19.99", "-2", "-39.98"},
                 {"100000", "100000", "10000000000"},
                 {"12.3457", "0.175", "2.1605"}};  // 2.16049975
    for (const auto &c : cases)
        EXPECT_EQ(Money::fromText(c.amount) * Money::fromText(c.factor),
                  Money::fromText(c.expected))
            << c.amount << " * " << c.factor;
}

TEST(Money, ComparesNegatesAndTakesAbsoluteValues)
{
    const Money small = Money::fromText("-1.50");
    const Money large = Money::fromText("2.00");
    EXPECT_LT(small, large);
    EXPECT_GT(large, small);
    EXPECT_LE(large, Money::fromText("2"));
    EXPECT_NE(small, large);
    EXPECT_EQ(-small, Money::fromText("1.5"));
    EXPECT_EQ(small.abs(), Money::fromText("1.5"));
    EXPECT_EQ(large.abs(), large);
    EXPECT_TRUE(small.isNegative());
    EXPECT_FALSE(large.isNegative());
    EXPECT_TRUE(Money().isZero());
    EXPECT_FALSE(Money::fromUnits(1).isZero());
}

TEST(Money, RoundsToCentsAsItShows)
{
    for (const char *text : {"2.675", "-2.675", "0.0049", "-0.005", "12.3456", "7"}) {
        const Money value = Money::fromText(QString::fromLatin1(text));
        SCOPED_TRACE(text);
        EXPECT_EQ(value.roundedToCents().toDecimalString(), Money::fromText(value.toText()).toDecimalString());
    }
}

} // namespace
