#pragma once

#include "platform/messages/messages.h"

// Shows the system's messages in the back office's own boxes: a request without caption in
// TFormMsg, a question without caption in Office::TFormMsgConfirm. A request with a caption is a plain
// system message box (start-up and database errors), captioned with it.
// Installs itself while alive; the previous presenter comes back when it ends.
class MessageFormPresenter : public MessagePresenter
{
public:
    MessageFormPresenter();
    ~MessageFormPresenter() override;
    MessageFormPresenter(const MessageFormPresenter &) = delete;
    MessageFormPresenter &operator=(const MessageFormPresenter &) = delete;

    void show(const MessageRequest &request) override;
    bool confirm(const MessageRequest &request) override;

private:
    MessagePresenter *m_previous = nullptr;
};
