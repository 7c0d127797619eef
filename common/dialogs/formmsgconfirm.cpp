#include "common/dialogs/formmsgconfirm.h"

#include "common/dialogs/msgformparts.h"
#include "common/forms/look.h"
#include "platform/messages/messages.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>

namespace Office {

TFormMsgConfirm::TFormMsgConfirm(QWidget *parent)
    : KeyPreviewDialog(parent)
{
    setObjectName(QStringLiteral("FormMsgConfirm"));
    const MsgFormParts parts = buildMsgForm(this, QStringLiteral("Confirm Message"), 517, 380, 65);
    Panel1 = parts.title;
    MemoMsg = parts.memo;
    Panel2 = parts.bottom;

    const QFont buttonFont = Look::verdana(19);
    const int buttonTop = (65 - 50) / 2;

    BitBtnYes = new QPushButton(QStringLiteral("Yes"), Panel2);
    BitBtnYes->setObjectName(QStringLiteral("BitBtnYes"));
    BitBtnYes->setGeometry(96, buttonTop, 150, 50);
    BitBtnYes->setFont(buttonFont);
    BitBtnYes->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));

    BitBtnNo = new QPushButton(QStringLiteral("No"), Panel2);
    BitBtnNo->setObjectName(QStringLiteral("BitBtnNo"));
    BitBtnNo->setGeometry(272, buttonTop, 150, 50);
    BitBtnNo->setFont(buttonFont);

    connect(BitBtnYes, &QPushButton::clicked, this, &TFormMsgConfirm::BitBtnYesClick);
    connect(BitBtnNo, &QPushButton::clicked, this, &TFormMsgConfirm::BitBtnNoClick);
}

bool TFormMsgConfirm::ShowConfirm(const QString &text)
{
    setMemoText(MemoMsg, text);
    m_yes = false;
    Dialogs::exec(*this);
    return m_yes;
}

void TFormMsgConfirm::BitBtnYesClick()
{
    m_yes = true;
    accept();
}

void TFormMsgConfirm::BitBtnNoClick()
{
    m_yes = false;
    reject();
}

bool TFormMsgConfirm::FormKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused No takes Enter itself; from anywhere else Enter answers Yes.
        if (focusWidget() == BitBtnNo)
            BitBtnNo->click();
        else
            BitBtnYes->click();
        return true;
    case Qt::Key_Escape:
        BitBtnNo->click();
        return true;
    default:
        return false;
    }
}

void TFormMsgConfirm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    BitBtnYes->setFocus();
}

} // namespace Office

// Compiled with this file, so that a program that links only some of the dialogs gets only
// their meta-objects.
#include "moc_formmsgconfirm.cpp"
