// Harvester as the scheduler starts it: "Harvester task", without a display, ends by itself
// with an exit code that tells how the run went, and a run that finds another one running is
// refused without touching anything.

#include "distribution/harvester/polllock.h"

#include "distribution/harvester/testing/officefolder.h"
#include "testsupport/qstringprinter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>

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

    void writeTills(const QString &lines) { writeTillsBytes(lines.toUtf8()); }
    void writeTillsBytes(const QByteArray &bytes)
    {
        QFile::remove(pollFolder + "Tills.txt");
        QFile file(pollFolder + "Tills.txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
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

// The scheduler's run reads a till list that anybody may have put there: a FIFO or a link to
// an endless device is refused at once with its reason (no till to serve), and a file of random
// bytes still serves the good till at its end.
TEST_F(HarvesterProcessTest, AHostileTillListNeverHangsTheScheduledRun)
{
    const QString tills = pollFolder + "Tills.txt";
    ASSERT_EQ(::mkfifo(QFile::encodeName(tills).constData(), 0600), 0);
    const Finished fifo = runTask();
    EXPECT_EQ(fifo.exitCode, 2) << fifo.errorOutput.toStdString();
    EXPECT_TRUE(fifo.errorOutput.contains("Tills.txt: a FIFO")) << fifo.errorOutput.toStdString();

    ASSERT_TRUE(QFile::remove(tills));
    ASSERT_TRUE(QFile::link("/dev/zero", tills));
    const Finished zero = runTask();
    EXPECT_EQ(zero.exitCode, 2) << zero.errorOutput.toStdString();
    EXPECT_TRUE(zero.errorOutput.contains("Tills.txt: a link")) << zero.errorOutput.toStdString();

    QByteArray randomBytes(1024 * 1024, '\0');
    QRandomGenerator random(20261218);
    for (char &byte : randomBytes)
        byte = char(random.bounded(256));
    writeTillsBytes(randomBytes + "\r\nTILL1=" + tillRoot.toUtf8() + "\r\n");
    const Finished garbled = runTask();
    EXPECT_NE(garbled.exitCode, -1);
    EXPECT_TRUE(garbled.errorOutput.contains("Tills.txt line ")) << garbled.errorOutput.left(2000).toStdString();
    EXPECT_TRUE(QFile::exists(tillRoot + "HARVESTER/harvester.zip"));
    EXPECT_TRUE(QFile::exists(tillRoot + "HARVESTER/updateok.txt"));
}

// A till refused for its share is named on the standard error output, not only counted.
TEST_F(HarvesterProcessTest, EachRefusedTillIsNamedOnTheErrorOutput)
{
    writeTills("TILL1=" + tillRoot + "\r\nUPWARDS=" + tillRoot + "../TILL1/\r\nRELATIVE=briskoPOS\\\r\n");
    const Finished run = runTask();
    EXPECT_EQ(run.exitCode, 1) << run.errorOutput.toStdString();
    EXPECT_TRUE(run.errorOutput.contains("Found: 2 Error(s)!"));
    EXPECT_TRUE(run.errorOutput.contains("of till UPWARDS leads out of its folder")) << run.errorOutput.toStdString();
    EXPECT_TRUE(run.errorOutput.contains("of till RELATIVE is not a full path")) << run.errorOutput.toStdString();
    EXPECT_TRUE(QFile::exists(tillRoot + "HARVESTER/updateok.txt"));
}

} // namespace
