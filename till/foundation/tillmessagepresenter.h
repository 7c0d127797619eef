#pragma once

#include "platform/messages/messages.h"

// Shows the till's messages: an information message (TDMHWS::ShowMsg) in the touch message
// form with its caption as title, a question (TDMHWS::ShowConfirm) in the touch confirmation,
// and a warning or error (start-up and database errors, TDMHWS::MsgBox) in a plain system
// message box captioned as asked. Installs itself while alive.
class TillMessagePresenter : public MessagePresenter
{
public:
    TillMessagePresenter();
    ~TillMessagePresenter() override;
    TillMessagePresenter(const TillMessagePresenter &) = delete;
    TillMessagePresenter &operator=(const TillMessagePresenter &) = delete;

    void show(const MessageRequest &request) override;
    bool confirm(const MessageRequest &request) override;

private:
    MessagePresenter *m_previous = nullptr;
};
