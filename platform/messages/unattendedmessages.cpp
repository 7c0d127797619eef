/*
 * Writes each message to the standard error output and, where boxes are wanted and a screen
 * exists, hands it on to the presenter that was current before. The constructor remembers that
 * presenter and takes its place, and the destructor puts it back. Objects of this kind must
 * therefore end in reverse order of their creation, and the earlier presenter must outlive them.
 */
#include "platform/messages/unattendedmessages.h"

#include <QGuiApplication>

#include <cstdio>
#include <utility>

void UnattendedRun::useOffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool UnattendedRun::hasScreen()
{
    // The platform name is known only once the application object exists, so ask after that.
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

UnattendedMessages::UnattendedMessages(const QString &programName, Boxes boxes,
                                       std::function<void(const MessageRequest &)> alsoTo)
    : m_programName(programName)
    , m_boxes(boxes)
    , m_alsoTo(std::move(alsoTo))
    , m_previous(&Messages::presenter())
{
    Messages::setPresenter(this);
}

UnattendedMessages::~UnattendedMessages()
{
    Messages::setPresenter(m_previous);
}

void UnattendedMessages::show(const MessageRequest &request)
{
    // Written first, so the text is already out while a box waits for an answer.
    write(request);
    if (boxesShown())
        m_previous->show(request);
}

bool UnattendedMessages::confirm(const MessageRequest &request)
{
    write(request);
    return boxesShown() && m_previous->confirm(request);
}

void UnattendedMessages::write(const MessageRequest &request) const
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(m_programName), qPrintable(request.text));
    std::fflush(stderr);
    if (m_alsoTo)
        m_alsoTo(request);
}
