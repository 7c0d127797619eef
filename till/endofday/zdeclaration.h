#pragma once

#include "common/takings/takingsfigures.h"
#include "core/amountentry.h"
#include "core/money.h"

#include <QChar>
#include <QString>

// The period's figures the Z read shows beside the declaration, and the theory figures the
// declaration is checked against. Exact sums over the period's ZREAD tables.
struct ZPeriodFigures
{
    Money openingFloat;  // -1.00: no float declared
    Money payOuts;       // stored negative
    Money payIns;
    Money creditNotes;   // issued less redeemed
    Money giftVouchers;
    Money cashTheory;    // cash tenders (change included) and the layover and account cash, pay ins and outs
    Money cardsTheory;
    Money chequesTheory;

    static ZPeriodFigures from(const TakingsFigures &takings, const Money &openingFloat);
};

// The panels that follow the declaration, as shown.
struct ZDeclaredTotals
{
    QString cashAndCards;
    QString cheques;
    QString overall;

    bool operator==(const ZDeclaredTotals &) const = default;
};

// The declaration of the Z read: what the keys do to the three declaration edits, the totals
// that follow them, and the one check against the theory figures. A mismatch is reported once;
// the next confirmation is accepted whatever the figures.
class ZDeclaration
{
public:
    enum Edit { Cash = 0, Cards = 1, Cheques = 2, NoEdit = -1 };
    enum class Outcome { Accepted, CheckAgain };

    explicit ZDeclaration(const ZPeriodFigures &figures) : m_figures(figures) {}

    const ZPeriodFigures &Figures() const { return m_figures; }

    // The text as an amount (AmountEntry, up to AmountEntry::LargestTillAmount); 0 when it is
    // none, so the totals follow what can be read while it is typed.
    static Money ParseAmount(const QString &text);
    // Why an edit's text cannot be declared: empty when it is an amount or nothing (nothing
    // declared counts 0.00); otherwise the amount message. A declaration is taken as typed or
    // refused, never read as another amount.
    static QString Refusal(const QString &text);
    // The text as the edit shows it after Confirm: "0.00"; a text that is no amount stays.
    static QString FormatDeclared(const QString &text);
    // The keypad's text keyed into an edit: replaces the selection or goes in at the caret;
    // caret is moved after it.
    static QString KeyIn(const QString &text, int selectionStart, int selectionLength, const QString &key, int &caret);
    // Enter moves on from the focused edit: cash, cards, cheques, cash. Without one it stays.
    static Edit NextEdit(Edit focused, Edit active);

    // The float as the panels show it: -1.00 when none was declared.
    QString FloatText() const { return m_figures.openingFloat.toText(); }
    // "Cash + C/Cards", "Cheques" and "Overall Total" of the edits' texts. A missing float
    // (-1.00) counts as 0.00 in the overall total.
    ZDeclaredTotals Totals(const QString &cash, const QString &cards, const QString &cheques) const;
    // Whether the declared figures (already in the "0.00" form) equal the theory figures.
    bool CheckDeclaration(const QString &cash, const QString &cards, const QString &cheques) const;

    // Confirm: accepted when the check passes, or when it failed once already.
    Outcome Confirm(const QString &cash, const QString &cards, const QString &cheques);
    bool Accepted() const { return m_accepted; }
    // When the window shows: nothing accepted, first attempt.
    void Restart();

private:
    ZPeriodFigures m_figures;
    bool m_accepted = false;
    int m_attempts = 1;
};
