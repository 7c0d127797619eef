#include "platform/process/singleinstance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QUuid>

namespace {

// A key of its own per test, so runs side by side never meet.
QString uniqueKey()
{
    return QStringLiteral("Tradepump test ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

TEST(SingleInstance, OnlyTheFirstInstanceRuns)
{
    const QString key = uniqueKey();
    SingleInstance first(key);
    SingleInstance second(key);
    SingleInstance other(uniqueKey());
    EXPECT_TRUE(first.isFirstInstance());
    EXPECT_FALSE(second.isFirstInstance());
    EXPECT_TRUE(other.isFirstInstance());
}

TEST(SingleInstance, SecondInstanceAsksTheFirstToShow)
{
    const QString key = uniqueKey();
    SingleInstance first(key);
    QSignalSpy shown(&first, &SingleInstance::showRequested);
    SingleInstance second(key);
    ASSERT_TRUE(second.askRunningInstanceToShow());
    ASSERT_TRUE(shown.wait(10000));
    EXPECT_EQ(shown.count(), 1);
    EXPECT_FALSE(first.askRunningInstanceToShow());  // it is the one running
}

TEST(SingleInstance, TheLockGoesWithTheFirstInstance)
{
    const QString key = uniqueKey();
    {
        SingleInstance first(key);
        ASSERT_TRUE(first.isFirstInstance());
    }
    SingleInstance next(key);
    EXPECT_TRUE(next.isFirstInstance());
    SingleInstance late(key);
    EXPECT_FALSE(late.isFirstInstance());
}

TEST(SingleInstance, NobodyToAskWhenTheRunningInstanceDoesNotListen)
{
    // A lock held by an instance whose socket is gone: the request fails instead of hanging.
    const QString key = uniqueKey();
    SingleInstance first(key);
    QLocalServer::removeServer(SingleInstance::serverName(key));
    SingleInstance second(key);
    EXPECT_FALSE(second.askRunningInstanceToShow());
}

TEST(SingleInstance, TakesOverWhatACrashedInstanceLeftBehind)
{
    const QString key = uniqueKey();
    const QString lockFile = QDir::temp().filePath(SingleInstance::serverName(key) + QStringLiteral(".lock"));
    QProcess crashed;
    crashed.start(QStringLiteral(PROCESS_TEST_HELPER), {QStringLiteral("crash"), key});
    ASSERT_TRUE(crashed.waitForFinished(60000));
    ASSERT_EQ(crashed.exitCode(), 0);
    ASSERT_TRUE(QFile::exists(lockFile));  // the crash left its lock and socket behind
    ASSERT_TRUE(QFile::exists(QDir::temp().filePath(SingleInstance::serverName(key))));

    SingleInstance next(key);
    ASSERT_TRUE(next.isFirstInstance());
    QSignalSpy shown(&next, &SingleInstance::showRequested);
    SingleInstance second(key);
    EXPECT_FALSE(second.isFirstInstance());
    ASSERT_TRUE(second.askRunningInstanceToShow());
    EXPECT_TRUE(shown.wait(10000));
}

TEST(SingleInstance, InAFolderOneInstanceRunsWhateverTheEnvironment)
{
    QTemporaryDir till;
    QTemporaryDir otherTemp;
    QTemporaryDir otherHome;
    ASSERT_TRUE(till.isValid() && otherTemp.isValid() && otherHome.isValid());
    const QString key = uniqueKey();
    SingleInstance first(key, till.path());
    ASSERT_TRUE(first.isFirstInstance());
    QSignalSpy shown(&first, &SingleInstance::showRequested);

    // Started by someone else: another temporary folder and another home.
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), otherTemp.path());
    environment.insert(QStringLiteral("HOME"), otherHome.path());
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(PROCESS_TEST_HELPER), {QStringLiteral("second"), key, till.path()});
    ASSERT_TRUE(second.waitForStarted(60000));
    EXPECT_TRUE(shown.wait(60000));
    // The spy's event loop may have seen the helper end already: waitForFinished then says false.
    ASSERT_TRUE(second.state() == QProcess::NotRunning || second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 5);

    // Another folder is another till.
    QTemporaryDir otherTill;
    SingleInstance elsewhere(key, otherTill.path());
    EXPECT_TRUE(elsewhere.isFirstInstance());
}

} // namespace
