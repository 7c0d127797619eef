#pragma once

#include "platform/messages/messages.h"

#include <QString>

// The messages of a setup run from an installer's answer file: each also goes to the standard
// error output, and on a screen-less (offscreen) platform no box waits for a person. Installs
// itself while alive.
class UnattendedMessages : public MessagePresenter
{
public:
    explicit UnattendedMessages(const QString &programName);
    ~UnattendedMessages() override;
    UnattendedMessages(const UnattendedMessages &) = delete;
    UnattendedMessages &operator=(const UnattendedMessages &) = delete;

    void show(const MessageRequest &request) override;
    bool confirm(const MessageRequest &request) override;

private:
    static bool hasScreen();

    QString m_programName;
    MessagePresenter *m_previous;
};
