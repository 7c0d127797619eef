#pragma once

#include "till/sale/checkout/finishedsale.h"
#include "till/sale/checkout/receipttext.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class SaleReceipt;
namespace Till { class TDMDB; }
class TDMHWS;

// The receipts of a saved sale: the receipt file receipts/Transaction/<transaction number>.TXT
// in the till's work folder, printed with the drawer opened, then the receipts dialog with
// re-print, gift and VAT receipts. The file always ends up holding the normal receipt, which
// is what the journal prints again later.
//
// Printing never fails the sale: every failure here is logged and shown to the cashier.
class SaleReceipts
{
public:
    SaleReceipts(TDMHWS &hws, Till::TDMDB &db, const ReceiptText &text);

    // The sale screen is disabled while a receipt prints.
    std::function<void(bool enabled)> setScreenEnabled;
    QWidget *dialogParent = nullptr;

    // The receipt after the sale was saved: written, printed with the drawer opened, the
    // display's "receipt" message, then the receipts dialog until the cashier closes it.
    void PrintReceipt(const FinishedSale &sale);
    // The keys of the receipts dialog, for the sale printed last. The gift and VAT receipts
    // are written and printed, then the file is written again with the normal receipt.
    void RePrint();
    void PrintGift();
    void PrintVAT();

    // Writes the receipt file from the body built last; false when it could not be written
    // (logged and shown).
    bool SaveReceipt(const SaleReceipt &receipt, const QString &transactionNo);
    // The lines the file gets for the receipt.
    QStringList ReceiptLines(const SaleReceipt &receipt) const;
    QString ReceiptPath(const QString &transactionNo) const;

    const FinishedSale &LastSale() const { return m_sale; }

private:
    void print(const QString &transactionNo, bool openDrawer);
    void showReceiptsDialog();

    TDMHWS &m_hws;
    Till::TDMDB &m_db;
    const ReceiptText &m_text;
    FinishedSale m_sale;
};
