#pragma once

#include "core/money.h"

#include <QString>
#include <QtGlobal>

// A decimal figure rounded once to a fixed number of decimals: the VAT paid and net price
// ("0.000"), the margin and the calculator's figures ("0.00").
struct FixedDecimal
{
    qint64 scaled = 0;  // the value times 10^decimals
    int decimals = 2;

    // The figure with exactly its decimals, "-" for negatives, no thousands separator; a value
    // of zero has no sign.
    QString toText() const;
    // The same value as Money (four decimals hold every figure here).
    Money toMoney() const;
    bool operator==(const FixedDecimal &) const = default;
};

// The price arithmetic of the product file, exact in fixed point: prices are Money, the VAT
// rate is the decimal it shows (17.5 is seventeen and a half percent), every intermediate
// value is an exact fraction and each result is rounded once, halves away from zero.
//
// - net price = retail / (1 + rate/100), VAT paid = retail - net, each to three decimals;
//   both are 0 when the rate is 0 or below;
// - margin = (net - cost) / net x 100, two decimals, where net is taken unrounded; it is 0
//   when the retail price is 0 (or the rate -100, where net has no value);
// - the calculator's multiplier = retail / cost, two decimals (0 when the cost is 0), and its
//   retail price = cost x multiplier, two decimals.
class PriceMath
{
public:
    // The figures of sales at one VAT rate (a report line or its lines' sums), each rounded
    // once to two decimals from the exact values: net = sales / (1 + rate/100) for any rate,
    // 0 included; VAT = sales - net; profit = net - cost; margin as margin() gives it.
    struct SalesFigures
    {
        Money net;
        Money vat;
        Money profit;
        FixedDecimal margin;
    };
    static SalesFigures salesFigures(Money cost, Money sales, Money rate);

    static FixedDecimal netPrice(Money retail, Money rate);
    static FixedDecimal vatPaid(Money retail, Money rate);
    static FixedDecimal margin(Money cost, Money retail, Money rate);
    static FixedDecimal multiplier(Money retail, Money cost);
    static FixedDecimal calculatorRetail(Money cost, Money multiplier);

    // numerator / denominator to the nearest whole number, halves away from zero, exact in
    // 128 bits: the one rounding of the product file's and the prices manager's arithmetic.
    static __int128 roundedQuotient(__int128 numerator, __int128 denominator);

    // A number in its shortest form, as rates and margins are shown and printed: "17.5",
    // "20", "0", "-10.25".
    static QString shortestText(Money value);
};
