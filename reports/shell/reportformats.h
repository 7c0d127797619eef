#pragma once

#include <QString>

// Figures the report programs derive in double from exact sums (VAT, net, margins, scaled
// amounts) are shown through Formats::fixed2 (core); counts through PlainNumberText.

// The shortest decimal form of a number: whole numbers without a decimal point ("12", "-3",
// "2.5").
QString PlainNumberText(double value);

// part / whole * 100, or 0 when whole is 0 (a double division would give infinity, not an error).
double PercentOf(double part, double whole);
