#pragma once

#include "core/money.h"
#include "till/sale/checkout/tendergrid.h"

#include <QList>
#include <QString>
#include <QStringList>

// A sale as it stands when the cashier confirms the change: what the save writes and the
// receipts print. Taken from the sale screen at that moment, so the save and the receipts do
// not depend on the screen afterwards.
struct FinishedSale
{
    // The sale grid's rows, 21 text cells each, in grid order (a line's ITEM_NO is its index).
    QList<QStringList> lines;
    // The totals panels: sale total, euro total, item count and discount total.
    QString subTotalText = QStringLiteral("0.00");
    QString euroText = QStringLiteral("0.00");
    QString itemsText = QStringLiteral("0");
    QString discountText = QStringLiteral("0.00");
    // The tender grid, in grid order.
    QList<TenderRow> tenders;
    // The tender the change is given in ("CASH", "CREDITNOTE" or "GIFTVOUCHER") and the
    // outstanding amount when the sale was finalised: 0 or below in a sale (change due), 0 or
    // above in a refund.
    QString changeType = QStringLiteral("CASH");
    Money change;

    // Set by the save.
    QString transactionNo;
    QStringList creditNotesToIssue;
    QStringList giftVouchersToIssue;

    // The change as the change dialog shows it: the outstanding amount negated, "0.00".
    QString changeText() const;
    // The cell of a line, empty when the line has fewer cells.
    QString cell(int line, int column) const;
};
