#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

// Keeps the scans made while another window is in front of the sale screen. A barcode scanner
// types its code and an Enter into whichever window is in front: over a question, a list, a
// message or the card wait, the characters would be lost (or move a list's selection) and the
// Enter would answer or close the window unread.
//
// Every key of the till passes here first, whatever window it is typed into. A run is the
// characters typed one after the other at a scanner's speed: each key within ScanKeyGapMs of
// the one before by the keyboard's own clock (the key events' time stamps, so a busy till that
// takes its keys late still tells a person from a scanner). An Enter that ends a run is a scan:
//
// - typed into a window that takes no characters (windowKeys() None: messages, questions,
//   lists, the change dialog, the card wait), the run's characters are held back and the scan
//   is kept; the window stays up for the cashier. An Enter with no run before it reaches the
//   window as always;
// - typed into a window that takes digits (the amount keypads), the run is a scan only when it
//   has at least MinScanLength characters; its characters are taken back out of the entry and
//   the scan kept, so no code is ever taken for an amount. Slower keys, or a shorter run, are
//   the window's own;
// - a window that takes text (logins, searches, serial numbers) keeps everything;
// - at the sale screen a run is an item typed or scanned there as usual; but a run begun in a
//   window goes on being held there, so a scan the window closed on arrives whole; and a run
//   typed at the screen whose Enter arrives once a window has opened is taken back out of the
//   entry and kept whole.
//
// The kept scans are handed to ringUp once the till waits for the cashier again at the sale
// screen: no window open and the main event loop about to wait, so the work that opened the
// window (a void, saving and printing a sale) has finished first.
class ScanHold : public QObject
{
public:
    using RingUp = std::function<void(const QStringList &codes)>;

    static constexpr qint64 ScanKeyGapMs = 50;
    static constexpr int MinScanLength = 4;

    ScanHold(QWidget *screen, RingUp ringUp);
    ~ScanHold() override;
    ScanHold(const ScanHold &) = delete;
    ScanHold &operator=(const ScanHold &) = delete;

    // The scans kept and not handed on yet, in order.
    const QStringList &scans() const { return m_scans; }
    // Takes the kept scans, which are then no longer handed on.
    QStringList takeScans();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Place { Screen, NoInput, Digits, Text };
    struct TypedInto
    {
        QPointer<QLineEdit> edit;
        QString before;
    };

    Place placeOf(const QWidget &widget) const;
    bool keyPress(QWidget *receiver, const QKeyEvent *key);
    bool runEnds(Place place) const;
    void keepRunAsScan();
    void resetRun();
    void tillWaits();
    void handOn();

    QWidget *m_screen;
    RingUp m_ringUp;
    QString m_run;
    qint64 m_lastKeyAt = 0;
    bool m_runHeld = false;                  // some of the run was held back from a window
    QList<TypedInto> m_typedInto;            // entries the run went into, as they were before it
    const QKeyEvent *m_lastEvent = nullptr;  // a key the receiver passes up is seen again
    QPointer<QWidget> m_lastReceiver;
    QStringList m_scans;
    bool m_handOnPosted = false;
};
