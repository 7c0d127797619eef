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
                    if (!office.Redeem(note.first, note.second, now, m_saleKey)) {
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
        // Nothing of its own: what earlier sales left waiting goes when the retry rule allows.
        if (m_lastFailure.isValid() && m_clock() < m_lastFailure.addSecs(RetryAfterSeconds))
            return;
        SendQueued();
        return;
    }
    // The cashier gave up on the back office before the save: the work waits.
    if (!deferred) {
        for (;;) {
            if (trySendQueued())
                return;
            if (!m_hws.ShowConfirm(RetryQuestion))
                break;
        }
    }
    showMessage(QueuedNotice);
}

bool TillPaperMoney::trySendQueued()
{
    if (!connect())
        return false;
    bool sent = true;
    try {
        sendQueued();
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
    int before = 0;
    try {
        before = m_outbox.Count();
    } catch (const std::exception &exception) {
        m_db.LogException(exception);
        return 0;
    }
    if (before == 0)
        return 0;
    trySendQueued();
    try {
        return before - m_outbox.Count();
    } catch (const std::exception &exception) {
        m_db.LogException(exception);
        return 0;
    }
}

void TillPaperMoney::sendQueued()
{
    for (const PaperMoneyOutbox::Entry &entry : m_outbox.Entries()) {
        PaperMoneyOffice office = this->office(entry.staff);
        if (entry.kind == PaperMoneyOutbox::Held) {
            // Its sale was never saved: the note is the customer's again.
            if (!office.UndoRedeem(entry.type, entry.serial, entry.transactionNo))
                continue;
        } else if (entry.kind == PaperMoneyOutbox::Issue) {
            // A note no row could be stored for stays queued for the next time.
            if (!issue(entry))
                continue;
        } else if (!office.Redeem(entry.type, entry.serial, entry.queued, entry.transactionNo)) {
            // Redeemed by another sale since, or gone: the sale stands, the log keeps the case.
            m_hws.LogException(QStringLiteral("The queued redemption of %1 %2 of sale %3: %4")
                                   .arg(entry.type, entry.serial, entry.transactionNo, refusal(entry.type, entry.serial)));
        }
        m_outbox.Remove(entry.id);
    }
}

bool TillPaperMoney::issue(const PaperMoneyOutbox::Entry &entry)
{
    QString tried;
    const QString serial =
        office(entry.staff).Issue(entry.type, entry.amount, entry.transactionNo, entry.place, entry.queued, &tried);
    if (serial.isEmpty()) {
        showMessage(QStringLiteral("%1 could not be issued - SERIAL NO: %2").arg(entry.type, tried));
        return false;
    }
    // Also for a note found stored from an earlier attempt: its receipt may never have printed.
    SaveReceipt(entry.type, serial, entry.amount, entry.staffName);
    ReceiptPrinting(TillPeripheralDevices::ReceiptSiteOf(m_hws)).PrintPaperMoneyReceipt(entry.type, serial);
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
