#include "till/sale/scanhold.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

ScanHold::ScanHold(QWidget *screen)
    : m_screen(screen)
{
    qApp->installEventFilter(this);
}

ScanHold::~ScanHold()
{
    qApp->removeEventFilter(this);
}

bool ScanHold::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    if (widget->window() == m_screen->window())
        return false;
    if (event->type() == QEvent::Show && widget->isWindow()) {
        // The message's own key handling was set up after this hold: go before it again, so
        // that the scan's Enter is seen here first.
        qApp->installEventFilter(this);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (m_typed.isEmpty())
            return false;
        m_scans << m_typed;
        m_typed.clear();
        return true;
    }
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    m_typed += text;
    return true;
}
