#include "common/forms/keypreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeyPreview::KeyPreview(QWidget *form, Handler handler)
    : QObject(form), m_form(form), m_handler(std::move(handler))
{
    // Watching the application rather than each control also covers controls made later.
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // isAncestorOf stays within one window: a box shown over the form keeps its keys.
    if (widget != m_form && !m_form->isAncestorOf(widget))
        return false;
    return m_handler(static_cast<QKeyEvent *>(event));
}

void KeyPreview::closeOnEscape(QWidget *form)
{
    new KeyPreview(form, [form](QKeyEvent *event) {
        if (event->key() != Qt::Key_Escape)
            return false;
        form->close();
        return true;
    });
}

KeyPreviewDialog::KeyPreviewDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    new KeyPreview(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
}

bool KeyPreviewDialog::IgnoreEscape(QKeyEvent *event)
{
    return event->key() == Qt::Key_Escape;
}
