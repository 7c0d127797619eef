#include "till/foundation/touchlook.h"

#include <QDialog>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QToolButton>

namespace {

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

// Room kept free between a caption and its key's edges (the key's frame and bevel).
constexpr int CaptionMargin = 6;
constexpr int SmallestCaptionPixels = 8;

bool fitsInside(const QString &caption, const QFont &font, const QSize &key)
{
    const QRect room(QPoint(), key - QSize(2 * CaptionMargin, 2 * CaptionMargin));
    const QRect needed = QFontMetrics(font).boundingRect(room, Qt::AlignCenter, caption);
    return needed.width() <= room.width() && needed.height() <= room.height();
}

} // namespace

void TouchLook::fitCaption(QAbstractButton *key)
{
    QFont font = key->font();
    if (font.pixelSize() < 0)
        font.setPixelSize(QFontInfo(font).pixelSize());
    while (font.pixelSize() > SmallestCaptionPixels && !fitsInside(key->text(), font, key->size()))
        font.setPixelSize(font.pixelSize() - 1);
    key->setFont(font);
}

bool TouchLook::captionFits(const QAbstractButton *key)
{
    return fitsInside(key->text(), key->font(), key->size());
}

void TouchLook::dialogFrame(QDialog *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Look::fillBackground(dialog, Look::paleBlue());
}

QLabel *TouchLook::titlePanel(QWidget *parent, const QString &objectName, const QString &caption, int height)
{
    auto *panel = new QLabel(caption, parent);
    panel->setObjectName(objectName);
    panel->setFixedHeight(height);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFont(Look::verdana(29, true));
    Look::fillBackground(panel, Qt::white);
    return panel;
}

QAbstractButton *TouchLook::key(QWidget *parent, const QString &objectName, const QString &caption)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setFixedSize(KeySize, KeySize);
    button->setFont(Look::verdana(caption.size() > 2 ? 19 : 35, true));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QAbstractButton *TouchLook::saleKey(QWidget *parent, const QString &objectName, const QString &caption)
{
    QAbstractButton *button = key(parent, objectName, caption);
    button->setFont(Look::verdana(caption.size() > 2 ? 13 : 35, true));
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
    button->setFont(Look::verdana(14, true));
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

bool TouchLook::isReturn(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool TouchLook::returnPressesEnter(const QKeyEvent *event, QAbstractButton *enterKey)
{
    if (!isReturn(event))
        return false;
    enterKey->click();
    return true;
}
