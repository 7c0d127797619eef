#pragma once

#include "core/money.h"

#include <QDate>
#include <QString>

struct ProductRow;

// The promotion rule of the till: a product flagged for a promotion sells at its retail price
// less PROMOTION_DISCOUNT percent while today lies between the promotion's start and end
// days, both days included (only the days count, not the times).
class Promotion
{
public:
    enum class State {
        None,        // not flagged
        Active,      // flagged and today is covered: sold at the promotion price
        NotCurrent,  // flagged, but not started yet or over: full price, flag cleared
        Unreadable   // flagged, but a start or end is missing or no date: full price, flag kept
    };

    static State stateOf(const ProductRow &product, const QDate &today);

    // percent x retail x 0.01, to the nearest ten-thousandth (halves to even).
    static Money discountOf(const Money &retail, const Money &percent);

    // The note shown to the cashier when a promoted product is sold.
    static QString message(const QString &reference, const Money &retail, const Money &percent, const Money &each);
};
