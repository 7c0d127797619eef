#include "distribution/harvester/polllock.h"

#include "platform/files/paths.h"

const QString PollLock::FileName = QStringLiteral("harvester.lock");
const QString PollLock::Refusal =
    QStringLiteral("Another data poll is running. Please wait until it has finished.");

PollLock::PollLock(const QString &pollFolder)
    : m_file(Paths::join(pollFolder, FileName))
{
    // A run may take long: only a holder that no longer runs makes the lock stale, never its age.
    m_file.setStaleLockTime(0);
}

bool PollLock::tryLock()
{
    return m_file.tryLock(0);
}
