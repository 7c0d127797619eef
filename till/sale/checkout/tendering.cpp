#include "till/sale/checkout/tendering.h"

#include "core/amountentry.h"

#include "till/sale/moneytext.h"

#include <exception>

namespace {

const QString Caption = QStringLiteral("Message");

} // namespace

const QString Tendering::ChangeCash = QStringLiteral("CASH");
const QString Tendering::ChangeCreditNote = QStringLiteral("CREDITNOTE");
const QString Tendering::ChangeGiftVoucher = QStringLiteral("GIFTVOUCHER");

Tendering::Tendering(TenderingSite &site, Money &outstanding)
    : m_site(site)
    , m_outstanding(outstanding)
{
}

void Tendering::showMessage(const QString &text)
{
    m_site.ShowMsg(text, Caption);
}

void Tendering::ShowTenders(bool flag)
{
    m_tendersShown = flag;
    m_site.ShowTenders(flag);
    // The sales sync keeps off the sale tables while a sale is being tendered.
    m_site.SetSyncFlag(!flag);
}

void Tendering::SetOutstanding(const Money &amount)
{
    m_outstanding = amount;
    m_site.TendersChanged();
}

Money Tendering::TextToAmount(const QString &text, bool absolute)
{
    // To the penny, as the tender grid holds it, before it enters the outstanding amount and
    // the change: so the tender rows saved always add up to the sale total.
    const Money amount = MoneyText::twoDecimals(MoneyText::money(text));
    return absolute ? amount.abs() : amount;
}

Money Tendering::GetEntryAmount(bool absolute)
{
    return TextToAmount(m_site.EntryText(), absolute);
}

bool Tendering::IsRefund()
{
    return m_site.SaleTotal().isNegative();
}

bool Tendering::entryEmpty()
{
    return m_site.EntryText().trimmed().isEmpty();
}

void Tendering::offerInEntry(const QString &amount)
{
    m_offer = amount;
    m_site.SetEntry(amount, true);
}

bool Tendering::entryIsOffer()
{
    return !m_offer.isEmpty() && m_site.EntryText() == m_offer;
}

bool Tendering::mayTender(const QString &right, const QString &emptySaleMessage)
{
    if (!m_site.CheckSecurity(right))
        return false;
    if (m_site.IsSaleEmpty()) {
        showMessage(emptySaleMessage);
        return false;
    }
    return true;
}

bool Tendering::outstandingUnlessKeyed()
{
    if (entryEmpty())
        m_site.SetEntry(MoneyText::plain(m_outstanding.abs()), false);
    return entryAcceptable();
}

bool Tendering::entryAcceptable()
{
    const QString text = m_site.EntryText();
    if (text.trimmed().isEmpty())
        return true;  // tenders nothing
    // Taken as typed or refused: never read as another amount, or as nothing, without a word.
    const Money limit = m_site.TenderLimit();
    const AmountEntry amount = AmountEntry::read(text, limit);
    if (amount.isAmount())
        return true;
    if (amount.reading() == AmountEntry::Reading::TooLarge)
        showMessage(QStringLiteral("The amount is too large: one tender can take at most %1.").arg(MoneyText::amount(limit)));
    else
        showMessage(amount.message());
    m_site.SetEntry(text, true);
    return false;
}

void Tendering::InitTenderGrid()
{
    const bool terminalActive = m_site.CardTerminalActive();
    m_grid.Init(m_site.CardTypeNames(terminalActive), terminalActive);
    m_site.CalcTotals();
    offerInEntry(MoneyText::plain(m_outstanding));
    PaperMoney.Clear();
    ShowTenders(false);
    CardPaymentTaken = false;
    SelectedTenderRow = -1;
    m_site.TendersChanged();
}

void Tendering::AddToTenderRow(const QString &label, const Money &amount)
{
    const int row = m_grid.AddToRow(label, amount);
    if (row >= 0)
        SelectedTenderRow = row;
    ShowTenders(true);
    m_site.TendersChanged();
    m_site.DisplayValues(QStringLiteral("tenders"), QString(), MoneyText::amount(m_site.SaleTotal()));
}

