#include "till/sale/checkout/tillpapermoney.h"

#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/peripherals/receiptfile.h"
#include "till/foundation/peripherals/receiptprinting.h"
#include "till/foundation/peripherals/tillperipheraldevices.h"
#include "till/sale/checkout/receipttext.h"
#include "till/sale/moneytext.h"

#include <QLocale>
#include <exception>

namespace {

const QString Caption = QStringLiteral("Message");
const QString RetryQuestion = QStringLiteral("Cannot connect to back office, retry?");
const QString QueuedNotice = QStringLiteral("The back office cannot be reached: the credit notes and gift vouchers of "
                                            "this sale are kept at the till and sent when it can be reached.");

// The issue lists hold signed amounts: each negative entry is a note of its absolute amount.
void addIssues(QList<QPair<QString, Money>> &issues, const QStringList &amounts, const QString &type)
{
    for (const QString &text : amounts) {
        const Money amount = MoneyText::money(text);
        if (amount.isNegative())
            issues.append({type, -amount});
    }
}

} // namespace

TillPaperMoney::TillPaperMoney(TDMHWS &hws, Till::TDMDB &db, const ReceiptText &text)
    : m_hws(hws)
    , m_db(db)
    , m_text(text)
    , m_outbox(db.SessionLocal, [&db](const QString &table, const QSqlRecord &row) { db.LogAfterPost(row, table); })
{
}

void TillPaperMoney::showMessage(const QString &text)
{
    m_hws.ShowMsg(text, Caption);
}

bool TillPaperMoney::connect()
{
    return m_db.ConnectRemoteDB(false);
}

void TillPaperMoney::disconnect()
{
    m_db.DisconnectRemoteDB();
}

PaperMoneyOffice::Till TillPaperMoney::till(qint64 staff) const
{
    PaperMoneyOffice::Till till;
    if (const TPOSSetupClass *settings = m_db.Settings()) {
        till.branch = settings->TillBranchID;
        till.till = settings->TillPOSID;
    }
    till.staff = staff;
    return till;
}

PaperMoneyOffice TillPaperMoney::office(qint64 staff)
{
    return PaperMoneyOffice(m_db.SessionRemote, till(staff),
                            [this](const QString &table, const QSqlRecord &row) { m_db.LogAfterPost(row, table); });
}

std::optional<Money> TillPaperMoney::Check(const QString &serial, const QString &type)
{
    try {
        // A note this till took in a sale whose redemption still waits cannot pay again here.
        if (m_outbox.WaitsForRedemption(type, serial)) {
            showMessage(type + QStringLiteral(" has already been taken at this till and waits to be redeemed."));
            return std::nullopt;
        }
    } catch (const std::exception &exception) {
        m_db.LogException(exception);
    }
    if (!connect())
        return std::nullopt;
    std::optional<Money> value;
    try {
        const PaperMoneyOffice::Note note = office(m_db.UserID.toLongLong()).Find(type, serial);
        if (!note.found)
            showMessage(QStringLiteral("Serial number not recognized, please check and try again."));
        else if (note.redeemed)
            showMessage(type + QStringLiteral(" has already been Redeemed on: ")
                        + QLocale::system().toString(note.redeemedDate, QLocale::ShortFormat));
        else
            value = note.amount;
    } catch (const std::exception &exception) {
        m_db.LogException(exception);
        showMessage(TDMHWS::ExceptionMessage(exception));
    }
    disconnect();
    return value;
}

QString TillPaperMoney::refusal(const QString &type, const QString &serial)
{
    const PaperMoneyOffice::Note note = office(m_db.UserID.toLongLong()).Find(type, serial);
    if (note.found && note.redeemed)
        return type + QStringLiteral(" has already been Redeemed on: ")
            + QLocale::system().toString(note.redeemedDate, QLocale::ShortFormat);
    return QStringLiteral("Unable to Redeem ") + type;
}

