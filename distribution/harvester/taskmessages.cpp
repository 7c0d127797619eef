#include "distribution/harvester/taskmessages.h"

#include <cstdio>
#include <utility>

TaskMessages::TaskMessages(std::function<void(const QString &)> dailyLog)
    : m_dailyLog(std::move(dailyLog))
    , m_previous(&Messages::presenter())
{
    Messages::setPresenter(this);
}

TaskMessages::~TaskMessages()
{
    Messages::setPresenter(m_previous);
}

void TaskMessages::show(const MessageRequest &request)
{
    std::fprintf(stderr, "Harvester: %s\n", qPrintable(request.text));
    std::fflush(stderr);
    // ShowMsg has logged its text already; the plain box (with a caption) has not.
    if (!request.caption.isEmpty() && m_dailyLog)
        m_dailyLog(request.text);
}

bool TaskMessages::confirm(const MessageRequest &request)
{
    show(request);
    return false;
}