void Tendering::RecomputeOutstanding()
{
    SetOutstanding(m_site.SaleTotal() - m_grid.Sum());
}

bool Tendering::ClearTenderRow(int row)
{
    if (row < 0 || row > m_grid.lastRow())
        return false;
    // A card-terminal payment cannot be taken back at the till.
    if (CardPaymentTaken && row > TenderGrid::GiftVoucherRow)
        return false;
    m_grid.ClearAmount(row);
    if (row == TenderGrid::CreditNoteRow) {
        PaperMoney.CreditNotesToRedeem.clear();
        PaperMoney.CreditNotesToIssue.clear();
    } else if (row == TenderGrid::GiftVoucherRow) {
        PaperMoney.GiftVouchersToRedeem.clear();
        PaperMoney.GiftVouchersToIssue.clear();
    }
    m_site.TendersChanged();
    return true;
}

bool Tendering::VoidSelectedTender()
{
    if (!ClearTenderRow(SelectedTenderRow))
        return false;
    SelectedTenderRow = -1;
    RecomputeOutstanding();
    return true;
}

void Tendering::ApplyTender(const QString &label, const QString &changeType, bool alreadyAdded)
{
    // A minus sign typed by the cashier is ignored: the sale's sign decides.
    Money entry = GetEntryAmount(true);
    Money outstanding = m_outstanding;
    if (!outstanding.isNegative()) {
        if (!alreadyAdded)
            AddToTenderRow(label, entry);
        outstanding -= entry;
        SetOutstanding(outstanding);
        if (outstanding <= Money())
            FinaliseSale(changeType);
        else
            offerInEntry(MoneyText::amount(outstanding));
    } else {
        entry = -entry;  // a refund pays out
        if (!alreadyAdded)
            AddToTenderRow(label, entry);
        outstanding -= entry;
        SetOutstanding(outstanding);
        if (outstanding >= Money())
            FinaliseSale(changeType);
        else
            offerInEntry(MoneyText::amount(-outstanding));
    }
}

FinishedSale Tendering::finishedSale(const QString &changeType, const Money &outstanding)
{
    FinishedSale sale;
    m_site.FillSale(sale);
    sale.tenders = m_grid.rows();
    sale.changeType = changeType;
    sale.change = outstanding;
    sale.creditNotesToRedeem = PaperMoney.CreditNotesToRedeem;
    sale.giftVouchersToRedeem = PaperMoney.GiftVouchersToRedeem;
    return sale;
}

bool Tendering::FinaliseSale(const QString &changeType)
{
    for (;;) {
        const Money outstanding = m_outstanding;
        const QString changeText = MoneyText::amount(-outstanding);
        // Only a card-terminal payment as the last tender holds the sale.
        const bool cardTaken = CardPaymentTaken && SelectedTenderRow > TenderGrid::GiftVoucherRow;
        bool confirmed = false;
        bool failed = false;
        try {
            m_site.DisplayValues(QStringLiteral("change"), changeType, changeText);
            confirmed = m_site.AskChange(changeType, changeText, cardTaken);
        } catch (const std::exception &exception) {
            m_site.LogException(QString::fromUtf8(exception.what()));
            failed = true;
        }

        if (confirmed) {
            FinishedSale sale = finishedSale(changeType, outstanding);
            // The tendered notes are redeemed first, so no other till can take them as well.
            QString refusedType;
            if (!m_site.RedeemPaperMoney(PaperMoney, refusedType)) {
                // Redeemed elsewhere meanwhile: the note's row is cleared for another tender.
                ClearTenderRow(refusedType == ChangeGiftVoucher ? TenderGrid::GiftVoucherRow : TenderGrid::CreditNoteRow);
                SelectedTenderRow = -1;
                RecomputeOutstanding();
                offerInEntry(MoneyText::plain(m_outstanding.abs()));
                return false;
            }
            QString error;
            if (m_site.SaveSale(sale, error)) {
                completeSale(sale);
                m_site.SetEntry(QString(), false);
                return true;
            }
            m_site.UndoPaperMoney();
            // Nothing was written: the sale stays as it is and the change dialog comes back, so
            // that OK tries again and Cancel returns to the tenders.
            showMessage(error + QStringLiteral(" - The sale has not been saved, please try again."));
            continue;
        }

        m_site.SetEntry(QString(), false);
        // Cancel takes the last tender back; while that is refused (a card-terminal payment)
        // the change dialog comes back. A dialog that failed to show is not asked again at once.
        if (VoidSelectedTender() || failed)
            return false;
    }
}