TillPaperMoney::Redemption TillPaperMoney::RedeemTendered(const PaperMoneyQueues &queues, QString &refusedType)
{
    m_deferred = false;
    refusedType.clear();
    const QList<QPair<QString, QStringList>> lists = {{PaperMoneyOffice::CreditNote, queues.CreditNotesToRedeem},
                                                      {PaperMoneyOffice::GiftVoucher, queues.GiftVouchersToRedeem}};
    bool any = false;
    for (const auto &list : lists) {
        for (const QString &serial : list.second)
            any = any || !m_redeemed.contains({list.first, serial});
    }
    if (!any)
        return Redemption::Done;

    for (;;) {
        QString refusedText;
        bool reached = connect();
        if (reached) {
            try {
                PaperMoneyOffice notes = office(m_db.UserID.toLongLong());
                const QDateTime now = QDateTime::currentDateTime();
                for (const auto &list : lists) {
                    for (const QString &serial : list.second) {
                        if (m_redeemed.contains({list.first, serial}) || !refusedType.isEmpty())
                            continue;
                        if (notes.Redeem(list.first, serial, now)) {
                            m_redeemed.append({list.first, serial});
                        } else {
                            refusedType = list.first;
                            refusedText = refusal(list.first, serial);
                        }
                    }
                }
            } catch (const std::exception &exception) {
                m_db.LogException(exception);
                reached = false;
            }
        }
        if (!refusedType.isEmpty()) {
            // The note paid another sale meanwhile: this sale is not saved as it stands.
            UndoRedemptions();
            disconnect();
            showMessage(refusedText);
            return Redemption::Refused;
        }
        disconnect();
        if (reached)
            return Redemption::Done;
        if (!m_hws.ShowConfirm(RetryQuestion)) {
            m_deferred = true;
            return Redemption::Deferred;
        }
    }
}

void TillPaperMoney::UndoRedemptions()
{
    m_deferred = false;
    if (m_redeemed.isEmpty())
        return;
    if (!connect()) {
        m_hws.LogException(QStringLiteral("The redemptions of an unsaved sale could not be taken back."));
        return;
    }
    try {
        PaperMoneyOffice notes = office(m_db.UserID.toLongLong());
        while (!m_redeemed.isEmpty()) {
            const auto note = m_redeemed.first();
            if (!notes.UndoRedeem(note.first, note.second))
                m_hws.LogException(QStringLiteral("The redemption of %1 %2 was not taken back.").arg(note.first, note.second));
            m_redeemed.removeFirst();
        }
    } catch (const std::exception &exception) {
        m_db.LogException(exception);
    }
    disconnect();
}

void TillPaperMoney::Sync(const FinishedSale &sale, const PaperMoneyQueues &queues)
{
    // The sale is saved: its redemptions stand.
    QList<QPair<QString, QString>> redeems;
    if (m_deferred) {
        const QList<QPair<QString, QStringList>> lists = {{PaperMoneyOffice::CreditNote, queues.CreditNotesToRedeem},
                                                          {PaperMoneyOffice::GiftVoucher, queues.GiftVouchersToRedeem}};
        for (const auto &list : lists) {
            for (const QString &serial : list.second) {
                if (!m_redeemed.contains({list.first, serial}))
                    redeems.append({list.first, serial});
            }
        }
    }
    m_redeemed.clear();
    const bool deferred = m_deferred;
    m_deferred = false;

    QList<QPair<QString, Money>> issues;
    addIssues(issues, queues.CreditNotesToIssue, PaperMoneyOffice::CreditNote);
    addIssues(issues, queues.GiftVouchersToIssue, PaperMoneyOffice::GiftVoucher);
    if (issues.isEmpty() && redeems.isEmpty()) {
        // Nothing of its own: what earlier sales left waiting goes now if the back office answers.
        SendQueued();
        return;
    }

    const qint64 staff = m_db.UserID.toLongLong();
    if (!deferred) {
        for (;;) {
            bool reached = connect();
            if (reached) {
                try {
                    while (!issues.isEmpty()) {
                        const auto note = issues.first();
                        issue(note.first, note.second, sale.transactionNo, staff, m_db.FirstName,
                              QDateTime::currentDateTime());
                        issues.removeFirst();
                    }
                } catch (const std::exception &exception) {
                    m_db.LogException(exception);
                    reached = false;
                }
            }
            if (reached) {
                // The back office answers: what earlier sales left waiting goes too.
                try {
                    sendQueued();
                } catch (const std::exception &exception) {
                    m_db.LogException(exception);
                }
                disconnect();
                return;
            }
            disconnect();
            if (!m_hws.ShowConfirm(RetryQuestion))
                break;
        }
    }
    queueSale(sale, issues, redeems);
}

