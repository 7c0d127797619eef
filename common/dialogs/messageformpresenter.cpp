#include "common/dialogs/messageformpresenter.h"

#include "common/dialogs/formmsg.h"
#include "common/dialogs/formmsgconfirm.h"
#include "platform/messages/messageicon.h"

#include <QMessageBox>
#include <exception>

MessageFormPresenter::MessageFormPresenter()
    : m_previous(&Messages::presenter())
{
    Messages::setPresenter(this);
}

MessageFormPresenter::~MessageFormPresenter()
{
    if (&Messages::presenter() == this)
        Messages::setPresenter(m_previous);
}

void MessageFormPresenter::show(const MessageRequest &request)
{
    // A box that cannot be made or shown is passed over: the caller has logged the text.
    try {
        if (request.caption.isEmpty()) {
            TFormMsg form;
            form.ShowMsg(request.text);
            return;
        }
        QMessageBox box(messageBoxIcon(request.kind), request.caption, request.text, QMessageBox::Ok);
        Dialogs::exec(box);
    } catch (const std::exception &) {
    }
}

bool MessageFormPresenter::confirm(const MessageRequest &request)
{
    try {
        if (request.caption.isEmpty()) {
            Office::TFormMsgConfirm form;
            return form.ShowConfirm(request.text);
        }
        QMessageBox box(QMessageBox::Question, request.caption, request.text,
                        QMessageBox::Yes | QMessageBox::No);
        return Dialogs::exec(box) == QMessageBox::Yes;
    } catch (const std::exception &) {
        return false;
    }
}
