#include "common/dialogs/formmsg.h"

#include "common/dialogs/msgformparts.h"
#include "common/forms/look.h"
#include "platform/messages/messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>

TFormMsg::TFormMsg(QWidget *parent, Layout layout)
    : KeyPreviewDialog(parent)
{
    setObjectName(QStringLiteral("FormMsg"));
    const bool touch = layout == Layout::Touch;
    const MsgFormParts parts = buildMsgForm(this, QStringLiteral("Message"), 517, touch ? 428 : 363,
                                            touch ? 95 : 75);
    Panel1 = parts.title;
    MemoMsg = parts.memo;
    Panel2 = parts.bottom;

    auto *buttons = new QHBoxLayout(Panel2);
    buttons->setContentsMargins(0, 0, 0, 0);
    if (touch) {
        // A touch key: large, a picture and no caption, never taking the keyboard focus.
        auto *button = new QToolButton(Panel2);
        button->setObjectName(QStringLiteral("ButtonOK"));
        button->setAutoRaise(true);
        button->setFixedSize(83, 83);
        button->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
        button->setIconSize(QSize(64, 64));
        button->setFocusPolicy(Qt::NoFocus);
        OKButton = button;
    } else {
        auto *button = new QPushButton(QStringLiteral("OK"), Panel2);
        button->setObjectName(QStringLiteral("BitBtnOK"));
        button->setFixedSize(75, 50);
        button->setFont(Look::verdana(29));
        button->setDefault(true);
        OKButton = button;
    }
    buttons->addWidget(OKButton, 0, Qt::AlignCenter);
    connect(OKButton, &QAbstractButton::clicked, this, &TFormMsg::BitBtnOKClick);
}

int TFormMsg::ShowMsg(const QString &text)
{
    setMemoText(MemoMsg, text);
    return Dialogs::exec(*this);
}

void TFormMsg::SetTitle(const QString &title)
{
    Panel1->setText(title);
}

void TFormMsg::BitBtnOKClick()
{
    accept();
}

bool TFormMsg::FormKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OKButton->click();
        return true;
    default:
        return false;
    }
}

// Compiled with this file, so that a program that links only some of the dialogs gets only
// their meta-objects.
#include "moc_formmsg.cpp"
