#include "office/products/pricemath.h"

#include <cctype>
#include <string>

#include <gtest/gtest.h>

namespace {

Money m(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}

struct PriceCase
{
    const char *cost;
    const char *retail;
    const char *rate;
    const char *vatPaid;
    const char *net;
    const char *margin;
};

class PriceFigures : public ::testing::TestWithParam<PriceCase> {};

// A case's name from its figures: "Cost5_00Retail12_00Rate20".
std::string figuresName(std::initializer_list<std::pair<const char *, const char *>> figures)
{
    std::string name;
    for (const auto &[caption, figure] : figures) {
        name += caption;
        for (const char *c = figure; *c; ++c)
            name += std::isdigit(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

TEST_P(PriceFigures, AreExactAndRoundedOnce)
{
    const PriceCase &c = GetParam();
    EXPECT_EQ(PriceMath::vatPaid(m(c.retail), m(c.rate)).toText(), QString::fromLatin1(c.vatPaid));
    EXPECT_EQ(PriceMath::netPrice(m(c.retail), m(c.rate)).toText(), QString::fromLatin1(c.net));
    EXPECT_EQ(PriceMath::margin(m(c.cost), m(c.retail), m(c.rate)).toText(), QString::fromLatin1(c.margin));
}

INSTANTIATE_TEST_SUITE_P(
    , PriceFigures,
    ::testing::Values(
        // The product file's own examples.
        PriceCase{"5.00", "12.00", "20", "2.000", "10.000", "50.00"},
        PriceCase{"10.00", "12.00", "20", "2.000", "10.000", "0.00"},
        PriceCase{"11.00", "12.00", "20", "2.000", "10.000", "-10.00"},
        // Rate 0: no VAT shown, the margin on the whole retail price.
        PriceCase{"6.00", "12.00", "0", "0.000", "0.000", "50.00"},
        PriceCase{"5.00", "0.00", "20", "0.000", "0.000", "0.00"},
        // Rate 17.5 as it shows: 11.75 / 1.175 = 10 exactly.
        PriceCase{"4.00", "11.75", "17.5", "1.750", "10.000", "60.00"},
        // Halves away from zero: 0.0125 -> 0.013 net of 0.015 at 20%; margin 12.5 -> 12.50.
        PriceCase{"0.00", "0.015", "20", "0.003", "0.013", "100.00"},
        PriceCase{"8.75", "12.00", "20", "2.000", "10.000", "12.50"},
        // Thirds: 10 / 1.2 = 8.3333..., margin (8.3333 - 5) / 8.3333 = 40%.
        PriceCase{"5.00", "10.00", "20", "1.667", "8.333", "40.00"},
        PriceCase{"1.00", "3.00", "0", "0.000", "0.000", "66.67"},
        // Large prices keep their pence (a 32-bit float would not).
        PriceCase{"7000000.00", "9999999.99", "20", "1666666.665", "8333333.325", "16.00"},
        PriceCase{"123456.78", "246913.57", "0", "0.000", "0.000", "50.00"}),
    [](const ::testing::TestParamInfo<PriceCase> &info) {
        return figuresName({{"Cost", info.param.cost}, {"Retail", info.param.retail}, {"Rate", info.param.rate}});
    });

struct CalculatorCase
{
    const char *cost;
    const char *retail;
    const char *multiplier;  // what the calculator shows for cost and retail
    const char *keyed;       // a multiplier keyed in
    const char *newRetail;   // cost x keyed
};

class Calculator : public ::testing::TestWithParam<CalculatorCase> {};

TEST_P(Calculator, ProposesRetailFromCostAndMultiplier)
{
    const CalculatorCase &c = GetParam();
    EXPECT_EQ(PriceMath::multiplier(m(c.retail), m(c.cost)).toText(), QString::fromLatin1(c.multiplier));
    EXPECT_EQ(PriceMath::calculatorRetail(m(c.cost), m(c.keyed)).toText(), QString::fromLatin1(c.newRetail));
}

INSTANTIATE_TEST_SUITE_P(
    , Calculator,
    ::testing::Values(CalculatorCase{"4.00", "10.00", "2.50", "3", "12.00"},
                      CalculatorCase{"0.00", "10.00", "0.00", "2.5", "0.00"},
                      CalculatorCase{"3.00", "10.00", "3.33", "3.333", "10.00"},
                      CalculatorCase{"0.01", "0.00", "0.00", "0.5", "0.01"},  // 0.005 rounds up
                      CalculatorCase{"123456.78", "246913.56", "2.00", "2.15", "265432.08"},
                      CalculatorCase{"99999.99", "250000.00", "2.50", "2.37", "236999.98"}),
    [](const ::testing::TestParamInfo<CalculatorCase> &info) {
        return figuresName({{"Cost", info.param.cost}, {"Retail", info.param.retail}, {"Times", info.param.keyed}});
    });

TEST(PriceMath, ShortestTextOfRatesAndMargins)
{
    EXPECT_EQ(PriceMath::shortestText(m("17.5")), QStringLiteral("17.5"));
    EXPECT_EQ(PriceMath::shortestText(m("20")), QStringLiteral("20"));
    EXPECT_EQ(PriceMath::shortestText(m("50.00")), QStringLiteral("50"));
    EXPECT_EQ(PriceMath::shortestText(m("0")), QStringLiteral("0"));
    EXPECT_EQ(PriceMath::shortestText(m("-10.25")), QStringLiteral("-10.25"));
}

} // namespace

TEST(PriceMath, SalesFiguresAtAnyRateRoundedOnce)
{
    struct Case
    {
        const char *cost;
        const char *sales;
        const char *rate;
        const char *net;
        const char *vat;
        const char *profit;
        const char *margin;
    };
    const Case cases[] = {
        {"30.00", "60.00", "20", "50.00", "10.00", "20.00", "40.00"},
        {"10.00", "23.50", "17.5", "20.00", "3.50", "10.00", "50.00"},
        {"4.00", "12.00", "0", "12.00", "0.00", "8.00", "66.67"},
        // 10 / 1.2 = 8.3333..: net and profit each rounded from the exact value.
        {"3.005", "10.00", "20", "8.33", "1.67", "5.33", "63.94"},
        // A line whose sales were all returned: negative figures, margin from them.
        {"-30.00", "-60.00", "20", "-50.00", "-10.00", "-20.00", "40.00"},
        {"5.00", "0", "20", "0.00", "0.00", "-5.00", "0.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sales);
        const PriceMath::SalesFigures figures = PriceMath::salesFigures(m(c.cost), m(c.sales), m(c.rate));
        EXPECT_EQ(figures.net.toText(), QString::fromLatin1(c.net));
        EXPECT_EQ(figures.vat.toText(), QString::fromLatin1(c.vat));
        EXPECT_EQ(figures.profit.toText(), QString::fromLatin1(c.profit));
        EXPECT_EQ(figures.margin.toText(), QString::fromLatin1(c.margin));
    }
}