void TillPaperMoney::queueSale(const FinishedSale &sale, const QList<QPair<QString, Money>> &issues,
                               const QList<QPair<QString, QString>> &redeems)
{
    QList<PaperMoneyOutbox::Entry> entries;
    const QDateTime now = QDateTime::currentDateTime();
    const auto entry = [&](const QString &kind, const QString &type) {
        PaperMoneyOutbox::Entry item;
        item.kind = kind;
        item.type = type;
        item.transactionNo = sale.transactionNo;
        item.staff = m_db.UserID.toLongLong();
        item.staffName = m_db.FirstName;
        item.queued = now;
        return item;
    };
    for (const auto &note : issues) {
        PaperMoneyOutbox::Entry item = entry(PaperMoneyOutbox::Issue, note.first);
        item.amount = note.second;
        entries << item;
    }
    for (const auto &note : redeems) {
        PaperMoneyOutbox::Entry item = entry(PaperMoneyOutbox::Redeem, note.first);
        item.serial = note.second;
        entries << item;
    }
    if (entries.isEmpty())
        return;
    try {
        m_outbox.Add(entries);
        showMessage(QueuedNotice);
    } catch (const std::exception &exception) {
        m_db.LogException(exception);
        showMessage(QStringLiteral("The credit notes and gift vouchers of this sale could not be kept: ")
                    + TDMHWS::ExceptionMessage(exception));
    }
}

int TillPaperMoney::SendQueued()
{
    try {
        if (m_outbox.Count() == 0)
            return 0;
    } catch (const std::exception &exception) {
        m_db.LogException(exception);
        return 0;
    }
    const int before = m_outbox.Count();
    if (!connect())
        return 0;
    try {
        sendQueued();
    } catch (const std::exception &exception) {
        m_db.LogException(exception);
    }
    disconnect();
    return before - m_outbox.Count();
}

void TillPaperMoney::sendQueued()
{
    for (const PaperMoneyOutbox::Entry &entry : m_outbox.Entries()) {
        if (entry.kind == PaperMoneyOutbox::Issue) {
            // A note no row could be stored for stays queued for the next time.
            if (!issue(entry.type, entry.amount, entry.transactionNo, entry.staff, entry.staffName, entry.queued))
                continue;
        } else if (!office(entry.staff).Redeem(entry.type, entry.serial, entry.queued)) {
            // Redeemed elsewhere since, or gone: the sale stands, the log keeps the case.
            m_hws.LogException(QStringLiteral("The queued redemption of %1 %2 of sale %3: %4")
                                   .arg(entry.type, entry.serial, entry.transactionNo, refusal(entry.type, entry.serial)));
        }
        m_outbox.Remove(entry.id);
    }
}

bool TillPaperMoney::issue(const QString &type, const Money &amount, const QString &transactionNo, qint64 staff,
                           const QString &staffName, const QDateTime &issued)
{
    QString tried;
    const QString serial = office(staff).Issue(type, amount, transactionNo, issued, &tried);
    if (serial.isEmpty()) {
        showMessage(QStringLiteral("%1 could not be issued - SERIAL NO: %2").arg(type, tried));
        return false;
    }
    SaveReceipt(type, serial, amount, staffName);
    ReceiptPrinting(TillPeripheralDevices::ReceiptSiteOf(m_hws)).PrintPaperMoneyReceipt(type, serial);
    return true;
}

QStringList TillPaperMoney::ReceiptLines(const QString &type, const QString &serial, const Money &amount,
                                         const QString &printedBy) const
{
    const QString dashes = ReceiptFile::Dashes();
    QStringList lines = m_text.MemoRctHead;
    ReceiptPrinting(TillPeripheralDevices::ReceiptSiteOf(m_hws)).AddReceiptTitle(lines, QString());
    lines << QString(21, u' ') + type + QStringLiteral(" RECEIPT") << dashes << QString()
          << QStringLiteral("AMOUNT   : ") + MoneyText::amount(amount) << QStringLiteral("SERIAL NO: ") + serial
          << QString() << dashes << QStringLiteral("PRINTED BY: ") + printedBy << dashes;
    lines << m_text.MemoRctFoot;
    lines << serial;  // printed as the barcode
    return lines;
}

bool TillPaperMoney::SaveReceipt(const QString &type, const QString &serial, const Money &amount,
                                 const QString &printedBy)
{
    try {
        ReceiptFile::Save(m_hws.ReceiptsFolder(type), serial, QStringLiteral(".txt"),
                          ReceiptLines(type, serial, amount, printedBy));
        return true;
    } catch (const std::exception &exception) {
        m_hws.LogException(exception);
        showMessage(QStringLiteral("TFormPOS::d_SavePaperMoneyRct") + TDMHWS::ExceptionMessage(exception)
                    + QStringLiteral(" - SERIAL NO: ") + serial);
        return false;
    }
}
