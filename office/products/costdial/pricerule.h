#pragma once

#include "core/money.h"
#include "office/products/priceentry.h"

#include <QString>
#include <QStringList>

#include <optional>

// The rules "Set All" applies to a price column, in the order the action list shows them.
enum class PriceAction { Overwrite = 0, Add, Subtract, AddPercent, SubtractPercent };

// The price arithmetic of the prices manager, exact in fixed point.
namespace PriceRule {

// "Overwrite", "Add", "Subtract", "Add %", "Subtract %".
const QStringList &actionNames();

// The new price from the old price and the amount typed: the amount itself, the sum, the
// difference, or the price raised or lowered by amount percent. The exact result is rounded once
// to whole pence, halves away from zero ("Add %" 5 on 10.10 gives 10.61); below 0 gives 0.
Money apply(PriceAction action, Money price, Money amount);

// A stored price as the grid holds it: at least two decimals and no digit lost ("23.50",
// "1.2345").
QString storedText(Money price);

} // namespace PriceRule
