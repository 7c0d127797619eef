#include "office/products/costdial/pricerule.h"

#include <gtest/gtest.h>

namespace {

Money m(const char *text)
{
    return *Money::parse(QString::fromLatin1(text));
}

struct RuleCase
{
    PriceAction action;
    const char *price;
    const char *amount;
    const char *expected;
};

TEST(PriceRule, RulesRoundOnceToPenceHalvesAwayFromZeroAndStopAtZero)
{
    const RuleCase cases[] = {
        {PriceAction::AddPercent, "20.00", "10", "22.00"},
        {PriceAction::SubtractPercent, "20.00", "10", "18.00"},
        {PriceAction::Subtract, "3.00", "5", "0.00"},
        {PriceAction::Overwrite, "7.35", "0", "0.00"},
        {PriceAction::Overwrite, "7.35", "12.5", "12.50"},
        {PriceAction::AddPercent, "0.00", "50", "0.00"},
        {PriceAction::AddPercent, "10.10", "5", "10.61"},       // 10.605 exactly: half up
        {PriceAction::SubtractPercent, "10.10", "5", "9.60"},   // 9.595: half away from zero
        {PriceAction::AddPercent, "0.10", "5", "0.11"},         // 0.105
        {PriceAction::AddPercent, "19.99", "17.5", "23.49"},    // 23.48825
        {PriceAction::SubtractPercent, "20.00", "150", "0.00"}, // below 0
        {PriceAction::Add, "10.005", "0", "10.01"},
        {PriceAction::Add, "1.10", "2.20", "3.30"},
        {PriceAction::AddPercent, "99999999.99", "100", "199999999.98"},
        {PriceAction::SubtractPercent, "123456789.01", "33.3333", "82304567.16"},  // 82304567.1589...
        {PriceAction::Subtract, "0.01", "0.01", "0.00"},
    };
    for (const RuleCase &rule : cases) {
        EXPECT_EQ(PriceRule::apply(rule.action, m(rule.price), m(rule.amount)).toText(), QString::fromLatin1(rule.expected))
            << int(rule.action) << " " << rule.price << " " << rule.amount;
    }
}

TEST(PriceRule, ResultsAreWholePence)
{
    const Money result = PriceRule::apply(PriceAction::AddPercent, m("10.10"), m("5"));
    EXPECT_EQ(result.units() % 100, 0);
    EXPECT_EQ(result, m("10.61"));
}

TEST(PriceRule, ActionNamesInListOrder)
{
    EXPECT_EQ(PriceRule::actionNames(), (QStringList{"Overwrite", "Add", "Subtract", "Add %", "Subtract %"}));
}

TEST(PriceRule, ReadingAmountsAndCells)
{
    // Cells and amounts are read and shown by the back office's one price rule (PriceEntry's tests).
    EXPECT_EQ(PriceRule::storedText(m("23.5")), QStringLiteral("23.50"));
    EXPECT_EQ(PriceRule::storedText(m("1.2345")), QStringLiteral("1.2345"));
    EXPECT_EQ(PriceRule::storedText(m("1.234")), QStringLiteral("1.234"));
}

} // namespace
