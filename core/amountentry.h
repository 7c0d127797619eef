#pragma once

#include "core/money.h"

#include <QString>

// An amount of money, a price or a rate as a person types it, the one reader of the till and
// the back office: digits with at most two decimals after a point ("12", "12.5", "12.50",
// ".50", "12."), blanks around it allowed, from 0 up to a bound the caller gives. Zeros after
// the second decimal change nothing ("1.230" is 1.23). Nothing else is taken: a sign, a comma,
// a blank inside, a third decimal that counts. An entry is taken as typed or refused, never
// read as something else: "-5" is not 5.00, "1,50" is not 0.00 and "1.2345" is not 1.23.
class AmountEntry
{
public:
    enum class Reading {
        Amount,           // a well-formed amount within the bound
        NoNumber,         // nothing typed
        Malformed,        // not a number as above
        Negative,         // a number with a minus sign
        TooManyDecimals,  // a number with more decimals than the two it shows
        TooLarge,         // an amount beyond the bound (or beyond what Money holds)
    };

    // The largest amount a till entry takes where no smaller bound applies: the largest sale.
    static const Money LargestTillAmount;  // 9999999999.99

    // Reads text against a bound (inclusive).
    static AmountEntry read(const QString &text, const Money &bound);

    Reading reading() const { return m_reading; }
    bool isAmount() const { return m_reading == Reading::Amount; }
    // The amount read; 0 unless isAmount().
    Money amount() const { return m_amount; }
    // The message for an entry refused, empty for an amount. noNumber is what the caller says
    // when nothing was typed (each entry asks for its own thing).
    QString message(const QString &noNumber = QStringLiteral("Please enter an amount first!")) const;

    // Why a number was refused, the same words on every side: "it is not a number", "a price
    // cannot be negative", "a rate has at most two decimals". what names the kind of figure with
    // its article ("an amount", "a price"). Empty for a reading without a fault of its form
    // (an amount, nothing typed, too large: each side words its own bound).
    static QString reason(Reading reading, const QString &what);

    // What a field shows once it is left: a figure read within the bound with its two decimals,
    // an empty field or a lone point as "0.00", anything else as it was typed, for the save to
    // refuse by name.
    static QString shownAfterLeaving(const QString &text, const Money &bound);

private:
    AmountEntry(Reading reading, const QString &text, const Money &bound, const Money &amount = Money())
        : m_reading(reading), m_text(text), m_bound(bound), m_amount(amount)
    {
    }

    Reading m_reading;
    QString m_text;
    Money m_bound;
    Money m_amount;
};
