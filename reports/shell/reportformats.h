#pragma once

#include <QString>

// The texts the report programs show their figures in. Sums are read exactly (Money); figures
// derived from them (VAT, net, margins, scaled amounts) are doubles and shown only through these.

// "0.00": two decimals, halves away from zero, never "-0.00".
QString AmountText(double value);

// The shortest decimal form of a number: whole numbers without a decimal point ("12", "-3",
// "2.5").
QString PlainNumberText(double value);

// part / whole * 100, or 0 when whole is 0 (a double division would give infinity, not an error).
double PercentOf(double part, double whole);
