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

ScanHold::ScanHold(QWidget *screen, RingUp ringUp)
    : m_screen(screen)
    , m_ringUp(std::move(ringUp))
{
    qApp->installEventFilter(this);
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, &ScanHold::tillWaits);
}

ScanHold::~ScanHold()
{
    qApp->removeEventFilter(this);
}

QStringList ScanHold::takeScans()
{
    return std::exchange(m_scans, {});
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
        resetRun();
        return false;
    }
    // The keyboard's clock in milliseconds; it may wrap, and a key from before the last is no
    // part of its run.
    const qint64 at = qint64(key->timestamp());
    if (at < m_lastKeyAt || at - m_lastKeyAt > ScanKeyGapMs)
        resetRun();

    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (!runEnds(place)) {
            resetRun();
            return false;
        }
        keepRunAsScan();
        return true;
    }
    // A space presses a focused button or ticks a box; no code the till reads holds one.
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint() || text.at(0).isSpace()) {
        resetRun();
        return false;
    }
    m_run += text;
    m_lastKeyAt = at;
    if (place == Place::NoInput || m_runHeld) {
        m_runHeld = true;
        return true;
    }
    // The key goes on into its entry: should the run turn out a scan, it is taken back out.
    if (auto *edit = qobject_cast<QLineEdit *>(receiver)) {
        const bool known = std::any_of(m_typedInto.cbegin(), m_typedInto.cend(),
                                       [edit](const TypedInto &typed) { return typed.edit == edit; });
        if (!known)
            m_typedInto.append({edit, edit->text()});
    }
    return false;
}

bool ScanHold::runEnds(Place place) const
{
    if (m_run.isEmpty())
        return false;
    switch (place) {
    case Place::NoInput:
        return true;
    case Place::Digits:
        return m_runHeld || m_run.size() >= MinScanLength;
    case Place::Screen:
        return m_runHeld;
    case Place::Text:
        break;
    }
    return false;
}

void ScanHold::keepRunAsScan()
{
    for (const TypedInto &typed : std::as_const(m_typedInto)) {
        if (typed.edit)
            typed.edit->setText(typed.before);
    }
    m_scans << m_run;
    resetRun();
}

void ScanHold::resetRun()
{
    m_run.clear();
    m_runHeld = false;
    m_typedInto.clear();
}

void ScanHold::tillWaits()
{
    // Only the program's own event loop, with no window over the sale screen: not a modal
    // window's loop, not a wait for another program, and not the busy pumps of the work itself
    // (which never wait).
    if (m_scans.isEmpty() || m_handOnPosted || QThread::currentThread()->loopLevel() > 1
        || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    m_handOnPosted = true;
    QMetaObject::invokeMethod(this, &ScanHold::handOn, Qt::QueuedConnection);
}

void ScanHold::handOn()
{
    m_handOnPosted = false;
    if (m_scans.isEmpty() || QApplication::activeModalWidget())
        return;
    m_ringUp(takeScans());
}
