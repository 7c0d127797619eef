#pragma once

#include "platform/messages/messages.h"

#include <QString>

#include <functional>

// What the programs that may run without anybody at the screen share: Harvester started by the
// scheduler, the setup programs started by an installer.
namespace UnattendedRun {
// Called before the QApplication is made: with no display at all (no QT_QPA_PLATFORM, DISPLAY
// or WAYLAND_DISPLAY) the windows are drawn off screen, so the program still starts.
void useOffscreenWithoutDisplay();
// Whether the platform shows windows to a person (neither offscreen nor minimal).
bool hasScreen();
} // namespace UnattendedRun

// The messages of an unattended run: each is written to the standard error output as
// "<program>: <text>". With Boxes::WhenOnScreen the presenter installed before also shows it,
// and asks a question, where there is a screen; otherwise no box waits for anybody and a
// question is answered No. alsoTo, when given, sees every request too. Installs itself while
// alive.
class UnattendedMessages : public MessagePresenter
{
public:
    enum class Boxes { Never, WhenOnScreen };

    UnattendedMessages(const QString &programName, Boxes boxes,
                       std::function<void(const MessageRequest &)> alsoTo = {});
    ~UnattendedMessages() override;
    UnattendedMessages(const UnattendedMessages &) = delete;
    UnattendedMessages &operator=(const UnattendedMessages &) = delete;

    void show(const MessageRequest &request) override;
    bool confirm(const MessageRequest &request) override;

private:
    void write(const MessageRequest &request) const;
    bool boxesShown() const { return m_boxes == Boxes::WhenOnScreen && UnattendedRun::hasScreen(); }

    QString m_programName;
    Boxes m_boxes;
    std::function<void(const MessageRequest &)> m_alsoTo;
    MessagePresenter *m_previous;
};
