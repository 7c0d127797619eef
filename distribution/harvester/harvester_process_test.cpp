// Harvester as the scheduler starts it: "Harvester task", without a display, ends by itself
// with an exit code that tells how the run went, and a run that finds another one running is
// refused without touching anything.

#include "distribution/harvester/polllock.h"

#include "distribution/harvester/testing/officefolder.h"
#include "testsupport/qstringprinter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Finished
{
    int exitCode = -1;
    QString errorOutput;
};

class HarvesterProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        pollFolder = makeOfficeFolder(folder.path(), QStringLiteral(BRISKO_DEMO_FILE)) + "harvester/";
        tillRoot = folder.filePath("tills/TILL1/");
        ASSERT_TRUE(QDir().mkpath(tillRoot + "Images"));
        ASSERT_TRUE(QDir().mkpath(tillRoot + "HARVESTER"));
    }

    void writeTills(const QString &lines)
    {
        QFile file(pollFolder + "Tills.txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines.toUtf8());
    }

    // Starts "Harvester task" with no display and waits for it to end by itself.
    Finished runTask()
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
        environment.insert("PROGRAMDATA", folder.filePath("programdata"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(HARVESTER_PATH), {"task"});
        Finished finished;
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            return finished;
        }
        finished.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
        finished.errorOutput = QString::fromLocal8Bit(process.readAllStandardError());
        return finished;
    }

    QTemporaryDir folder;
    QString pollFolder;
    QString tillRoot;
};

TEST_F(HarvesterProcessTest, ATaskRunEndsByItselfWithTheRightExitCode)
{
    writeTills("TILL1=" + tillRoot + "\r\n");
    const Finished clean = runTask();
    EXPECT_EQ(clean.exitCode, 0) << clean.errorOutput.toStdString();
    EXPECT_TRUE(clean.errorOutput.contains("Finished Polling Data!  Found: 0 Error(s)!"));
    EXPECT_TRUE(QFile::exists(tillRoot + "HARVESTER/harvester.zip"));
    EXPECT_TRUE(QFile::exists(tillRoot + "HARVESTER/updateok.txt"));

    writeTills("TILL1=" + tillRoot + "\r\nGONE=" + folder.filePath("tills/GONE/") + "\r\n");
    const Finished withErrors = runTask();
    EXPECT_EQ(withErrors.exitCode, 1) << withErrors.errorOutput.toStdString();
    EXPECT_TRUE(withErrors.errorOutput.contains("Found: 3 Error(s)!"));
}

TEST_F(HarvesterProcessTest, OfTwoRunsAtOnceTheSecondIsRefusedAndTouchesNothing)
{
    writeTills("TILL1=" + tillRoot + "\r\n");
    PollLock running(pollFolder);  // a run in progress
    ASSERT_TRUE(running.tryLock());

    const Finished refused = runTask();
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.errorOutput.contains(PollLock::Refusal)) << refused.errorOutput.toStdString();
    EXPECT_TRUE(QDir(tillRoot + "HARVESTER").isEmpty());
    EXPECT_FALSE(QDir(pollFolder + "Comms").exists());
}

TEST_F(HarvesterProcessTest, ATaskWithoutTillsIsRefused)
{
    const Finished refused = runTask();
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.errorOutput.contains("Please select at least one Till."));
}

} // namespace
