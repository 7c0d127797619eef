#pragma once

#include <QStringList>

// The credit notes and gift vouchers of the sale being tendered: the serials tendered (to be
// marked redeemed on the back office when the sale is saved) and the signed amounts to issue
// (every negative entry becomes a new note of its absolute amount; other entries are ignored).
// Emptied whenever the tender grid starts afresh.
struct PaperMoneyQueues
{
    QStringList CreditNotesToRedeem;
    QStringList GiftVouchersToRedeem;
    QStringList CreditNotesToIssue;
    QStringList GiftVouchersToIssue;

    void Clear();
    bool IsEmpty() const;
};
