#pragma once

#include "core/money.h"

#include <QString>

#include <array>

// The kinds of tender a sale's payments are reported under.
enum class TenderKind { Cash, Cheque, Card, CreditNote, GiftVoucher, Account, Layover, Other };

// The kind of a TENDERS.TYPE, compared exactly: the layover and account variants of cash,
// cheque and card count as cash, cheque and card; an unknown type is Other.
TenderKind tenderKindOf(const QString &type);

// The tenders of one transaction split by kind. The till stores a transaction's change row
// first (lowest ID, negative or 0.00), so the first row added is the change; every row counts
// in the total, an Other row only there. Two tenders of one kind add up.
class TenderSplit
{
public:
    void add(const QString &type, const Money &amount);

    bool isEmpty() const { return m_rows == 0; }
    Money change() const { return m_change; }
    Money amount(TenderKind kind) const { return m_amounts[size_t(kind)]; }
    // Whether a tender of the kind was added (a kind without one shows nothing).
    bool has(TenderKind kind) const { return m_present[size_t(kind)]; }
    Money total() const { return m_total; }

private:
    int m_rows = 0;
    Money m_change;
    Money m_total;
    std::array<Money, 8> m_amounts{};
    std::array<bool, 8> m_present{};
};
