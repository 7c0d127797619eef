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
//   work queued for the next start (SendQueued) or a later sale. A sale with no work of its
//   own sends what waits only once RetryAfterSeconds have passed since the back office last
//   failed to answer, so a shop whose back office is down sells at full speed.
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
    bool SaveReceipt(const QString &type, const QString &serial, const Money &amount, const QString &printedBy);
    QStringList ReceiptLines(const QString &type, const QString &serial, const Money &amount,
                             const QString &printedBy) const;

    PaperMoneyOutbox &Outbox() { return m_outbox; }

    // Told of every back-office row this till stored, right after it is stored and logged. A
    // hook that throws is an answer lost on the way back: tests stop the till there.
    RowHook AfterOfficeRow;

private:
    bool connect();
    void disconnect();
    PaperMoneyOffice office(qint64 staff);
    PaperMoneyOffice::Till till(qint64 staff) const;
    void showMessage(const QString &text);
    QString refusal(const QString &type, const QString &serial);
    void hold(const PaperMoneyQueues &queues, const QString &transactionNo);
    // Issues one note with its receipt; false when no row was stored (shown).
    bool issue(const PaperMoneyOutbox::Entry &entry);
    // Sends every queued entry over the open connection, removing each one done. Throws.
    void sendQueued();
    // True when the queue was sent; a failure marks the back office as not answering.
    bool trySendQueued();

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
