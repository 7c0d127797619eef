#include "till/foundation/tillmessagepresenter.h"

#include "common/dialogs/formmsg.h"
#include "till/foundation/formmsgconfirm.h"
#include "platform/messages/messageicon.h"

#include <QMessageBox>

TillMessagePresenter::TillMessagePresenter()
    : m_previous(&Messages::presenter())
{
    Messages::setPresenter(this);
}

TillMessagePresenter::~TillMessagePresenter()
{
    if (&Messages::presenter() == this)
        Messages::setPresenter(m_previous);
}

// A failure to show propagates: TDMHWS logs it and goes on.
void TillMessagePresenter::show(const MessageRequest &request)
{
    if (request.kind == MessageKind::Information) {
        TFormMsg form(nullptr, TFormMsg::Layout::Touch);
        form.SetTitle(request.caption.isEmpty() ? QStringLiteral("Message") : request.caption);
        form.ShowMsg(request.text);
        return;
    }
    QMessageBox box(messageBoxIcon(request.kind), request.caption, request.text, QMessageBox::Ok);
    Dialogs::exec(box);
}

bool TillMessagePresenter::confirm(const MessageRequest &request)
{
    Till::TFormMsgConfirm form;
    return form.Execute(request.text);
}
