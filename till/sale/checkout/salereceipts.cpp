#include "till/sale/checkout/salereceipts.h"

#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/peripherals/phcustdisplay.h"
#include "till/foundation/peripherals/receiptfile.h"
#include "till/foundation/peripherals/receiptprinting.h"
#include "till/foundation/peripherals/tillperipheraldevices.h"
#include "till/sale/checkout/formreceipts.h"
#include "till/sale/checkout/salereceipt.h"

#include <exception>

SaleReceipts::SaleReceipts(TDMHWS &hws, Till::TDMDB &db, const ReceiptText &text)
    : m_hws(hws)
    , m_db(db)
    , m_text(text)
{
}

QString SaleReceipts::ReceiptPath(const QString &transactionNo) const
{
    return m_hws.ReceiptsFolder(QStringLiteral("Transaction")) + transactionNo + QStringLiteral(".TXT");
}

QStringList SaleReceipts::ReceiptLines(const SaleReceipt &receipt) const
{
    ReceiptFrame frame;
    frame.headerLines = m_text.MemoRctHead;
    ReceiptPrinting(TillPeripheralDevices::ReceiptSiteOf(m_hws)).AddReceiptTitle(frame.titleLines, QString());
    frame.servedBy = m_db.FirstName;
    frame.footerLines = m_text.MemoRctFoot;
    return receipt.FileLines(frame);
}

bool SaleReceipts::SaveReceipt(const SaleReceipt &receipt, const QString &transactionNo)
{
    try {
        ReceiptFile::Save(m_hws.ReceiptsFolder(QStringLiteral("Transaction")), transactionNo, QStringLiteral(".TXT"),
                          ReceiptLines(receipt));
        return true;
    } catch (const std::exception &exception) {
        m_hws.LogException(exception);
        m_hws.ShowMsg(QStringLiteral("TFormPOS::SaveReceipt") + TDMHWS::ExceptionMessage(exception),
                      QStringLiteral("Message"));
        return false;
    }
}

void SaleReceipts::print(const QString &transactionNo, bool openDrawer)
{
    // A file that could not be written is still printed as far as it exists; the printing
    // reports a missing one itself.
    ReceiptPrinting(TillPeripheralDevices::ReceiptSiteOf(m_hws)).PrintTransactionReceipt(transactionNo, openDrawer);
}

void SaleReceipts::PrintReceipt(const FinishedSale &sale)
{
    m_sale = sale;
    SaleReceipt receipt(m_sale);
    receipt.BuildReceipt();
    SaveReceipt(receipt, m_sale.transactionNo);

    if (setScreenEnabled)
        setScreenEnabled(false);
    try {
        print(m_sale.transactionNo, true);
    } catch (...) {
        if (setScreenEnabled)
            setScreenEnabled(true);
        throw;
    }
    if (setScreenEnabled)
        setScreenEnabled(true);

    if (m_hws.Display)
        m_hws.Display->ShowMessage(QStringLiteral("receipt"));
    showReceiptsDialog();
}

void SaleReceipts::showReceiptsDialog()
{
    TFormReceipts::Actions actions;
    actions.checkSecurity = [this](const QString &right) { return m_db.CheckSecurity(right, true); };
    actions.rePrint = [this] { RePrint(); };
    actions.printGift = [this] { PrintGift(); };
    actions.printVAT = [this] { PrintVAT(); };
    TFormReceipts dialog(actions, dialogParent);
    dialog.Execute();
}

void SaleReceipts::RePrint()
{
    SaleReceipt receipt(m_sale);
    receipt.BuildReceipt();
    SaveReceipt(receipt, m_sale.transactionNo);
    print(m_sale.transactionNo, false);
}

void SaleReceipts::PrintGift()
{
    SaleReceipt receipt(m_sale);
    receipt.BuildGiftReceipt();
    SaveReceipt(receipt, m_sale.transactionNo);
    print(m_sale.transactionNo, false);
    receipt.BuildReceipt();
    SaveReceipt(receipt, m_sale.transactionNo);
}

void SaleReceipts::PrintVAT()
{
    SaleReceipt receipt(m_sale);
    receipt.BuildVATReceipt();
    SaveReceipt(receipt, m_sale.transactionNo);
    print(m_sale.transactionNo, false);
    receipt.BuildReceipt();
    SaveReceipt(receipt, m_sale.transactionNo);
}
