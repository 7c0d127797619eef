#include "till/sale/scanhold.h"

#include "till/foundation/windowkeys.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <utility>

ScanHold::ScanHold(QWidget *screen, HandOn handOn)
    : m_screen(screen)
    , m_handOn(std::move(handOn))
{
    m_burstEnd.setSingleShot(true);
    m_burstEnd.setInterval(int(ScanPauseMs));
    connect(&m_burstEnd, &QTimer::timeout, this, &ScanHold::endBurst);
    qApp->installEventFilter(this);
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, &ScanHold::tillWaits);
}

ScanHold::~ScanHold()
{
    qApp->removeEventFilter(this);
}

bool ScanHold::looksLikeCode(const QString &text)
{
    static const int lengths[] = {8, 10, 12, 13, 14};
    return std::find(std::begin(lengths), std::end(lengths), text.size()) != std::end(lengths)
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QStringList ScanHold::scans() const
{
    QStringList characters;
    for (const Kept &kept : m_kept)
        characters << kept.characters;
    if (!m_held.isEmpty())
        characters << m_held;
    return characters;
}

QList<ScanHold::Kept> ScanHold::takeAll()
{
    endBurst();
    return std::exchange(m_kept, {});
}

ScanHold::Place ScanHold::placeOf(const QWidget &widget) const
{
    const QWidget *window = widget.window();
    if (window == m_screen->window())
        return Place::Screen;
    switch (windowKeys(*window)) {
    case WindowKeys::Digits:
        return Place::Digits;
    case WindowKeys::Text:
        return Place::Text;
    case WindowKeys::None:
        break;
    }
    return Place::NoInput;
}

bool ScanHold::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (event->type() == QEvent::Show && widget->isWindow()) {
        // The new window's own key handling was set up after this hold: go before it again.
        qApp->installEventFilter(this);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    // A key its receiver did not take goes on to the parents: it was counted once already.
    if (key == m_lastEvent && m_lastReceiver && widget != m_lastReceiver && widget->isAncestorOf(m_lastReceiver))
        return false;
    m_lastEvent = key;
    m_lastReceiver = widget;
    return keyPress(widget, key);
}

bool ScanHold::keyPress(QWidget *receiver, const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return false;  // a scanner's capital letters come with Shift
    default:
        break;
    }
    const Place place = placeOf(*receiver);
    if (place == Place::Text || key->isAutoRepeat()) {
        endBurst();
        return false;
    }
    // The keyboard's clock in milliseconds; it may wrap, and a key from before the last is no
    // part of its burst.
    const qint64 at = qint64(key->timestamp());
    if (!m_burst.isEmpty()) {
        if (at < m_lastKeyAt || at - m_lastKeyAt > ScanPauseMs) {
            endBurst();
        } else if (!ReaderRun::follows(m_lastKeyAt, at)) {
            // A pause: the burst may go on, but the next key begins a run of its own.
            m_inRun = false;
            m_runHeld = false;
        }
    }

    const bool tab = key->key() == Qt::Key_Tab;
    if (tab || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (m_inRun && isScan(place, tab)) {
            keepBurstAsScan();
            return true;
        }
        // A person's Enter: what was typed is the window's, what was held is kept.
        endBurst();
        return false;
    }
    // A space presses a focused button or ticks a box; no code the till reads holds one.
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint() || text.at(0).isSpace()) {
        endBurst();
        return false;
    }
    m_burst += text;
    m_inRun = true;
    m_lastKeyAt = at;
    m_burstEnd.start();
    if (place == Place::NoInput || m_runHeld) {
        m_runHeld = true;
        m_held += text;
        return true;
    }
    // The key goes on into its entry: should the burst turn out a scan, it is taken back out.
    if (auto *edit = qobject_cast<QLineEdit *>(receiver))
        noteTypedInto(edit);
    return false;
}

bool ScanHold::isScan(Place place, bool tab) const
{
    if (m_burst.isEmpty())
        return false;
    // Characters held back from a window are the scanner's, and so is their end.
    if (!m_held.isEmpty())
        return true;
    switch (place) {
    case Place::NoInput:
        return true;
    case Place::Digits:
        return looksLikeCode(m_burst);
    case Place::Screen:
        // The sale screen's Enter looks the entry up itself; a Tab would only move the focus.
        return tab;
    case Place::Text:
        break;
    }
    return false;
}

void ScanHold::noteTypedInto(QLineEdit *edit)
{
    const bool known = std::any_of(m_typedInto.cbegin(), m_typedInto.cend(),
                                   [edit](const TypedInto &typed) { return typed.edit == edit; });
    if (known)
        return;
    TypedInto typed{edit, edit->text(), edit->cursorPosition()};
    if (edit->hasSelectedText()) {
        typed.selectionStart = edit->selectionStart();
        typed.selectionLength = int(edit->selectedText().size());
    }
    m_typedInto.append(typed);
}

void ScanHold::keepBurstAsScan()
{
    // The entries are left as they were, a selected starting value still selected, so the
    // next key typed replaces it.
    for (const TypedInto &typed : std::as_const(m_typedInto)) {
        if (!typed.edit)
            continue;
        typed.edit->setText(typed.text);
        if (typed.selectionStart >= 0)
            typed.edit->setSelection(typed.selectionStart, typed.selectionLength);
        else
            typed.edit->setCursorPosition(typed.cursor);
    }
    m_kept << Kept{m_burst, true};
    clearBurst();
}

void ScanHold::endBurst()
{
    if (!m_held.isEmpty()) {
        // A code sent with no end is rung up; anything less is told, never rung up as a code.
        const bool whole = m_held.size() == m_burst.size() && looksLikeCode(m_held);
        m_kept << Kept{m_held, whole};
    }
    clearBurst();
}

void ScanHold::clearBurst()
{
    m_burst.clear();
    m_held.clear();
    m_inRun = false;
    m_runHeld = false;
    m_typedInto.clear();
    m_burstEnd.stop();
}

void ScanHold::tillWaits()
{
    // Only the program's own event loop, with no window over the sale screen: not a modal
    // window's loop, not a wait for another program, and not the busy pumps of the work itself
    // (which never wait).
    if (m_kept.isEmpty() || m_handOnPosted || QThread::currentThread()->loopLevel() > 1
        || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    m_handOnPosted = true;
    QMetaObject::invokeMethod(this, &ScanHold::handOnKept, Qt::QueuedConnection);
}

void ScanHold::handOnKept()
{
    m_handOnPosted = false;
    if (m_kept.isEmpty() || QApplication::activeModalWidget())
        return;
    m_handOn(std::exchange(m_kept, {}));
}
