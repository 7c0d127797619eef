#include "till/sale/checkout/tillcheckout.h"

#include "till/foundation/cardterminal/pdqgeneral.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/peripherals/phcustdisplay.h"
#include "till/sale/checkout/cardtypes.h"
#include "till/sale/checkout/formchange.h"
#include "till/sale/checkout/formpapermoney.h"
#include "till/sale/checkout/salerecords.h"

#include <QAbstractButton>

#include <algorithm>
#include <QLabel>
#include <QLineEdit>

TillCheckout::TillCheckout(TDMHWS &hws, Till::TDMDB &db, Screen screen, Money &outstanding, QObject *parent)
    : QObject(parent)
    , m_hws(hws)
    , m_db(db)
    , m_screen(std::move(screen))
    , m_tendering(*this, outstanding)
    , m_receipts(hws, db, m_text)
    , m_paperMoney(hws, db, m_text)
    , m_paperMoneyDialog(std::make_unique<TFormPaperMoney>())
{
    m_receipts.dialogParent = m_screen.window;
    m_receipts.setScreenEnabled = [this](bool enabled) {
        if (m_screen.setEnabled)
            m_screen.setEnabled(enabled);
    };
}

void TillCheckout::BuildTenderPanel(QFrame *panelTenders)
{
    m_panel.BuildPanel(panelTenders);
    connect(m_panel.ButtonVoidTend, &QAbstractButton::clicked, this, [this] { m_tendering.ButtonVoidTendClick(); });
    // After paging, the pointer goes out of the way of the touch screen, as after every key.
    for (QAbstractButton *page : {m_panel.ButtonTendUp, m_panel.ButtonTendDown})
        connect(page, &QAbstractButton::clicked, this, [this] { ParkCursor(); });
}

void TillCheckout::BuildTenderKeys(QWidget *parent, QBoxLayout *keyPanel)
{
    m_panel.BuildKeys(parent, keyPanel);
    const auto key = [this](QAbstractButton *button, void (Tendering::*handler)()) {
        connect(button, &QAbstractButton::clicked, this, [this, handler] { (m_tendering.*handler)(); });
    };
    key(m_panel.ButtonFCash50, &Tendering::ButtonFCash50Click);
    key(m_panel.ButtonFCash20, &Tendering::ButtonFCash20Click);
    key(m_panel.ButtonFCash10, &Tendering::ButtonFCash10Click);
    key(m_panel.ButtonFCash5, &Tendering::ButtonFCash5Click);
    key(m_panel.ButtonTendCash, &Tendering::ButtonTendCashClick);
    key(m_panel.ButtonTendCheq, &Tendering::ButtonTendCheqClick);
    key(m_panel.ButtonTendCard, &Tendering::ButtonTendCardClick);
    key(m_panel.ButtonTendCNote, &Tendering::ButtonTendCNoteClick);
    key(m_panel.ButtonTendGiftV, &Tendering::ButtonTendGiftVClick);
}

bool TillCheckout::IsSaleEmpty()
{
    return m_screen.isSaleEmpty();
}

Money TillCheckout::SaleTotal()
{
    return m_screen.saleTotal();
}

void TillCheckout::CalcTotals()
{
    m_screen.calcTotals();
}

void TillCheckout::FillSale(FinishedSale &sale)
{
    m_screen.fillSale(sale);
}

void TillCheckout::NewSale()
{
    m_screen.newSale();
}

QString TillCheckout::EntryText()
{
    return m_entry ? m_entry->text() : QString();
}

void TillCheckout::SetEntry(const QString &text, bool selected)
{
    if (!m_entry)
        return;
    m_entry->setText(text);
    if (selected)
        m_entry->selectAll();
    m_entry->setFocus();
}

void TillCheckout::ShowTenders(bool shown)
{
    m_panel.ShowTenders(shown);
    if (m_screen.showTenders)
        m_screen.showTenders(shown);
}

void TillCheckout::TendersChanged()
{
    m_panel.Show(m_tendering.Grid(), m_tendering.Outstanding());
}

void TillCheckout::SetSyncFlag(bool idle)
{
    if (m_screen.setSyncFlag)
        m_screen.setSyncFlag(idle);
}

bool TillCheckout::CheckSecurity(const QString &right)
{
    return m_db.CheckSecurity(right, true);
}

