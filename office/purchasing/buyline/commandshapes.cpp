#include "office/purchasing/buyline/commandshapes.h"

#include <QEvent>
#include <QStyle>
#include <QToolButton>

namespace {

const char *const litProperty = "lit";

// Colour 16768477 of the old forms, and the lit shape's blue.
const QString shapeStyle = QStringLiteral(
    "QToolButton { background-color: rgb(221, 221, 255); border: 1px solid rgb(160, 160, 220); border-radius: 10px; }"
    "QToolButton[lit=\"true\"] { background-color: blue; color: white; border-color: navy; }");

} // namespace

CommandShapes::CommandShapes(QObject *parent)
    : QObject(parent)
{
}

void CommandShapes::add(QToolButton *button)
{
    button->setAutoRaise(false);
    button->setStyleSheet(shapeStyle);
    button->setProperty(litProperty, false);
    button->installEventFilter(this);
    m_buttons.append(button);
}

void CommandShapes::clear()
{
    for (QToolButton *button : std::as_const(m_buttons))
        light(button, false);
}

bool CommandShapes::isLit(const QToolButton *button)
{
    return button->property(litProperty).toBool();
}

bool CommandShapes::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QToolButton *>(watched);
    if (button && m_buttons.contains(button)) {
        if (event->type() == QEvent::Enter) {
            clear();
            light(button, true);
        } else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide) {
            light(button, false);
        }
    }
    return QObject::eventFilter(watched, event);
}

void CommandShapes::light(QToolButton *button, bool lit)
{
    if (isLit(button) == lit)
        return;
    button->setProperty(litProperty, lit);
    // A property selector takes effect only when the style is applied again.
    button->style()->unpolish(button);
    button->style()->polish(button);
    button->update();
}
