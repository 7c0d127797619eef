#pragma once

#include "core/money.h"
#include "till/sale/checkout/tendergrid.h"
#include "till/sale/saleline.h"

#include <QList>
#include <QString>
#include <QStringList>

// A sale as it stands when the cashier confirms the change: what the save writes and the
// receipts print. Taken from the sale in progress at that moment, so the save and the receipts
// do not depend on the screen afterwards.
struct FinishedSale
{
    // The sale's lines in their order (a line's ITEM_NO is its index).
    QList<SaleLine> lines;
    // The totals: sale total, euro total, item count and discount total.
    Money subTotal;
    Money euro;
    int items = 0;
    Money discount;
    // The tender grid, in grid order.
    QList<TenderRow> tenders;
    // The tender the change is given in ("CASH", "CREDITNOTE" or "GIFTVOUCHER") and the
    // outstanding amount when the sale was finalised: 0 or below in a sale (change due), 0 or
    // above in a refund.
    QString changeType = QStringLiteral("CASH");
    Money change;
    // The serials of the credit notes and gift vouchers tendered.
    QStringList creditNotesToRedeem;
    QStringList giftVouchersToRedeem;

    // Set by the save.
    QString transactionNo;
    QStringList creditNotesToIssue;
    QStringList giftVouchersToIssue;

    // The change as the change dialog shows it: the outstanding amount negated, "0.00".
    QString changeText() const;
};
