#pragma once

#include "core/money.h"

#include <QList>
#include <QString>
#include <QStringList>

// One row of the tender grid: what was taken (its label) and how much, as the grid shows it.
struct TenderRow
{
    QString label;
    Money amount;
    // A payment approved by the card terminal: its record in the till's CardCommandLog, which
    // the sale's save closes. 0 for every other row.
    qint64 cardRecord = 0;

    bool operator==(const TenderRow &) const = default;
};

// The tender grid of a sale: one amount per tender. Rows 0 to 3 are cash, cheque, credit note
// and gift voucher; the card types follow from row 4, in name order; payments approved by a
// card terminal are appended at the end. Every amount is held as the grid shows it, rounded
// to two decimals.
class TenderGrid
{
public:
    enum FixedRow { CashRow = 0, ChequeRow = 1, CreditNoteRow = 2, GiftVoucherRow = 3, FirstCardRow = 4 };

    static const QString Cash;              // "CASH"
    static const QString Cheque;            // "CHEQUE"
    static const QString CreditNote;        // "CREDIT NOTE"
    static const QString GiftVoucher;       // "GIFT VOUCHER"
    static const QString TerminalCardLabel; // "-Credit/Debit Card-"

    TenderGrid();

    // The four fixed rows and one row per card type, every amount 0.00. With a card terminal
    // only the first card type is given, and its row is labelled TerminalCardLabel.
    void Init(const QStringList &cardNames, bool terminalActive);

    int rowCount() const { return int(m_rows.size()); }
    int lastRow() const { return rowCount() - 1; }
    const QList<TenderRow> &rows() const { return m_rows; }
    const TenderRow &row(int index) const { return m_rows.at(index); }
    QString amountText(int index) const { return m_rows.at(index).amount.toText(); }

    // Adds the amount to the first row with that label; that row's index, or -1 when no row
    // has the label (nothing is added then).
    int AddToRow(const QString &label, const Money &amount);
    void AppendRow(const QString &label, const Money &amount, qint64 cardRecord = 0);
    void SetLabel(int index, const QString &label);
    void ClearAmount(int index);
    // The sum of every row's amount.
    Money Sum() const;

private:
    QList<TenderRow> m_rows;
};
