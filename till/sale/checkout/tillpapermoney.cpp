#include "till/sale/checkout/tillpapermoney.h"

#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/peripherals/receiptfile.h"
#include "till/foundation/peripherals/receiptprinting.h"
#include "till/foundation/peripherals/tillperipheraldevices.h"
#include "till/sale/checkout/receipttext.h"
#include "till/sale/checkout/salerecords.h"
#include "till/sale/moneytext.h"

#include <QLocale>
#include <exception>

namespace {

const QString Caption = QStringLiteral("Message");
const QString RetryQuestion = QStringLiteral("Cannot connect to back office, retry?");
const QString QueuedNotice = QStringLiteral("The back office cannot be reached: the credit notes and gift vouchers of "
                                            "this sale are kept at the till and sent when it can be reached.");

// The tendered notes as (type, serial).
QList<QPair<QString, QString>> tenderedNotes(const PaperMoneyQueues &queues)
{
    QList<QPair<QString, QString>> notes;
    for (const QString &serial : queues.CreditNotesToRedeem)
        notes.append({PaperMoneyOffice::CreditNote, serial});
    for (const QString &serial : queues.GiftVouchersToRedeem)
        notes.append({PaperMoneyOffice::GiftVoucher, serial});
    return notes;
}

} // namespace

TillPaperMoney::TillPaperMoney(TDMHWS &hws, Till::TDMDB &db, const ReceiptText &text, Clock clock)
    : m_hws(hws)
    , m_db(db)
    , m_text(text)
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
    , m_outbox(db.SessionLocal, [&db](const QString &table, const QSqlRecord &row) { db.LogAfterPost(row, table); })
{
}

void TillPaperMoney::showMessage(const QString &text)
{
    m_hws.ShowMsg(text, Caption);
}

bool TillPaperMoney::connect()
{
    const bool reached = m_db.ConnectRemoteDB(false);
    m_lastFailure = reached ? QDateTime() : m_clock();
    return reached;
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
    return PaperMoneyOffice(m_db.SessionRemote, till(staff), [this](const QString &table, const QSqlRecord &row) {
        m_db.LogAfterPost(row, table);
        if (AfterOfficeRow)
            AfterOfficeRow(table, row);
    });
}

QString TillPaperMoney::identityRefusal() const
{
    const TPOSSetupClass *settings = m_db.Settings();
    return settings ? settings->PaperMoneyRefusal() : QString();
}

std::optional<Money> TillPaperMoney::Check(const QString &serial, const QString &type)
{
    if (const QString refusal = identityRefusal(); !refusal.isEmpty()) {
        showMessage(refusal);
        return std::nullopt;
    }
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
    try {
        // The back office answers: redemptions this till still owes it go first, so no other
        // till takes a note this till has taken already.
        sendQueued(Sending::RedemptionsOnly);
    } catch (const std::exception &exception) {
        m_db.LogException(exception);
    }
    std::optional<Money> value;
    try {
        const PaperMoneyOffice::Note note = office(m_db.UserID.toLongLong()).Find(type, serial);
        if (!note.found)
            showMessage(QStringLiteral("Serial number not recognized, please check and try again."));
        else if (note.redeemed)
            showMessage(redeemedText(type, note));
        else
            value = note.amount;
    } catch (const std::exception &exception) {
        m_db.LogException(exception);
        showMessage(TDMHWS::ExceptionMessage(exception));
    }
    disconnect();
    return value;
}

QString TillPaperMoney::redeemedText(const QString &type, const PaperMoneyOffice::Note &note)
{
    // Held by a sale another till has not finished: it may yet come back.
    if (note.held)
        return type + QStringLiteral(" is in use at another till, in a sale not finished yet.");
    return type + QStringLiteral(" has already been Redeemed on: ")
        + QLocale::system().toString(note.redeemedDate, QLocale::ShortFormat);
}

QString TillPaperMoney::refusal(const QString &type, const QString &serial)
{
    const PaperMoneyOffice::Note note = office(m_db.UserID.toLongLong()).Find(type, serial);
    if (note.found && note.redeemed)
        return redeemedText(type, note);
    return QStringLiteral("Unable to Redeem ") + type;
}

