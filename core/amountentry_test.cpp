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
        {"-5", Reading::Malformed, 0},
        {"+5", Reading::Malformed, 0},
        {"1.2345", Reading::Malformed, 0},
        {"1.234", Reading::Malformed, 0},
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
}

} // namespace
