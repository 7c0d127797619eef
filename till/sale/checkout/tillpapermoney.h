#pragma once

#include "core/money.h"
#include "till/sale/checkout/finishedsale.h"
#include "till/sale/checkout/papermoneyoffice.h"
#include "till/sale/checkout/papermoneyoutbox.h"
#include "till/sale/checkout/papermoneyqueues.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace Till { class TDMDB; }
class TDMHWS;
struct ReceiptText;

// The till's work on credit notes and gift vouchers, which live on the back office only.
//
// - At tender time a note is looked up (Check).
// - When the cashier confirms the change, just before the sale is saved, the sale's tendered
//   notes are marked redeemed by the sale's transaction number (RedeemTendered), so one note
//   cannot pay two sales at two tills: a note redeemed elsewhere in the meantime stops the
//   save. Each is first held in the till's PAPERMONEYQUEUE, so a redemption whose sale is never
//   saved (the save failed, or the till stopped) is taken back (UndoRedemptions, or the next
//   send).
// - The save writes the sale's work (notes to issue, notes to redeem) into PAPERMONEYQUEUE in
//   the sale's own transaction (SaleRecords). After the save the queue is sent (Sync): each
//   new note is issued with its receipt file, printed at once, and each entry is removed once
//   done. Issues and redemptions carry the sale's key, so work sent again after a stop or a
//   lost answer is recognised by the back office and done once.
// - When the back office cannot be reached the cashier may try again; giving up leaves the
//   work queued for the next start (SendQueued) or a later sale. Waiting redemptions go at the
//   first contact that works (any sale, any check of a note, the start), since until then
//   another till may take the same note; notes waiting to be issued go with a sale of no work
//   of its own only once RetryAfterSeconds have passed since the back office last failed to
//   answer, so a shop whose back office is down sells at full speed.
// - A note printed for an earlier sale (it waited for the back office) is announced to the
//   cashier, and its slip names its sale's number and date.
// - Work of a saved sale the back office refuses (a note redeemed by another sale meanwhile, a
//   sale number that names another sale's note) is told at the till and recorded in the back
//   office's PAPERMONEYREFUSED, never answered with another sale's note.
// - A till on the default identity (its settings damaged) issues and redeems nothing: its
//   notes would carry another till's numbers. Its work waits until the settings are mended.
//
// Every PAPERMONEY row changed is written to the till log.
class TillPaperMoney
{
public:
    enum class Redemption { Done, Deferred, Refused };
    using Clock = std::function<QDateTime()>;
    using RowHook = std::function<void(const QString &tableName, const QSqlRecord &row)>;

    // How long after a failed contact a sale with no work of its own leaves the queue alone.
    static constexpr int RetryAfterSeconds = 5 * 60;

    // clock tells the time of the retry rule (the system clock when empty).
    TillPaperMoney(TDMHWS &hws, Till::TDMDB &db, const ReceiptText &text, Clock clock = {});

    // The note's value when it may be tendered; otherwise the reason has been shown (nothing
    // when the back office could not be reached).
    std::optional<Money> Check(const QString &serial, const QString &type);

    // Marks the tendered notes redeemed. Refused: one of them was not redeemable any more (its
    // message shown, its type in refusedType), and this sale's redemptions are taken back.
    // Deferred: the back office could not be reached and the cashier gave up; the redemptions
    // wait in the queue once the sale is saved.
    Redemption RedeemTendered(const PaperMoneyQueues &queues, QString &refusedType);
    // The sale was not saved after all: its redemptions are taken back.
    void UndoRedemptions();
    // After the save: sends the queue, the sale's own work and what earlier sales left (the
    // cashier asked to retry while the back office cannot be reached). A sale with no work of
    // its own sends the queue only when the retry rule allows.
    void Sync(const FinishedSale &sale);
    // Sends the queued work when the back office can be reached (at start-up: whatever the
    // retry rule says); the number of entries done.
    int SendQueued();

    // The receipt file of a new note, receipts/<type>/<serial>.txt; false when it could not be
    // written (logged and shown).
    // saleNo and saleTime: the sale a note that waited for the back office belongs to, printed
    // under its serial; none for a note printed with its own sale.
    bool SaveReceipt(const QString &type, const QString &serial, const Money &amount, const QString &printedBy,
                     const QString &saleNo = QString(), const QDateTime &saleTime = QDateTime());
    QStringList ReceiptLines(const QString &type, const QString &serial, const Money &amount,
                             const QString &printedBy, const QString &saleNo = QString(),
                             const QDateTime &saleTime = QDateTime()) const;

    PaperMoneyOutbox &Outbox() { return m_outbox; }

    // Told of every back-office row this till stored, right after it is stored and logged. A
    // hook that throws is an answer lost on the way back: tests stop the till there.
    RowHook AfterOfficeRow;

private:
    enum class Sending { All, RedemptionsOnly };

    QString identityRefusal() const;
    bool connect();
    void disconnect();
    PaperMoneyOffice office(qint64 staff);
    PaperMoneyOffice::Till till(qint64 staff) const;
    void showMessage(const QString &text);
    static QString redeemedText(const QString &type, const PaperMoneyOffice::Note &note);
    QString refusal(const QString &type, const QString &serial);
    void hold(const PaperMoneyQueues &queues, const QString &transactionNo);
    // Issues one note with its receipt; false when it stays queued (no row stored: shown).
    // waited: the note belongs to an earlier sale, not the one being finished.
    bool issue(const PaperMoneyOutbox::Entry &entry, bool waited);
    void refuseIssue(PaperMoneyOffice &office, const PaperMoneyOutbox::Entry &entry,
                     const PaperMoneyOffice::IssuedNote &stored);
    void refuseRedemption(PaperMoneyOffice &office, const PaperMoneyOutbox::Entry &entry);
    // Sends the queued entries over the open connection, removing each one done; saleNo is the
    // sale being finished (its notes are not announced). Throws.
    void sendQueued(Sending sending, const QString &saleNo = QString());
    // True when the queue was sent; a failure marks the back office as not answering.
    bool trySendQueued(const QString &saleNo);
    int sendWaiting(const QString &saleNo);

    TDMHWS &m_hws;
    Till::TDMDB &m_db;
    const ReceiptText &m_text;
    Clock m_clock;
    PaperMoneyOutbox m_outbox;
    // The sale being saved: its transaction number, and whether its work waits in the queue.
    QString m_saleKey;
    bool m_deferred = false;
    // When the back office last failed to answer; invalid once it answered again.
    QDateTime m_lastFailure;
};
