#include "distribution/harvester/polllock.h"

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PollLock, ASecondRunIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PollLock first(folder.path());
    PollLock second(folder.path());
    ASSERT_TRUE(first.tryLock());
    EXPECT_FALSE(second.tryLock());
    first.unlock();
    EXPECT_TRUE(second.tryLock());
}

TEST(PollLock, TheLockOfACrashedRunIsTakenOver)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // What a run that crashed leaves: a lock naming a process that no longer exists.
    QFile stale(folder.filePath(PollLock::FileName));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("2147483600\nHarvester\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();

    PollLock next(folder.path());
    EXPECT_TRUE(next.tryLock());
}
