#pragma once

#include "core/money.h"
#include "till/sale/checkout/finishedsale.h"
#include "till/sale/checkout/papermoneyqueues.h"
#include "till/sale/checkout/tendergrid.h"
#include "till/foundation/possetupclass.h"

#include <QString>
#include <QStringList>
#include <optional>

// What tendering needs of the sale screen and of the till. The sale screen provides the real
// one (TillCheckout); tests provide their own. The card terminal and the paper-money work are
// switched off by default and plug in here when the till has them.
class TenderingSite
{
public:
    virtual ~TenderingSite() = default;

    // The sale on the screen.
    virtual bool IsSaleEmpty() = 0;
    virtual Money SaleTotal() = 0;  // PanelTransactionSubTotal
    // Recomputes the sale (which sets the outstanding amount to the sale total) and empties
    // the entry field.
    virtual void CalcTotals() = 0;
    // The sale's lines and totals panels, into sale.
    virtual void FillSale(FinishedSale &sale) = 0;
    virtual void NewSale() = 0;

    // The entry field EditPLU; selected: all of the text is selected; it always takes the focus.
    virtual QString EntryText() = 0;
    virtual void SetEntry(const QString &text, bool selected) = 0;

    // Shows or hides the tender panel (and hides or shows the item keys).
    virtual void ShowTenders(bool shown) = 0;
    // The tender grid or the outstanding amount changed.
    virtual void TendersChanged() = 0;
    // The sales-sync flag file: present while the till is idle.
    virtual void SetSyncFlag(bool idle) = 0;

    // The till.
    virtual bool CheckSecurity(const QString &right) = 0;  // shows its own refusal
    // The largest amount one tender key takes (the till's TenderLimit).
    virtual Money TenderLimit() { return TPOSSetupClass::DefaultTenderLimit(); }
    virtual void ShowMsg(const QString &text, const QString &caption) = 0;
    virtual bool ShowConfirm(const QString &text) = 0;
    virtual void ParkCursor() {}
    virtual void LogException(const QString &text) = 0;
    // The customer display's message with its two values.
    virtual void DisplayValues(const QString &key, const QString &value1, const QString &value2) = 0;

    // The card types (PARAMETERS of type CREDITCARD), in name order; only the first with a
    // card terminal.
    virtual QStringList CardTypeNames(bool firstOnly) = 0;
    // The card list: the chosen card type, nothing when the cashier gave up.
    virtual std::optional<QString> ChooseCardType() = 0;

    // Why no card payment is taken at all (the settings name an unknown card terminal); empty
    // when they are.
    virtual QString CardPaymentRefusal() { return QString(); }
    // The card terminal. A till without one (PDQTypeID 0) takes card types from the list.
    virtual bool CardTerminalActive() { return false; }
    virtual bool CardTerminalHasCashBack() { return false; }
    // amount includes any cash back and is negative for a refund; true when approved (a
    // refusal has shown its own message).
    virtual bool CardTerminalPayment(const Money & /*amount*/, const Money & /*cashBack*/) { return false; }
    virtual QString CardTerminalTenderName() { return QString(); }
    // The till's record of the payment just approved, which the sale's save closes.
    virtual qint64 CardTerminalPaymentRecord() { return 0; }

    // The change dialog: true when the cashier confirmed the change.
    virtual bool AskChange(const QString &changeType, const QString &changeText, bool cardTaken) = 0;
    // Writes the sale's lines and tenders, all or nothing; fills the transaction number and the
    // paper money to issue. False with the error text (already logged) when nothing was saved.
    virtual bool SaveSale(FinishedSale &sale, QString &error) = 0;
    // Why no credit note or gift voucher is taken or paid out at all (the till runs on the
    // default identity); empty when they are.
    virtual QString PaperMoneyRefusal() { return QString(); }
    // Credit notes and gift vouchers. The number typed into the paper-money dialog titled
    // title; nothing when the cashier gave up.
    virtual std::optional<QString> AskPaperMoneyNumber(const QString & /*title*/) { return std::nullopt; }
    // The note's value when it may be tendered; otherwise the reason has been shown.
    virtual std::optional<Money> CheckPaperMoney(const QString & /*serial*/, const QString & /*type*/)
    {
        return std::nullopt;
    }
    // Just before the save: marks the tendered notes redeemed on the back office. False when one
    // of them had been redeemed elsewhere meanwhile (shown; this sale's redemptions taken back):
    // its type in refusedType.
    virtual bool RedeemPaperMoney(const PaperMoneyQueues & /*queues*/, QString & /*refusedType*/) { return true; }
    // The save failed after the redemptions: they are taken back.
    virtual void UndoPaperMoney() {}
    // After the save: issues the sale's new credit notes and gift vouchers.
    virtual void SyncPaperMoney(const FinishedSale & /*sale*/, PaperMoneyQueues & /*queues*/) {}
    // Writes and prints the receipt and offers the further receipts.
    virtual void PrintReceipt(const FinishedSale &sale) = 0;
};