template<typename Step>
void Tendering::afterSave(const QString &what, Step step)
{
    // The sale is saved: a failure from here on is reported, and the sale stays done.
    try {
        step();
    } catch (const std::exception &exception) {
        const QString text = what + QStringLiteral(": ") + QString::fromUtf8(exception.what());
        m_site.LogException(text);
        showMessage(text);
    }
}

void Tendering::completeSale(FinishedSale &sale)
{
    TransactionNo = sale.transactionNo;
    PaperMoney.CreditNotesToIssue.append(sale.creditNotesToIssue);
    PaperMoney.GiftVouchersToIssue.append(sale.giftVouchersToIssue);
    afterSave(QStringLiteral("Paper money"), [&] { m_site.SyncPaperMoney(sale, PaperMoney); });
    afterSave(QStringLiteral("Receipt"), [&] { m_site.PrintReceipt(sale); });
    afterSave(QStringLiteral("New sale"), [&] { m_site.NewSale(); });
}

std::optional<QString> Tendering::ChooseCardType()
{
    try {
        return m_site.ChooseCardType();
    } catch (const std::exception &exception) {
        m_site.LogException(QString::fromUtf8(exception.what()));
        return std::nullopt;
    }
}

void Tendering::fastCash(const QString &amount)
{
    m_site.SetEntry(amount, false);
    ButtonTendCashClick();
}

void Tendering::ButtonTendCashClick()
{
    if (!mayTender(QStringLiteral("Cash"), QStringLiteral("Please enter an item first.")))
        return;
    if (entryEmpty()) {
        showMessage(QStringLiteral("Please enter a cash amount."));
        return;
    }
    if (!entryAcceptable())
        return;
    // Cash has no refund limit: paying out more than the refund leaves change to take back.
    ApplyTender(TenderGrid::Cash, ChangeCash, false);
}

void Tendering::ButtonTendCheqClick()
{
    if (!mayTender(QStringLiteral("Cheque"), QStringLiteral("Please enter an item.")) || !outstandingUnlessKeyed())
        return;
    if (IsRefund() && GetEntryAmount(true) > m_outstanding.abs()) {
        showMessage(QStringLiteral("Cheque amount cannot be greater than refund amount."));
        // The empty entry tenders nothing; the entry then shows what is still to pay out.
        m_site.SetEntry(QString(), false);
    }
    ApplyTender(TenderGrid::Cheque, ChangeCash, false);
}

void Tendering::ButtonTendCardClick()
{
    if (!mayTender(QStringLiteral("Credit Card"), QStringLiteral("Please enter an item.")) || !outstandingUnlessKeyed())
        return;
    if (const QString refusal = m_site.CardPaymentRefusal(); !refusal.isEmpty()) {
        showMessage(refusal);
        return;
    }

    Money entry = GetEntryAmount(true);
    const Money outstanding = m_outstanding;
    Money cashBack;
    const bool refund = IsRefund();
    if (refund) {
        entry = -entry;
        if (entry < outstanding) {
            showMessage(QStringLiteral("Card amount cannot be greater than refund amount."));
            m_site.SetEntry(QString(), false);
            return;
        }
    }

    const bool terminalActive = m_site.CardTerminalActive();
    if (terminalActive && !refund && entry > outstanding) {
        if (!m_site.CardTerminalHasCashBack()) {
            showMessage(QStringLiteral("Card amount cannot be greater than outstanding amount."));
            m_site.SetEntry(QString(), false);
            return;
        }
        cashBack = entry - outstanding;
    }

    QString label;
    if (!terminalActive) {
        // Without a terminal the cashier names the card; more than the outstanding amount is
        // given back as cash change.
        const std::optional<QString> name = ChooseCardType();
        if (!name)
            return;
        label = *name;
    } else {
        Money amount = GetEntryAmount(true);
        if (refund)
            amount = -amount;
        if (!m_site.CardTerminalPayment(amount, cashBack))
            return;
        CardPaymentTaken = true;
        m_grid.AppendRow(m_site.CardTerminalTenderName(), amount, m_site.CardTerminalPaymentRecord());
        const int paymentRow = m_grid.lastRow();
        AddToTenderRow(TenderGrid::TerminalCardLabel, Money());
        // Without card types there is no "-Credit/Debit Card-" row to select: the payment's own
        // row is then the last tender, so that the change dialog cannot take it back.
        if (SelectedTenderRow <= TenderGrid::GiftVoucherRow)
            SelectedTenderRow = paymentRow;
        label = TenderGrid::TerminalCardLabel;
    }
    // With the terminal the whole amount, cash back included, comes off the outstanding
    // amount, so the cash back comes out as cash change.
    ApplyTender(label, ChangeCash, CardPaymentTaken);
}