Money TillCheckout::TenderLimit()
{
    return m_hws.Settings->TenderLimit;
}

void TillCheckout::ShowMsg(const QString &text, const QString &caption)
{
    m_hws.ShowMsg(text, caption);
}

bool TillCheckout::ShowConfirm(const QString &text)
{
    return m_hws.ShowConfirm(text);
}

void TillCheckout::ParkCursor()
{
    m_hws.ParkCursor();
}

void TillCheckout::LogException(const QString &text)
{
    m_hws.LogException(text);
}

void TillCheckout::DisplayValues(const QString &key, const QString &value1, const QString &value2)
{
    if (!m_hws.Display)
        return;
    m_hws.Display->SetValue1(value1);
    m_hws.Display->SetValue2(value2);
    m_hws.Display->ShowMessageValues(key);
}

QStringList TillCheckout::CardTypeNames(bool firstOnly)
{
    return CardTypes::Names(m_db, firstOnly);
}

std::optional<QString> TillCheckout::ChooseCardType()
{
    return CardTypes::Choose(m_db, m_screen.window);
}

QString TillCheckout::CardPaymentRefusal()
{
    return m_hws.Settings->CardPaymentRefusal();
}

QString TillCheckout::PaperMoneyRefusal()
{
    return m_hws.Settings->PaperMoneyRefusal();
}

bool TillCheckout::CardTerminalActive()
{
    return m_hws.PDQ && m_hws.PDQ->IsActive();
}

bool TillCheckout::CardTerminalHasCashBack()
{
    // The library's call carries one amount: it is never offered cash back.
    return m_hws.Settings->PDQHasCashBack && m_hws.PDQ && m_hws.PDQ->OffersCashBack();
}

bool TillCheckout::CardTerminalPayment(const Money &amount, const Money &cashBack)
{
    if (m_hws.PDQ) {
        // The payment is recorded with the number its sale is to be saved under.
        QString saleNo;
        try {
            saleNo = SaleRecords(m_db).NextTransactionNo();
        } catch (const std::exception &exception) {
            m_hws.LogException(exception);
        }
        m_hws.PDQ->SetSale(saleNo);
    }
    return m_hws.PDQPayment(amount, cashBack);
}

qint64 TillCheckout::CardTerminalPaymentRecord()
{
    return m_hws.PDQ ? m_hws.PDQ->LastPaymentRecord() : 0;
}

QString TillCheckout::CardTerminalTenderName()
{
    return m_hws.PDQ ? m_hws.PDQ->GetTenderName() : QString();
}

bool TillCheckout::AskChange(const QString &changeType, const QString &changeText, bool cardTaken)
{
    TFormChange change(m_hws, m_screen.window);
    change.ShowChange(changeType, changeText);
    change.CardTaken = cardTaken;
    return change.Execute();
}

bool TillCheckout::SaveSale(FinishedSale &sale, QString &error)
{
    const bool cardPaid = std::any_of(sale.tenders.cbegin(), sale.tenders.cend(),
                                      [](const TenderRow &row) { return row.cardRecord != 0; });
    if (cardPaid && m_hws.PDQ)
        m_hws.PDQ->Reach(CardStep::BeforeSave);
    const bool saved = SaleRecords(m_db).Save(sale, error);
    if (saved && cardPaid && m_hws.PDQ)
        m_hws.PDQ->Reach(CardStep::AfterSave);
    return saved;
}

void TillCheckout::PrintReceipt(const FinishedSale &sale)
{
    m_receipts.PrintReceipt(sale);
}

std::optional<QString> TillCheckout::AskPaperMoneyNumber(const QString &title)
{
    return m_paperMoneyDialog->Execute(title);
}

std::optional<Money> TillCheckout::CheckPaperMoney(const QString &serial, const QString &type)
{
    return m_paperMoney.Check(serial, type);
}

bool TillCheckout::RedeemPaperMoney(const PaperMoneyQueues &queues, QString &refusedType)
{
    return m_paperMoney.RedeemTendered(queues, refusedType) != TillPaperMoney::Redemption::Refused;
}

void TillCheckout::UndoPaperMoney()
{
    m_paperMoney.UndoRedemptions();
}

void TillCheckout::SyncPaperMoney(const FinishedSale &sale, PaperMoneyQueues &)
{
    m_paperMoney.Sync(sale);
}
