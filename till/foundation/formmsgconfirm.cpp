#include "till/foundation/formmsgconfirm.h"

#include "common/dialogs/msgformparts.h"
#include "platform/messages/messages.h"
#include "till/foundation/touchlook.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTextEdit>

namespace Till {

TFormMsgConfirm::TFormMsgConfirm(QWidget *parent)
    : KeyPreviewDialog(parent)
{
    setObjectName(QStringLiteral("FormMsgConfirm"));
    const MsgFormParts parts = buildMsgForm(this, QStringLiteral("Confirm Message"), 517, 428, 95);
    Panel1 = parts.title;
    MemoMsg = parts.memo;
    Panel2 = parts.bottom;
    Look::fillBackground(Panel1, Qt::white);
    Look::fillBackground(Panel2, Look::paleBlue());

    SpeedButtonYes = TouchLook::pictureKey(Panel2, QStringLiteral("SpeedButtonYes"),
                                           style()->standardIcon(QStyle::SP_DialogYesButton), QStringLiteral("Yes"));
    SpeedButtonNo = TouchLook::pictureKey(Panel2, QStringLiteral("SpeedButtonNo"),
                                          style()->standardIcon(QStyle::SP_DialogNoButton), QStringLiteral("No"));
    auto *buttons = new QHBoxLayout(Panel2);
    buttons->addStretch();
    buttons->addWidget(SpeedButtonYes);
    buttons->addSpacing(100);
    buttons->addWidget(SpeedButtonNo);
    buttons->addStretch();

    connect(SpeedButtonYes, &QAbstractButton::clicked, this, &TFormMsgConfirm::SpeedButtonYesClick);
    connect(SpeedButtonNo, &QAbstractButton::clicked, this, &TFormMsgConfirm::SpeedButtonNoClick);
}

bool TFormMsgConfirm::Execute(const QString &text)
{
    setMemoText(MemoMsg, text);
    Answer = false;
    Dialogs::exec(*this);
    return Answer;
}

void TFormMsgConfirm::SpeedButtonYesClick()
{
    Answer = true;
    accept();
}

void TFormMsgConfirm::SpeedButtonNoClick()
{
    Answer = false;
    reject();
}

bool TFormMsgConfirm::FormKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        SpeedButtonNo->click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;  // a touch question is answered by its keys only
    default:
        return false;
    }
}

} // namespace Till
