#include "core/amountentry.h"

#include <gtest/gtest.h>

namespace {

using Reading = AmountEntry::Reading;

const Money Bound = Money::fromUnits(9999999900);  // 999999.99

TEST(AmountEntry, TakesAnAmountAsTypedOrRefusesIt)
{
    const struct
    {
        const char *text;
        Reading reading;
        qint64 units;
    } cases[] = {
        {"", Reading::NoNumber, 0},
        {"   ", Reading::NoNumber, 0},
        {"abc", Reading::Malformed, 0},
        {"1,50", Reading::Malformed, 0},
        {"1 50", Reading::Malformed, 0},
        {"-5", Reading::Negative, 0},
        {"-0.001", Reading::Negative, 0},
        {"- 5", Reading::Malformed, 0},
        {"+5", Reading::Malformed, 0},
        {"1.2345", Reading::TooManyDecimals, 0},
        {"1.234", Reading::TooManyDecimals, 0},
        {"1.00001", Reading::TooManyDecimals, 0},
        {"1.230", Reading::Amount, 12300},  // zeros after the pence change nothing
        {"1.2300000", Reading::Amount, 12300},
        {"1..5", Reading::Malformed, 0},
        {".", Reading::Malformed, 0},
        {"5e3", Reading::Malformed, 0},
        {"\xd9\xa5", Reading::Malformed, 0},  // an Arabic-Indic five is no ASCII digit
        {"12", Reading::Amount, 120000},
        {" 12.5 ", Reading::Amount, 125000},
        {".50", Reading::Amount, 5000},
        {"7.", Reading::Amount, 70000},
        {"0", Reading::Amount, 0},
        {"999999.99", Reading::Amount, 9999999900},
        {"1000000", Reading::TooLarge, 0},
        {"1000000.00", Reading::TooLarge, 0},
        {"5060123401028", Reading::TooLarge, 0},
        {"1234567890123456", Reading::TooLarge, 0},           // 16 digits: beyond Money
        {"99999999999999999999999", Reading::TooLarge, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const AmountEntry entry = AmountEntry::read(QString::fromUtf8(c.text), Bound);
        EXPECT_EQ(entry.reading(), c.reading);
        EXPECT_EQ(entry.amount().units(), c.units);
        EXPECT_EQ(entry.isAmount(), entry.message().isEmpty());
    }
}

TEST(AmountEntry, TheBoundHoldsAtEveryPowerOfTen)
{
    // At 10^n the amount just below a bound of 10^n is taken, the bound itself too, and the
    // next penny is refused.
    for (int n = 0; n <= 13; ++n) {
        SCOPED_TRACE(n);
        QString power = QStringLiteral("1") + QString(n, u'0');
        const Money bound = *Money::parse(power);
        const QString below = QString::number(bound.units() / 10000 - 1) + QStringLiteral(".99");
        const QString above = power + QStringLiteral(".01");
        EXPECT_EQ(AmountEntry::read(below, bound).reading(), Reading::Amount);
        EXPECT_EQ(AmountEntry::read(power, bound).amount(), bound);
        EXPECT_EQ(AmountEntry::read(above, bound).reading(), Reading::TooLarge);
    }
    // The largest till amount itself.
    EXPECT_TRUE(AmountEntry::read(QStringLiteral("9999999999.99"), AmountEntry::LargestTillAmount).isAmount());
    EXPECT_EQ(AmountEntry::read(QStringLiteral("10000000000"), AmountEntry::LargestTillAmount).reading(),
              Reading::TooLarge);
}

TEST(AmountEntry, EachRefusalSaysWhatWasWrong)
{
    EXPECT_EQ(AmountEntry::read(QString(), Bound).message(QStringLiteral("Please enter a price first!")),
              QStringLiteral("Please enter a price first!"));
    const QString malformed = AmountEntry::read(QStringLiteral("1,50"), Bound).message();
    EXPECT_TRUE(malformed.contains(QStringLiteral("\"1,50\" is not an amount"))) << malformed.toStdString();
    const QString tooLarge = AmountEntry::read(QStringLiteral("1234567890123456"), Bound).message();
    EXPECT_TRUE(tooLarge.contains(QStringLiteral("1234567890123456 is too large"))) << tooLarge.toStdString();
    EXPECT_TRUE(tooLarge.contains(QStringLiteral("999999.99"))) << tooLarge.toStdString();
    EXPECT_EQ(AmountEntry::read(QStringLiteral("-5"), Bound).message(),
              QStringLiteral("\"-5\" is not an amount: an amount cannot be negative."));
    EXPECT_EQ(AmountEntry::read(QStringLiteral("1.2345"), Bound).message(),
              QStringLiteral("\"1.2345\" is not an amount: an amount has at most two decimals."));
}

// The till and the back office read with the same reader and say the same about the same
// fault; only the kind of figure named differs.
TEST(AmountEntry, TheSameFaultIsWordedAlikeOnEverySide)
{
    EXPECT_EQ(AmountEntry::reason(Reading::Negative, QStringLiteral("a price")), QStringLiteral("a price cannot be negative"));
    EXPECT_EQ(AmountEntry::reason(Reading::TooManyDecimals, QStringLiteral("a rate")),
              QStringLiteral("a rate has at most two decimals"));
    EXPECT_EQ(AmountEntry::reason(Reading::Malformed, QStringLiteral("a price")), QStringLiteral("it is not a number"));
    for (const Reading reading : {Reading::Negative, Reading::TooManyDecimals}) {
        const QString said = AmountEntry::reason(reading, QStringLiteral("an amount"));
        EXPECT_TRUE(AmountEntry::read(reading == Reading::Negative ? QStringLiteral("-5") : QStringLiteral("1.2345"), Bound)
                        .message()
                        .contains(said));
    }
}

TEST(AmountEntry, AFieldLeftShowsItsFigureOrWhatWasTyped)
{
    const char *cases[][2] = {{"12.5", "12.50"}, {" 3 ", "3.00"},      {"", "0.00"},   {".", "0.00"},
                              {"-5", "-5"},      {"1.2345", "1.2345"}, {"1,5", "1,5"}, {"1.230", "1.23"},
                              // beyond the bound, and 16 digits beyond what Money holds: as typed
                              {"1000000", "1000000"}, {"1234567890123456", "1234567890123456"}};
    for (const auto &c : cases)
        EXPECT_EQ(AmountEntry::shownAfterLeaving(QString::fromLatin1(c[0]), Bound), QString::fromLatin1(c[1])) << c[0];
}

} // namespace