void TillPaperMoney::hold(const PaperMoneyQueues &queues, const QString &transactionNo)
{
    QList<PaperMoneyOutbox::Entry> entries;
    const QDateTime now = QDateTime::currentDateTime();
    for (const auto &note : tenderedNotes(queues)) {
        PaperMoneyOutbox::Entry entry;
        entry.kind = PaperMoneyOutbox::Held;
        entry.type = note.first;
        entry.serial = note.second;
        entry.transactionNo = transactionNo;
        entry.staff = m_db.UserID.toLongLong();
        entry.staffName = m_db.FirstName;
        entry.queued = now;
        entries << entry;
    }
    m_outbox.Add(entries);
}

TillPaperMoney::Redemption TillPaperMoney::RedeemTendered(const PaperMoneyQueues &queues, QString &refusedType)
{
    m_deferred = false;
    refusedType.clear();
    const QList<QPair<QString, QString>> notes = tenderedNotes(queues);
    if (notes.isEmpty())
        return Redemption::Done;
    try {
        // The key the redemptions carry; held first, so a stop before the save leaves them to
        // be taken back.
        m_saleKey = SaleRecords(m_db).NextTransactionNo();
        hold(queues, m_saleKey);
    } catch (const std::exception &exception) {
        // The save writes the redemptions all the same; none is made ahead of it.
        m_db.LogException(exception);
        m_deferred = true;
        return Redemption::Deferred;
    }

    for (;;) {
        QString refusedText;
        bool reached = connect();
        if (reached) {
            try {
                PaperMoneyOffice office = this->office(m_db.UserID.toLongLong());
                const QDateTime now = QDateTime::currentDateTime();
                for (const auto &note : notes) {
                    // Sent again after a retry, a redemption this sale made already stands.
                    if (!office.Redeem(note.first, note.second, now, m_saleKey, true)) {
                        refusedType = note.first;
                        refusedText = refusal(note.first, note.second);
                        break;
                    }
                }
            } catch (const std::exception &exception) {
                m_db.LogException(exception);
                m_lastFailure = m_clock();
                reached = false;
            }
        }
        if (!refusedType.isEmpty()) {
            // The note paid another sale meanwhile: this sale is not saved as it stands.
            disconnect();
            UndoRedemptions();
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
    QList<PaperMoneyOutbox::Entry> held;
    try {
        for (const PaperMoneyOutbox::Entry &entry : m_outbox.Entries()) {
            if (entry.kind == PaperMoneyOutbox::Held)
                held << entry;
        }
    } catch (const std::exception &exception) {
        m_db.LogException(exception);
        return;
    }
    if (held.isEmpty())
        return;
    if (!connect()) {
        m_hws.LogException(QStringLiteral("The redemptions of an unsaved sale are taken back at the next contact."));
        return;
    }
    try {
        for (const PaperMoneyOutbox::Entry &entry : std::as_const(held)) {
            if (office(entry.staff).UndoRedeem(entry.type, entry.serial, entry.transactionNo))
                m_outbox.Remove(entry.id);
        }
    } catch (const std::exception &exception) {
        m_db.LogException(exception);
    }
    disconnect();
}

void TillPaperMoney::Sync(const FinishedSale &sale)
{
    const bool deferred = m_deferred;
    m_deferred = false;
    bool ownWork = false;
    try {
        ownWork = m_outbox.HasWorkOf(sale.transactionNo);
    } catch (const std::exception &exception) {
        m_db.LogException(exception);
    }
    if (!ownWork) {
        // Nothing of its own: notes earlier sales left to issue go when the retry rule allows;
        // a redemption waiting goes at the first contact that works, for until then another
        // till may take the same note.
        bool redemptionsWait = false;
        try {
            redemptionsWait = m_outbox.HasRedemptions();
        } catch (const std::exception &exception) {
            m_db.LogException(exception);
        }
        if (!redemptionsWait && m_lastFailure.isValid() && m_clock() < m_lastFailure.addSecs(RetryAfterSeconds))
            return;
        sendWaiting(sale.transactionNo);
        return;
    }
    // The cashier gave up on the back office before the save: the work waits.
    if (!deferred) {
        for (;;) {
            if (trySendQueued(sale.transactionNo))
                return;
            if (!m_hws.ShowConfirm(RetryQuestion))
                break;
        }
    }
    showMessage(QueuedNotice);
}

bool TillPaperMoney::trySendQueued(const QString &saleNo)
{
    if (const QString refusal = identityRefusal(); !refusal.isEmpty()) {
        // Work of the till's own numbers waits until its settings are mended.
        m_hws.LogException(QStringLiteral("Credit notes and gift vouchers wait at the till: ") + refusal);
        return false;
    }
    if (!connect())
        return false;
    bool sent = true;
    try {
        sendQueued(Sending::All, saleNo);
    } catch (const std::exception &exception) {
        m_db.LogException(exception);
        m_lastFailure = m_clock();
        sent = false;
    }
    disconnect();
    return sent;
}

int TillPaperMoney::SendQueued()
{
    return sendWaiting(QString());
}

int TillPaperMoney::sendWaiting(const QString &saleNo)
{
    int before = 0;
    try {
        before = m_outbox.Count();
    } catch (const std::exception &exception) {
        m_db.LogException(exception);
        return 0;
    }
    if (before == 0)
        return 0;
    trySendQueued(saleNo);
    try {
        return before - m_outbox.Count();
    } catch (const std::exception &exception) {
        m_db.LogException(exception);
        return 0;
    }
}

void TillPaperMoney::sendQueued(Sending sending, const QString &saleNo)
{
    if (!identityRefusal().isEmpty())
        return;
    for (const PaperMoneyOutbox::Entry &entry : m_outbox.Entries()) {
        PaperMoneyOffice office = this->office(entry.staff);
        if (entry.kind == PaperMoneyOutbox::Held) {
            // Its sale was never saved: the note is the customer's again.
            if (!office.UndoRedeem(entry.type, entry.serial, entry.transactionNo))
                continue;
        } else if (entry.kind == PaperMoneyOutbox::Issue) {
            if (sending == Sending::RedemptionsOnly)
                continue;
            // A note no row could be stored for stays queued for the next time.
            if (!issue(entry, entry.transactionNo != saleNo))
                continue;
        } else if (!office.Redeem(entry.type, entry.serial, entry.queued, entry.transactionNo)) {
            // Redeemed by another sale since, or gone: the sale stands, and one note paid two
            // sales. The back office keeps it for its report; the cashier is told.
            refuseRedemption(office, entry);
        }
        m_outbox.Remove(entry.id);
    }
}

void TillPaperMoney::refuseRedemption(PaperMoneyOffice &office, const PaperMoneyOutbox::Entry &entry)
{
    const PaperMoneyOffice::Redemption other = office.RedemptionOf(entry.type, entry.serial);
    const QLocale locale = QLocale::system();
    QString why;
    if (other.redeemed)
        why = QStringLiteral("it had been redeemed by sale %1 at branch %2, till %3 on %4")
                  .arg(other.transactionNo)
                  .arg(other.branch)
                  .arg(other.till)
                  .arg(locale.toString(other.date, QLocale::ShortFormat));
    else
        why = QStringLiteral("the back office does not know it");
    PaperMoneyOffice::Refusal refusal;
    refusal.kind = PaperMoneyOutbox::Redeem;
    refusal.type = entry.type;
    refusal.serial = entry.serial;
    refusal.transactionNo = entry.transactionNo;
    refusal.sale = entry.queued;
    refusal.otherTransactionNo = other.transactionNo;
    refusal.otherBranch = other.branch;
    refusal.otherTill = other.till;
    refusal.reason = why;
    // Recorded first: a till stopped before the message still leaves the case on record.
    office.RecordRefusal(refusal, entry.staff);
    m_hws.LogException(QStringLiteral("The queued redemption of %1 %2 of sale %3 was refused: %4")
                           .arg(entry.type, entry.serial, entry.transactionNo, why));
    showMessage(QStringLiteral("%1 %2, taken in sale %3 on %4, could not be redeemed: %5.\n\n"
                               "The sale stands as it was saved. The back office keeps a record of it.")
                    .arg(entry.type, entry.serial, entry.transactionNo, locale.toString(entry.queued, QLocale::ShortFormat),
                         why));
}

bool TillPaperMoney::issue(const PaperMoneyOutbox::Entry &entry, bool waited)
{
    PaperMoneyOffice office = this->office(entry.staff);
    const PaperMoneyOffice::IssueOutcome outcome =
        office.Issue({entry.type, entry.amount, entry.transactionNo, entry.place, entry.queued, entry.workKey});
    if (outcome.clash) {
        refuseIssue(office, entry, *outcome.clash);
        return true;
    }
    if (outcome.serial.isEmpty()) {
        showMessage(QStringLiteral("%1 could not be issued - SERIAL NO: %2").arg(entry.type, outcome.lastTried));
        return false;
    }
    const QString serial = outcome.serial;
    const QLocale locale = QLocale::system();
    // A note that waited for the back office comes out during another sale or at the start:
    // the cashier is told whose it is, and its slip names its sale.
    if (waited)
        showMessage(QStringLiteral("Printing %1 %2 of %3 for sale %4 of %5, which waited for the back office.")
                        .arg(entry.type, serial, MoneyText::amount(entry.amount), entry.transactionNo,
                             locale.toString(entry.queued, QLocale::ShortFormat)));
    // Also for a note found stored from an earlier attempt: its receipt may never have printed.
    SaveReceipt(entry.type, serial, entry.amount, entry.staffName, waited ? entry.transactionNo : QString(),
                entry.queued);
    ReceiptPrinting(TillPeripheralDevices::ReceiptSiteOf(m_hws)).PrintPaperMoneyReceipt(entry.type, serial);
    return true;
}

void TillPaperMoney::refuseIssue(PaperMoneyOffice &office, const PaperMoneyOutbox::Entry &entry,
                                 const PaperMoneyOffice::IssuedNote &stored)
{
    const QLocale locale = QLocale::system();
    const QString why = QStringLiteral("the back office holds %1 %2 of %3 for that sale number, issued at branch %4, "
                                       "till %5 on %6 by another sale")
                            .arg(stored.type, stored.serial, MoneyText::amount(stored.amount))
                            .arg(stored.branch)
                            .arg(stored.till)
                            .arg(locale.toString(stored.issuedDate, QLocale::ShortFormat));
    PaperMoneyOffice::Refusal refusal;
    refusal.kind = PaperMoneyOutbox::Issue;
    refusal.type = entry.type;
    refusal.serial = stored.serial;
    refusal.amount = entry.amount;
    refusal.transactionNo = entry.transactionNo;
    refusal.place = entry.place;
    refusal.sale = entry.queued;
    refusal.otherTransactionNo = stored.transactionNo;
    refusal.otherBranch = stored.branch;
    refusal.otherTill = stored.till;
    refusal.reason = why;
    office.RecordRefusal(refusal, entry.staff);
    m_hws.LogException(QStringLiteral("The issue of %1 %2 of sale %3 was refused: %4")
                           .arg(entry.type, MoneyText::amount(entry.amount), entry.transactionNo, why));
    showMessage(QStringLiteral("%1 of %2 for sale %3 on %4 could not be issued: %5.\n\n"
                               "This till numbers its sales as another till did. No note was printed; the back "
                               "office keeps a record of the %2 owed. Please tell your support person.")
                    .arg(entry.type, MoneyText::amount(entry.amount), entry.transactionNo,
                         locale.toString(entry.queued, QLocale::ShortFormat), why));
}

QStringList TillPaperMoney::ReceiptLines(const QString &type, const QString &serial, const Money &amount,
                                         const QString &printedBy, const QString &saleNo,
                                         const QDateTime &saleTime) const
{
    const QString dashes = ReceiptFile::Dashes();
    QStringList lines = m_text.MemoRctHead;
    ReceiptPrinting(TillPeripheralDevices::ReceiptSiteOf(m_hws)).AddReceiptTitle(lines, QString());
    lines << QString(21, u' ') + type + QStringLiteral(" RECEIPT") << dashes << QString()
          << QStringLiteral("AMOUNT   : ") + MoneyText::amount(amount) << QStringLiteral("SERIAL NO: ") + serial;
    if (!saleNo.isEmpty())
        lines << QStringLiteral("SALE NO  : ") + saleNo
              << QStringLiteral("SALE DATE: ") + QLocale::system().toString(saleTime, QLocale::ShortFormat);
    lines << QString() << dashes << QStringLiteral("PRINTED BY: ") + printedBy << dashes;
    lines << m_text.MemoRctFoot;
    lines << serial;  // printed as the barcode
    return lines;
}

bool TillPaperMoney::SaveReceipt(const QString &type, const QString &serial, const Money &amount,
                                 const QString &printedBy, const QString &saleNo, const QDateTime &saleTime)
{
    try {
        ReceiptFile::Save(m_hws.ReceiptsFolder(type), serial, QStringLiteral(".txt"),
                          ReceiptLines(type, serial, amount, printedBy, saleNo, saleTime));
        return true;
    } catch (const std::exception &exception) {
        m_hws.LogException(exception);
        showMessage(QStringLiteral("TFormPOS::d_SavePaperMoneyRct") + TDMHWS::ExceptionMessage(exception)
                    + QStringLiteral(" - SERIAL NO: ") + serial);
        return false;
    }
}
