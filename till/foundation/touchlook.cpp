#include "till/foundation/touchlook.h"

#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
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

void TouchLook::dialogFrame(QDialog *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    fill(dialog, background());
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

QAbstractButton *TouchLook::closeKey(QLabel *titlePanel, QWidget *atLeft)
{
    QAbstractButton *button = pictureKey(titlePanel, QStringLiteral("ButtonClose"),
                                         titlePanel->style()->standardIcon(QStyle::SP_DialogCloseButton),
                                         QStringLiteral("Close"));
    auto *row = new QHBoxLayout(titlePanel);
    row->setContentsMargins(6, 6, 6, 6);
    if (atLeft)
        row->addWidget(atLeft);
    row->addStretch();
    row->addWidget(button);
    return button;
}

QList<QAbstractButton *> TouchLook::digitKeys(QWidget *parent, QGridLayout *pad)
{
    QList<QAbstractButton *> keys;
    for (int digit = 0; digit <= 9; ++digit)
        keys.append(key(parent, QStringLiteral("ButtonPad%1").arg(digit), QString::number(digit)));
    keys.append(key(parent, QStringLiteral("ButtonPad00"), QStringLiteral("00")));
    const int rows[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            pad->addWidget(keys[rows[row][column]], row, column);
    }
    pad->addWidget(keys[0], 3, 0);
    pad->addWidget(keys[10], 3, 1);
    return keys;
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
