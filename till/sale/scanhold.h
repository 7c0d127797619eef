#pragma once

#include "till/foundation/windowkeys.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

// Keeps the scans made while another window is in front of the sale screen. A barcode scanner
// types its code and an Enter (or a Tab, or nothing) into whichever window is in front: over a
// question, a list, a message or the card wait, the characters would be lost (or move a list's
// selection) and the Enter would answer or close the window unread.
//
// Every key of the till passes here first, whatever window it is typed into. A run is the
// characters typed one after the other at a scanner's speed: each key within ScanKeyGapMs of
// the one before by the keyboard's own clock (the key events' time stamps, so a busy till that
// takes its keys late still tells a person from a scanner). Runs apart by no more than
// ScanPauseMs are one burst: a scanner that pauses inside a code, or a touch on a window
// between its keys, splits a code into runs that belong together. An Enter or a Tab that ends
// a run ends the burst as a scan:
//
// - typed into a window that takes no characters (windowKeys() None: messages, questions,
//   lists, the change dialog, the card wait), the characters are held back and the scan is
//   kept; the window stays up for the cashier. An Enter with no run before it reaches the
//   window as always;
// - typed into a window that takes digits (the amount keypads), the burst is a scan only when
//   it looks like a code (looksLikeCode); its characters are taken back out of the entry and
//   the scan kept, so no code is ever taken for an amount. Anything else typed is the amount;
// - a window that takes text (logins, searches, serial numbers) keeps everything;
// - at the sale screen a run is an item typed or scanned there as usual, but a Tab that ends
//   one is the scanner's Enter; a burst begun in a window goes on being held there, so a scan
//   the window closed on arrives whole; and a run typed at the screen whose Enter arrives once
//   a window has opened is taken back out of the entry and kept whole.
//
// Held characters are never dropped: a burst that ends without an Enter (a pause longer than
// ScanPauseMs, another key, or the scanner sending no end at all) keeps what was held as a
// scan when it looks like a code, and otherwise keeps it to be told to the cashier by its
// characters. Characters typed into an entry stay there.
//
// What is kept is handed to handOn once the till waits for the cashier again at the sale
// screen: no window open and the main event loop about to wait, so the work that opened the
// window (a void, saving and printing a sale) has finished first.
class ScanHold : public QObject
{
public:
    // Characters held back from the windows: a whole scan to ring up, or part of one to tell.
    struct Kept
    {
        QString characters;
        bool whole = true;
    };
    using HandOn = std::function<void(const QList<Kept> &kept)>;

    static constexpr qint64 ScanKeyGapMs = ReaderRun::KeyGapMs;
    static constexpr qint64 ScanPauseMs = 500;

    ScanHold(QWidget *screen, HandOn handOn);
    ~ScanHold() override;
    ScanHold(const ScanHold &) = delete;
    ScanHold &operator=(const ScanHold &) = delete;

    // Digits only, as many as a barcode (EAN-8, UPC-A, EAN-13, GTIN-14) or a PLU (its root or
    // whole) has: what a scanner sends and an amount never is.
    static bool looksLikeCode(const QString &text);

    // The characters kept and not handed on yet, in order, with those held of a burst still
    // going on.
    QStringList scans() const;
    // Takes everything kept, a burst still going on ended first; it is then no longer handed on.
    QList<Kept> takeAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Place { Screen, NoInput, Digits, Text };
    // An entry the burst typed into, as it was before: put back when the burst is a scan.
    struct TypedInto
    {
        QPointer<QLineEdit> edit;
        QString text;
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    };

    Place placeOf(const QWidget &widget) const;
    bool keyPress(QWidget *receiver, const QKeyEvent *key);
    bool isScan(Place place, bool tab) const;
    void keepBurstAsScan();
    void endBurst();
    void clearBurst();
    void noteTypedInto(QLineEdit *edit);
    void tillWaits();
    void handOnKept();

    QWidget *m_screen;
    HandOn m_handOn;
    QString m_burst;     // every character of the burst so far, held or typed
    QString m_held;      // those of them held back from the windows
    bool m_inRun = false;     // the last key was a character and the next may go on its run
    bool m_runHeld = false;   // the run going on is held back
    qint64 m_lastKeyAt = 0;
    QList<TypedInto> m_typedInto;
    QTimer m_burstEnd;        // a burst the keyboard has stopped sending ends
    const QKeyEvent *m_lastEvent = nullptr;  // a key the receiver passes up is seen again
    QPointer<QWidget> m_lastReceiver;
    QList<Kept> m_kept;
    bool m_handOnPosted = false;
};
