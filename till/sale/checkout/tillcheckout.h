#pragma once

#include "core/money.h"
#include "till/sale/checkout/formpapermoney.h"
#include "till/sale/checkout/receipttext.h"
#include "till/sale/checkout/salereceipts.h"
#include "till/sale/checkout/tendering.h"
#include "till/sale/checkout/tenderpanel.h"
#include "till/sale/checkout/tillpapermoney.h"

#include <QObject>
#include <functional>
#include <memory>

class QFrame;
class QBoxLayout;
class QLineEdit;
class QWidget;
namespace Till { class TDMDB; }
class TDMHWS;

// Finishing sales on the sale screen: the tender keys and panel, the change dialog, the save
// of the sale's lines and tenders, and its receipts. The sale screen keeps the sale itself and
// tells the checkout what it needs of it through Screen.
class TillCheckout : public QObject, public TenderingSite
{
    Q_OBJECT

public:
    // What the checkout needs of the sale screen.
    struct Screen
    {
        std::function<bool()> isSaleEmpty;
        std::function<Money()> saleTotal;  // PanelTransactionSubTotal
        // Recomputes the sale (the outstanding amount becomes the sale total) and empties the
        // entry field.
        std::function<void()> calcTotals;
        // The sale's lines and totals.
        std::function<void(FinishedSale &sale)> fillSale;
        std::function<void()> newSale;
        // The item keys, Void All and Close hidden while tendering (true), shown again after.
        std::function<void(bool tendering)> showTenders;
        std::function<void(bool idle)> setSyncFlag;
        // The screen disabled while a receipt prints.
        std::function<void(bool enabled)> setEnabled;
        QWidget *window = nullptr;  // the parent of the dialogs
    };

    // outstanding is the sale's own outstanding amount, which its recomputation sets.
    TillCheckout(TDMHWS &hws, Till::TDMDB &db, Screen screen, Money &outstanding, QObject *parent = nullptr);

    // Builds the tender panel into the sale screen's frame and the tender keys into its key
    // panel, and connects the keys; the entry field is the one the keys read.
    void BuildTenderPanel(QFrame *panelTenders);
    void BuildTenderKeys(QWidget *parent, QBoxLayout *keyPanel);
    void SetEntryField(QLineEdit *entry) { m_entry = entry; }

    Tendering &Tenders() { return m_tendering; }
    TenderPanel &Panel() { return m_panel; }
    SaleReceipts &Receipts() { return m_receipts; }
    ReceiptText &Text() { return m_text; }
    TillPaperMoney &PaperMoney() { return m_paperMoney; }
    TFormPaperMoney &PaperMoneyDialog() { return *m_paperMoneyDialog; }

    // RECEIPT's header and footer lines, once at start-up.
    void LoadReceiptText() { m_text.Load(m_db); }

    // TenderingSite.
    bool IsSaleEmpty() override;
    Money SaleTotal() override;
    void CalcTotals() override;
    void FillSale(FinishedSale &sale) override;
    void NewSale() override;
    QString EntryText() override;
    void SetEntry(const QString &text, bool selected) override;
    void ShowTenders(bool shown) override;
    void TendersChanged() override;
    void SetSyncFlag(bool idle) override;
    bool CheckSecurity(const QString &right) override;
    Money TenderLimit() override;
    qint64 CardTerminalPaymentRecord() override;
    void ShowMsg(const QString &text, const QString &caption) override;
    bool ShowConfirm(const QString &text) override;
    void ParkCursor() override;
    void LogException(const QString &text) override;
    void DisplayValues(const QString &key, const QString &value1, const QString &value2) override;
    QStringList CardTypeNames(bool firstOnly) override;
    std::optional<QString> ChooseCardType() override;
    QString CardPaymentRefusal() override;
    QString PaperMoneyRefusal() override;
    bool CardTerminalActive() override;
    bool CardTerminalHasCashBack() override;
    bool CardTerminalPayment(const Money &amount, const Money &cashBack) override;
    QString CardTerminalTenderName() override;
    bool AskChange(const QString &changeType, const QString &changeText, bool cardTaken) override;
    bool SaveSale(FinishedSale &sale, QString &error) override;
    std::optional<QString> AskPaperMoneyNumber(const QString &title) override;
    std::optional<Money> CheckPaperMoney(const QString &serial, const QString &type) override;
    bool RedeemPaperMoney(const PaperMoneyQueues &queues, QString &refusedType) override;
    void UndoPaperMoney() override;
    void SyncPaperMoney(const FinishedSale &sale, PaperMoneyQueues &queues) override;
    void PrintReceipt(const FinishedSale &sale) override;

private:
    TDMHWS &m_hws;
    Till::TDMDB &m_db;
    Screen m_screen;
    QLineEdit *m_entry = nullptr;  // EditPLU
    Tendering m_tendering;
    TenderPanel m_panel;
    ReceiptText m_text;
    SaleReceipts m_receipts;
    TillPaperMoney m_paperMoney;
    // Made once with the checkout and shown for each note.
    std::unique_ptr<TFormPaperMoney> m_paperMoneyDialog;
};
