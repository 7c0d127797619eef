/*
 * Filters the events of one widget and repaints its field before it signals, so a slot on entered
 * or left finds the new colour already set.
 */
#include "common/forms/focuscolour.h"

#include "common/forms/look.h"

#include <QEvent>
#include <QWidget>

FocusColour::FocusColour(QWidget *widget)
    : QObject(widget)
    , m_widget(widget)
{
    widget->installEventFilter(this);
}

bool FocusColour::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget) {
        if (event->type() == QEvent::FocusIn) {
            Look::fillField(m_widget, Qt::yellow);
            emit entered(m_widget);
        } else if (event->type() == QEvent::FocusOut) {
            Look::fillField(m_widget, Qt::white);
            emit left(m_widget);
        }
    }
    // The base answers false, so the widget still handles its own focus event.
    return QObject::eventFilter(watched, event);
}
