#pragma once

#include "platform/messages/messages.h"

#include <functional>

// The messages of an unattended data poll: nobody is there to close a box, so none is shown.
// Each goes to the standard error output, and a box the program's own message calls do not log
// (the plain system box, which carries the program's caption) to the daily log as well.
// A question is answered No. Installs itself while alive.
class TaskMessages : public MessagePresenter
{
public:
    explicit TaskMessages(std::function<void(const QString &)> dailyLog);
    ~TaskMessages() override;
    TaskMessages(const TaskMessages &) = delete;
    TaskMessages &operator=(const TaskMessages &) = delete;

    void show(const MessageRequest &request) override;
    bool confirm(const MessageRequest &request) override;

private:
    std::function<void(const QString &)> m_dailyLog;
    MessagePresenter *m_previous;
};
