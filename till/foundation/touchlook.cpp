#include "till/foundation/touchlook.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProxyStyle>
#include <QToolButton>

namespace {

void setBase(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
}

// Password edits show one "*" per character.
class StarPasswordStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

QColor TouchLook::background()
{
    return QColor(221, 221, 255);
}

QFont TouchLook::verdana(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void TouchLook::fill(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel *TouchLook::titlePanel(QWidget *parent, const QString &objectName, const QString &caption, int height)
{
    auto *panel = new QLabel(caption, parent);
    panel->setObjectName(objectName);
    panel->setFixedHeight(height);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFont(verdana(29, true));
    fill(panel, Qt::white);
    return panel;
}

QAbstractButton *TouchLook::key(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setFixedSize(KeySize, KeySize);
    button->setFont(verdana(caption.size() > 2 ? 19 : 35, true));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QAbstractButton *TouchLook::pictureKey(QWidget *parent, const QString &objectName, const QIcon &picture,
                                       const QString &caption)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(picture);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(48, 48));
    button->setFont(verdana(14, true));
    button->setFixedSize(KeySize, KeySize);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

FocusColour *TouchLook::highlightFocus(QWidget *widget)
{
    return new FocusColour(widget);
}

void TouchLook::passwordStars(QLineEdit *edit)
{
    auto *style = new StarPasswordStyle;
    style->setParent(edit);
    edit->setStyle(style);
    edit->setEchoMode(QLineEdit::Password);
}

QValidator::State UpperCaseValidator::validate(QString &input, int &) const
{
    input = input.toUpper();
    return Acceptable;
}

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
            setBase(m_widget, Qt::yellow);
            emit entered(m_widget);
        } else if (event->type() == QEvent::FocusOut) {
            setBase(m_widget, Qt::white);
            emit left(m_widget);
        }
    }
    return QObject::eventFilter(watched, event);
}
