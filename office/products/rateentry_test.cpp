#include "office/products/rateentry.h"

#include <gtest/gtest.h>

namespace {

TEST(RateEntry, RatesAndMarkupsStayWithinTheirRange)
{
    struct Case
    {
        const char *text;
        bool vat;     // within 0 to 100
        bool markup;  // within 0 to 1000
    };
    const Case cases[] = {
        {"0", true, true},      {"17.5", true, true},   {" 100 ", true, true},     {"100.01", false, true},
        {"250", false, true},   {"1000", false, true},  {"1000.5", false, false},  {"-5", false, false},
        {".", false, false},    {"", false, false},     {"1.2.3", false, false},   {"12345678901234567890.5", false, false},
        {"1.2345", false, false}, {"17.501", false, false}, {"17.500", true, true},
    };
    for (const Case &test : cases) {
        EXPECT_EQ(RateEntry::withinRange(QString::fromLatin1(test.text), RateEntry::highestVatRate()), test.vat) << test.text;
        EXPECT_EQ(RateEntry::withinRange(QString::fromLatin1(test.text), RateEntry::highestMarkup()), test.markup) << test.text;
    }
    EXPECT_FALSE(RateEntry::withinRange(Money::fromText(QStringLiteral("-0.01")), RateEntry::highestVatRate()));
    EXPECT_EQ(RateEntry::outOfRange(QStringLiteral("VAT rate"), QStringLiteral("150"), RateEntry::highestVatRate()),
              QStringLiteral("The VAT rate \"150\" is outside the range 0 to 100."));
}

TEST(RateEntry, ATypedRateIsRefusedWithWhatIsWrongWithIt)
{
    struct Case
    {
        const char *text;
        const char *refusal;  // empty: taken
    };
    const Case cases[] = {
        {"17.5", ""},
        {" 20 ", ""},
        {"-5", "The VAT rate \"-5\" is outside the range 0 to 100."},
        {"1,5", "The VAT rate \"1,5\" is not a number."},
        {"150", "The VAT rate \"150\" is outside the range 0 to 100."},
        {".", "The VAT rate \".\" is not a number."},
        {"5%", "The VAT rate \"5%\" is not a number."},
        {"12345678901234567890.5", "The VAT rate \"12345678901234567890.5\" is outside the range 0 to 100."},
        {"-12345678901234567890", "The VAT rate \"-12345678901234567890\" is outside the range 0 to 100."},
        // A rate is what it shows: two decimals, zeros after them changing nothing.
        {"1.2345", "The VAT rate \"1.2345\" is refused: a rate has at most two decimals."},
        {"17.505", "The VAT rate \"17.505\" is refused: a rate has at most two decimals."},
        {"17.500", ""},
        {"", "The VAT rate \"\" is not a number."},
    };
    for (const Case &test : cases)
        EXPECT_EQ(RateEntry::refusal(QStringLiteral("VAT rate"), QString::fromLatin1(test.text), RateEntry::highestVatRate()),
                  QString::fromLatin1(test.refusal))
            << test.text;
    EXPECT_EQ(RateEntry::rate(QStringLiteral(" 17.5 "), RateEntry::highestVatRate()), Money::fromText(QStringLiteral("17.5")));
    for (const char *refused : {"-5", "1.2345", "150", ""})
        EXPECT_FALSE(RateEntry::rate(QString::fromLatin1(refused), RateEntry::highestVatRate()).has_value()) << refused;
}

} // namespace
