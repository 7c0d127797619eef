#pragma once

#include <QLockFile>
#include <QString>

// Keeps two data polls from running at once: a run holds the lock file "harvester.lock" in the
// poll folder while it works. The file names the holding process, so the lock of a run that
// crashed is taken over by the next run instead of blocking it for ever.
class PollLock
{
public:
    static const QString FileName;  // "harvester.lock"
    static const QString Refusal;   // the message of a run that finds another one running

    explicit PollLock(const QString &pollFolder);
    // Takes the lock when no other living run holds it; never waits.
    bool tryLock();
    void unlock() { m_file.unlock(); }

private:
    QLockFile m_file;
};