void Tendering::ButtonTendCNoteClick()
{
    paperMoneyTender({QStringLiteral("Credit Note"), QStringLiteral("Credit Note"), ChangeCreditNote,
                      TenderGrid::CreditNote, &PaperMoneyQueues::CreditNotesToRedeem,
                      QStringLiteral("Credit Note amount cannot be greater than refund amount."),
                      QStringLiteral("This credit note is already tendered in this sale.")});
}

void Tendering::ButtonTendGiftVClick()
{
    paperMoneyTender({QStringLiteral("Gift Voucher"), QStringLiteral("Gift Voucher"), ChangeGiftVoucher,
                      TenderGrid::GiftVoucher, &PaperMoneyQueues::GiftVouchersToRedeem,
                      QStringLiteral("Gift Voucher amount cannot be greater than refund amount."),
                      QStringLiteral("This gift voucher is already tendered in this sale.")});
}

void Tendering::paperMoneyTender(const PaperMoneyKey &key)
{
    if (!mayTender(key.right, QStringLiteral("Please enter an item first.")))
        return;
    if (const QString refusal = m_site.PaperMoneyRefusal(); !refusal.isEmpty()) {
        showMessage(refusal);
        return;
    }
    const Money entry = GetEntryAmount(true);
    if (IsRefund()) {
        // A refund is paid out as a new note of this type, issued when the sale is saved.
        if (!outstandingUnlessKeyed())
            return;
        if (-entry < m_outstanding) {
            showMessage(key.refundLimit);
            m_site.SetEntry(QString(), false);
        }
    } else {
        // A note is tendered: its number typed in the dialog or scanned into the entry field.
        // The amount the till offered in the entry is no number of a note.
        if (entryEmpty() || entryIsOffer()) {
            const std::optional<QString> number = m_site.AskPaperMoneyNumber(key.title);
            if (!number)
                return;
            m_site.SetEntry(*number, false);
        }
        const QString serial = m_site.EntryText().trimmed();
        // Known here without asking the back office, which knows nothing of this sale yet.
        QStringList &redeem = PaperMoney.*key.redeem;
        if (redeem.contains(serial)) {
            showMessage(key.tendered);
            m_site.SetEntry(serial, true);
            return;
        }
        const std::optional<Money> value = m_site.CheckPaperMoney(serial, key.type);
        if (!value) {
            m_site.SetEntry(serial, true);
            return;
        }
        redeem.append(serial);
        // The note's whole value is tendered; more than is due comes back as a new note.
        m_site.SetEntry(MoneyText::amount(*value), false);
    }
    ApplyTender(key.row, key.type, false);
}

void Tendering::ButtonVoidTendClick()
{
    m_site.ParkCursor();
    if (CardPaymentTaken) {
        m_site.ShowMsg(QStringLiteral("Card payment has been taken.\n\nYou must finialise the transaction"),
                       QStringLiteral("Warning"));
        return;
    }
    if (m_site.ShowConfirm(QStringLiteral("Are you sure you want to clear all tenders?"))) {
        InitTenderGrid();
        m_site.SetEntry(QString(), false);
    }
}