// Tendering a sale or a refund with the tender keys: a tender grid with one amount per tender,
// the outstanding amount, and, when that reaches or crosses zero, the change dialog whose OK
// saves the sale, prints its receipt and starts a new sale. In a refund (a sale total below
// zero) the same keys pay out, and every amount taken is negative.
//
// The outstanding amount is the sale screen's own (the sale's recomputation sets it to the
// sale total), so it is held by reference.
class Tendering
{
public:
    static const QString ChangeCash;         // "CASH"
    static const QString ChangeCreditNote;   // "CREDITNOTE"
    static const QString ChangeGiftVoucher;  // "GIFTVOUCHER"

    Tendering(TenderingSite &site, Money &outstanding);

    const TenderGrid &Grid() const { return m_grid; }
    const Money &Outstanding() const { return m_outstanding; }
    bool TendersShown() const { return m_tendersShown; }

    void ShowTenders(bool flag);
    void SetOutstanding(const Money &amount);
    // The entry field's amount to the penny (halves away from zero); text that is no number is 0.
    Money GetEntryAmount(bool absolute);
    static Money TextToAmount(const QString &text, bool absolute);
    // The sale total is below zero.
    bool IsRefund();

    void InitTenderGrid();
    void AddToTenderRow(const QString &label, const Money &amount);
    void RecomputeOutstanding();
    bool ClearTenderRow(int row);
    bool VoidSelectedTender();
    // Takes the entry field as a tender of the row; alreadyAdded when a card-terminal payment
    // has put the amount in a row of its own.
    void ApplyTender(const QString &label, const QString &changeType, bool alreadyAdded);
    // The change dialog, then the save or the way back to tendering. True when the sale was
    // saved (it is then done, whatever happens after).
    bool FinaliseSale(const QString &changeType);
    std::optional<QString> ChooseCardType();

    // The tender keys.
    void ButtonTendCashClick();
    void ButtonFCash50Click() { fastCash(QStringLiteral("50.00")); }
    void ButtonFCash20Click() { fastCash(QStringLiteral("20.00")); }
    void ButtonFCash10Click() { fastCash(QStringLiteral("10.00")); }
    void ButtonFCash5Click() { fastCash(QStringLiteral("5.00")); }
    void ButtonTendCheqClick();
    void ButtonTendCardClick();
    void ButtonTendCNoteClick();
    void ButtonTendGiftVClick();
    void ButtonVoidTendClick();

    int SelectedTenderRow = -1;
    bool CardPaymentTaken = false;
    PaperMoneyQueues PaperMoney;
    // The number of the last sale saved; kept for its receipts until the next sale is saved.
    QString TransactionNo;

private:
    // What differs between the Credit Note and the Gift Voucher keys.
    struct PaperMoneyKey
    {
        QString right;
        QString title;
        QString type;
        QString row;
        QStringList PaperMoneyQueues::*redeem;
        QString refundLimit;
        QString tendered;  // the note is already tendered in this sale
    };

    void paperMoneyTender(const PaperMoneyKey &key);
    void fastCash(const QString &amount);
    bool entryEmpty();
    // The till puts an amount still due into the entry, selected for the cashier to take or
    // type over; the entry still holding it was neither typed nor scanned.
    void offerInEntry(const QString &amount);
    bool entryIsOffer();
    // The cashier holds the tender's right and the sale has an item; otherwise the message
    // (or the refused right) is shown and nothing is tendered.
    bool mayTender(const QString &right, const QString &emptySaleMessage);
    // An empty entry takes the whole amount still due; then the entry is checked as below.
    bool outstandingUnlessKeyed();
    // A keyed amount that is a number within the till's limit; anything else is refused with a
    // message and left in the entry field to be corrected.
    bool entryAcceptable();
    void showMessage(const QString &text);
    FinishedSale finishedSale(const QString &changeType, const Money &outstanding);
    void completeSale(FinishedSale &sale);
    template<typename Step>
    void afterSave(const QString &what, Step step);

    TenderingSite &m_site;
    Money &m_outstanding;
    TenderGrid m_grid;
    bool m_tendersShown = false;
    QString m_offer;
};
