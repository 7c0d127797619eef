#include "office/products/priceentry.h"

#include <gtest/gtest.h>

namespace {

Money m(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}

TEST(PriceEntry, OneRuleForEveryPriceField)
{
    using Fault = PriceEntry::Fault;
    struct Case
    {
        const char *text;
        Fault fault;
        const char *price;
    };
    const Case cases[] = {
        {"12.50", Fault::None, "12.50"},
        {" 12. ", Fault::None, "12"},
        {".5", Fault::None, "0.5"},
        {"0", Fault::None, "0"},
        {"1.230", Fault::None, "1.23"},
        {"1.2345", Fault::TooManyDecimals, "0"},
        {"1.231", Fault::TooManyDecimals, "0"},
        {"1.00001", Fault::TooManyDecimals, "0"},
        {"9999999.99", Fault::None, "9999999.99"},
        {"", Fault::Empty, "0"},
        {"  ", Fault::Empty, "0"},
        {".", Fault::NotANumber, "0"},
        {"1.2.3", Fault::NotANumber, "0"},
        {"12,50", Fault::NotANumber, "0"},
        {"12a", Fault::NotANumber, "0"},
        {"1e3", Fault::NotANumber, "0"},
        {"+5", Fault::NotANumber, "0"},
        {"- 5", Fault::NotANumber, "0"},
        {"-5", Fault::Negative, "0"},
        {"-0.001", Fault::Negative, "0"},
        {"-0", Fault::Negative, "0"},
        {"10000000", Fault::TooLarge, "0"},
        {"9999999.995", Fault::TooManyDecimals, "0"},
        {"9999999999", Fault::TooLarge, "0"},
        {"12345678901234567890.5", Fault::TooLarge, "0"},
    };
    for (const Case &test : cases) {
        const PriceEntry::Reading reading = PriceEntry::read(QString::fromLatin1(test.text));
        EXPECT_EQ(reading.fault, test.fault) << test.text;
        EXPECT_EQ(reading.ok(), test.fault == Fault::None) << test.text;
        if (reading.ok()) {
            EXPECT_EQ(reading.price, m(test.price)) << test.text;
        }
        EXPECT_EQ(PriceEntry::price(QString::fromLatin1(test.text)).has_value(), reading.ok()) << test.text;
    }
}

TEST(PriceEntry, AFieldLeftShowsItsPriceOrWhatWasTyped)
{
    const char *cases[][2] = {{"12.5", "12.50"}, {" 3 ", "3.00"}, {"", "0.00"}, {".", "0.00"},
                              {"-5", "-5"},      {"1,5", "1,5"},  {"1.2345", "1.2345"}, {"12a", "12a"}};
    for (const auto &c : cases)
        EXPECT_EQ(PriceEntry::shownAfterLeaving(QString::fromLatin1(c[0])), QString::fromLatin1(c[1])) << c[0];
}

TEST(PriceEntry, RefusalsNameTheProductAndTheReason)
{
    using Fault = PriceEntry::Fault;
    EXPECT_EQ(PriceEntry::refusal(QStringLiteral("12,50"), Fault::NotANumber, QStringLiteral("0000000100")),
              QStringLiteral("'12,50' is not a valid price (PLU: 0000000100)."));
    EXPECT_EQ(PriceEntry::refusal(QStringLiteral("-5"), Fault::Negative, QStringLiteral("0000000100")),
              QStringLiteral("'-5' is not a valid price (PLU: 0000000100): a price cannot be negative."));
    EXPECT_EQ(PriceEntry::refusal(QStringLiteral("10000000"), Fault::TooLarge, QStringLiteral("0000000200")),
              QStringLiteral("'10000000' is not a valid price (PLU: 0000000200): the largest price is 9999999.99."));
    EXPECT_EQ(PriceEntry::refusal(QStringLiteral("1.2345"), Fault::TooManyDecimals, QStringLiteral("0000000100")),
              QStringLiteral("'1.2345' is not a valid price (PLU: 0000000100): a price has at most two decimals."));
    // The largest price fits the field with its two decimals.
    EXPECT_EQ(PriceEntry::largest().toText().size(), PriceEntry::FieldLength);
}

} // namespace
