#include "setup/common/unattendedmessages.h"

#include <QGuiApplication>

#include <cstdio>

UnattendedMessages::UnattendedMessages(const QString &programName)
    : m_programName(programName), m_previous(&Messages::presenter())
{
    Messages::setPresenter(this);
}

UnattendedMessages::~UnattendedMessages()
{
    Messages::setPresenter(m_previous);
}

void UnattendedMessages::show(const MessageRequest &request)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(m_programName), qPrintable(request.text));
    std::fflush(stderr);
    if (hasScreen())
        m_previous->show(request);
}

bool UnattendedMessages::confirm(const MessageRequest &request)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(m_programName), qPrintable(request.text));
    return hasScreen() && m_previous->confirm(request);
}

bool UnattendedMessages::hasScreen()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}
