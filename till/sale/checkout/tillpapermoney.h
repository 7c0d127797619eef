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
#include <optional>

namespace Till { class TDMDB; }
class TDMHWS;
struct ReceiptText;

// The till's work on credit notes and gift vouchers, which live on the back office only.
//
// - At tender time a note is looked up (Check).
// - When the cashier confirms the change, just before the sale is saved, the sale's tendered
//   notes are marked redeemed (RedeemTendered), so one note cannot pay two sales at two tills:
//   a note redeemed elsewhere in the meantime stops the save. A save that fails afterwards
//   takes the redemptions back (UndoRedemptions).
// - Once the sale is saved its new notes are issued, each with its receipt file, printed at
//   once (Sync).
// - When the back office cannot be reached the cashier may try again; giving up keeps the
//   sale's remaining work in the till's PAPERMONEYQUEUE, sent at start-up and after every
//   later sale, whatever it holds, once the back office answers (SendQueued).
//
// Every PAPERMONEY row changed is written to the till log.
class TillPaperMoney
{
public:
    enum class Redemption { Done, Deferred, Refused };

    TillPaperMoney(TDMHWS &hws, Till::TDMDB &db, const ReceiptText &text);

    // The note's value when it may be tendered; otherwise the reason has been shown (nothing
    // when the back office could not be reached).
    std::optional<Money> Check(const QString &serial, const QString &type);

    // Marks the tendered notes redeemed. Refused: one of them was not redeemable any more (its
    // message shown, its type in refusedType), and this sale's redemptions are taken back.
    // Deferred: the back office could not be reached and the cashier gave up; what is left
    // waits in the queue once the sale is saved.
    Redemption RedeemTendered(const PaperMoneyQueues &queues, QString &refusedType);
    // The sale was not saved after all: its redemptions are taken back.
    void UndoRedemptions();
    // After the save: issues the sale's new notes (or queues the sale's work), then sends what
    // waits in the queue; a sale with no notes of its own still sends the queue.
    void Sync(const FinishedSale &sale, const PaperMoneyQueues &queues);
    // Sends the queued work when the back office can be reached; the number of entries done.
    int SendQueued();

    // The receipt file of a new note, receipts/<type>/<serial>.txt; false when it could not be
    // written (logged and shown).
    bool SaveReceipt(const QString &type, const QString &serial, const Money &amount, const QString &printedBy);
    QStringList ReceiptLines(const QString &type, const QString &serial, const Money &amount,
                             const QString &printedBy) const;

    PaperMoneyOutbox &Outbox() { return m_outbox; }

private:
    bool connect();
    void disconnect();
    PaperMoneyOffice office(qint64 staff);
    PaperMoneyOffice::Till till(qint64 staff) const;
    void showMessage(const QString &text);
    QString refusal(const QString &type, const QString &serial);
    // Issues one note with its receipt; false when no row was stored (shown).
    bool issue(const QString &type, const Money &amount, const QString &transactionNo, qint64 staff,
               const QString &staffName, const QDateTime &issued);
    void queueSale(const FinishedSale &sale, const QList<QPair<QString, Money>> &issues,
                   const QList<QPair<QString, QString>> &redeems);
    void sendQueued();

    TDMHWS &m_hws;
    Till::TDMDB &m_db;
    const ReceiptText &m_text;
    PaperMoneyOutbox m_outbox;
    // This sale's notes redeemed so far (type, serial), and whether the rest waits in the queue.
    QList<QPair<QString, QString>> m_redeemed;
    bool m_deferred = false;
};
