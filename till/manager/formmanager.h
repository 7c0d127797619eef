#pragma once

#include "common/forms/keypreview.h"
#include "core/money.h"
#include "till/foundation/reasonlist.h"
#include "till/manager/managerwindows.h"

#include <QString>
#include <QStringList>
#include <optional>

class QAbstractButton;
class QKeyEvent;
class QLabel;
class TDMHWS;
namespace Till { class TDMDB; }

// The manager menu, opened by the sale screen's Manager key: the drawer operations no sale,
// pay out and pay in, the X/Z section switches, and the journal, X read and Z read windows the
// program hands in (ManagerWindows). Every button checks its own right first.
//
// A drawer operation records one drawer event in OPENTILL and OPENTILLZREAD, writes its receipt
// file (receipts/NoSale/<number>.TXT, receipts/PAYOUT/<number>.txt, receipts/PAYIN/<number>.txt
// under the till's work folder, the number being the event's OPENTILL ID) and prints it, which
// opens the drawer. Nothing is written, opened or printed when the event was not recorded.
//
// Made for one showing: the sale screen reads ZReadDone once it is closed.
class TFormManager : public KeyPreviewDialog
{
    Q_OBJECT

public:
    TFormManager(TDMHWS &hws, Till::TDMDB &db, ManagerWindows windows, QWidget *parent = nullptr);

    // Shows the menu modally until it is closed.
    void Execute();

    void ButtonJournalClick();
    void ButtonPayoutClick();
    void ButtonPayinClick();
    void ButtonNoSaleClick();
    void ButtonXReadClick();
    void ButtonXZConfigClick();
    void ButtonZReadClick();
    void ButtonCloseClick();

    // The touch keypad for an amount; on OK its amount (never negative) goes to Amount.
    bool AskAmount(const QString &title, const QString &label, bool allowZero);
    // The receipt files; a file that cannot be written is logged and shown.
    bool d_SaveNoSaleReceipt(const QString &number, const QString &reason);
    bool d_SavePayoutPayInReceipt(const QString &type, const QString &number, const Money &amount,
                                  const QString &reason);

    // The pay out or pay in under way; negative for a pay out once it is recorded.
    Money Amount;
    // A Z read run from this menu was done.
    bool ZReadDone = false;

protected:
    // Only the menu's own Close key closes it; Escape does not.
    bool FormKeyDown(QKeyEvent *event) override { return IgnoreEscape(event); }

private:
    QLabel *PanelTop = nullptr;
    QAbstractButton *ButtonClose = nullptr;
    QAbstractButton *ButtonJournal = nullptr;
    QAbstractButton *ButtonPayout = nullptr;
    QAbstractButton *ButtonPayin = nullptr;
    QAbstractButton *ButtonNoSale = nullptr;
    QAbstractButton *ButtonXRead = nullptr;
    QAbstractButton *ButtonXZConfig = nullptr;
    QAbstractButton *ButtonZRead = nullptr;

    struct Reason
    {
        int id = 0;
        QString name;
    };
    // A pay out ("PAYOUT") or pay in ("PAYIN").
    struct Payment
    {
        QString type;
        QString noneMessage;
        QString keypadTitle;
        QString listTitle;
        bool negative = false;
    };

    // The reasons of a PARAMETERS type as NAME=ID lines by name; none also after a failed query
    // (the data module has shown it).
    QStringList reasonItems(const QString &type);
    ReasonList::Runner reasonRunner();
    // The touch list of the reasons; nothing when it was cancelled or nothing was chosen.
    std::optional<Reason> chooseReason(const QString &type, const QStringList &items, const QString &title);
    void pay(const Payment &payment);
    // Runs an end-of-day window; an error is logged, and shown when show is set.
    template<typename Call>
    void guarded(Call call, bool show);

    TDMHWS &m_hws;
    Till::TDMDB &m_db;
    ManagerWindows m_windows;
};
