#pragma once

#include "common/forms/keypreview.h"
#include "core/money.h"
#include "till/endofday/zdeclaration.h"

#include <QDateTime>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class TDMHWS;
class TFormZReadReport;
class TWaitClass;
namespace Till { class TDMDB; }

// The steps after which a Z read has changed the till's database for good.
enum class ZReadStep {
    Numbered,      // the Z number taken, inside the step that also sets the period aside
    PeriodClosed   // numbered, receipt text stored and period set aside: committed as one
};

// What the Z read needs from outside the window.
struct ZReadOutside
{
    // The declared opening float (the sale screen's GetFloat): -1.00 when none.
    Money openingFloat = Money::fromUnits(-10000);
    // Ends POS once control is back in its event loop: after the period could not be backed
    // up. The sale screen passes PosOutside::current().endProgram.
    std::function<void()> endProgram;
    // The clock of the Z number and the receipt stamps; the system clock when empty.
    std::function<QDateTime()> now;
    // The pause after "Unable to copy sales...": a timer keeping the screen painted; tests
    // put their own in its place.
    std::function<void(int milliseconds)> wait;
    // Told as each step is reached; tests stop the till there. May be left empty.
    std::function<void(ZReadStep step)> reached;
};

// The Z read, closing the till's trading period: the period's takings with the drawer
// declaration (checked once against the theory figures), then the Z report with its Z number
// and receipt, the move of the period's sales to the back office, and the report on screen.
//
// Entry point for the manager menu ("Z-Read" button, after its rights check):
//     bool runZRead(TDMHWS &hws, Till::TDMDB &db, const ZReadOutside &outside, QWidget *parent = nullptr);

// At start-up, once the local database is open: a Z read that closed its period but was
// stopped before its receipt file, print and move to the back office is finished under its own
// number (told to the user). True when one was: the period is closed, so the float is given up.
bool finishStoppedZRead(TDMHWS &hws, Till::TDMDB &db, const ZReadOutside &outside);
// It answers ZReadDone: true when the Z read ran to its end (the menu then closes, and the
// sale screen sets the float to -1.00 and signs the cashier off); false when it was abandoned
// or stopped before anything was numbered (the period stays open and can be read again).
class TFormZRead : public KeyPreviewDialog
{
    Q_OBJECT

public:
    TFormZRead(TDMHWS &hws, Till::TDMDB &db, TFormZReadReport &report, const ZReadOutside &outside,
               QWidget *parent = nullptr);
    ~TFormZRead() override;

    // LoadTotals, UpdateTotals, FormShow, then the window until it closes. False when the
    // period's figures could not be read (the error was shown; nothing was recorded).
    bool Run();
    bool LoadTotals();
    void UpdateTotals();
    void FormShow();
    void FormatDeclared();
    void KeyIn(const QString &key);
    // The declared figure the keypad writes into.
    QLineEdit *ActiveEdit() const { return m_activeEdit; }

    void ButtonConfirmClick();
    void ButtonCloseClick();
    void ButtonPadDotClick();
    void ButtonPadBackClick();
    void ButtonPadDelClick();
    void ButtonPadEnterClick();

    // After acceptance: the report; then, in one transaction of the till's database, the Z
    // number, the receipt text and the period set aside (so a till stopped at any moment has
    // either closed the period under one number or not touched it); then the receipt file and
    // its print. False when the period could not be closed (the step and its error were shown;
    // nothing was numbered or moved).
    bool BuildZReport();
    int d_CreateNextZReadNo(const QDateTime &when);
    // The receipt made again (Print in the report view): a new stamp, a file of its own, the
    // stored text replaced.
    void SaveZReadReceipt(int zNumber);
    // The receipt text into the Z read's ZREADLOG row; a failure is shown and the step goes on.
    void d_SaveZReadLog(const QStringList &lines, int zNumber);
    void MakeZReadReceipt();
    // Offers the set-aside period to the back office and tells the outcome.
    void MoveSales();
    void ShowZReport();
    // The receipt file's name: the stamp and the Z number.
    QString ReceiptName() const;

    bool ZReadDone = false;
    int ZReadNo = 0;
    QString ReceiptStamp;

protected:
    // Return is the keypad's Enter.
    bool FormKeyDown(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_activeEdit = nullptr;
    QLabel *PanelTop = nullptr;
    QAbstractButton *ButtonClose = nullptr;
    QLineEdit *EditZReadFloat = nullptr;
    QLineEdit *EditZReadCash = nullptr;
    QLineEdit *EditZReadCards = nullptr;
    QLineEdit *EditZReadCheques = nullptr;
    QLabel *PanelFloat = nullptr;
    QLabel *PanelPayOuts = nullptr;
    QLabel *PanelPayIns = nullptr;
    QLabel *PanelCheques = nullptr;
    QLabel *PanelCreditNotes = nullptr;
    QLabel *PanelGiftVouchers = nullptr;
    QLabel *PanelCashCards = nullptr;
    QLabel *PanelOverallTotal = nullptr;
    QList<QAbstractButton *> ButtonPadDigits;  // ButtonPad0 ... ButtonPad9, ButtonPad00
    QAbstractButton *ButtonPadDot = nullptr;
    QAbstractButton *ButtonPadBack = nullptr;
    QAbstractButton *ButtonPadDel = nullptr;
    QAbstractButton *ButtonPadEnter = nullptr;
    QAbstractButton *ButtonConfirm = nullptr;

    void finishZRead();
    bool closePeriod(TWaitClass &wait, const QStringList &title, const QStringList &cardLines);
    QStringList receiptLines(const QStringList &title, int zNumber, const QStringList &cardLines) const;
    void saveReceiptFile(const QStringList &lines);
    QDateTime now() const;
    QList<QLineEdit *> declarationEdits() const;

    TDMHWS &m_hws;
    Till::TDMDB &m_db;
    TFormZReadReport &m_report;
    ZReadOutside m_outside;
    std::optional<ZDeclaration> m_declaration;
    QStringList m_receiptLines;  // as stored with the period
    QStringList m_cardLines;     // the card terminal's report for the period
};

bool runZRead(TDMHWS &hws, Till::TDMDB &db, const ZReadOutside &outside, QWidget *parent = nullptr);

// At start-up, once the local database is open: a Z read that closed its period but was
// stopped before its receipt file, print and move to the back office is finished under its own
// number (told to the user). True when one was: the period is closed, so the float is given up.
bool finishStoppedZRead(TDMHWS &hws, Till::TDMDB &db, const ZReadOutside &outside);
