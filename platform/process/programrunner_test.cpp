/*
 * Runs ProgramRunner against a real helper program, copied under several names into a temporary
 * programs' folder. The first word passed to the helper chooses what it does: record its folder
 * and arguments, end with a code, refuse with a text, or wait for a go file. The tests then
 * compare the files it wrote and the results returned. The go file lets a test decide when the
 * helper may end, so the order of events does not rest on timing.
 */
#include "platform/process/programrunner.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The helper ends each line with a line feed, so the split leaves one empty piece at the end,
// which is dropped: "a\nb\n" gives a and b. A file that cannot be opened gives an empty list.
QStringList readLines(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    lines.removeLast();
    return lines;
}

// Resolves symbolic links, because the temporary folder may be reached through one while the
// helper reports the real path.
QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

// Leaves an empty file; closing it is left to the destructor of QFile. A failed ASSERT leaves only
// this function, not the test that called it.
void touch(const QString &fileName)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// A programs' folder holding the test helper as "Tradepump", "Crunza" and (still with its old
// suffix) "Oldtool.exe", a plain file, a
// folder and a program one level down.
class ProgramRunnerTest : public ::testing::Test
{
protected:
    // QFile::copy also copies the permissions, so the copies can be executed, whereas the file
    // made by touch cannot. A failed ASSERT in here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(programs.isValid());
        ASSERT_TRUE(work.isValid());
        for (const char *name : {"Tradepump", "Crunza", "Oldtool.exe"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(PROCESS_TEST_HELPER), programs.filePath(QLatin1String(name))));
        touch(programs.filePath(QStringLiteral("notes")));
        ASSERT_TRUE(QDir(programs.path()).mkpath(QStringLiteral("Images")));
        ASSERT_TRUE(QDir(programs.path()).mkpath(QStringLiteral("sub")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(PROCESS_TEST_HELPER), programs.filePath(QStringLiteral("sub/Inner"))));
    }

    QString folder() const { return programs.path(); }
    QString out(const char *name) const { return work.filePath(QLatin1String(name)); }
    // Handles events while it waits and gives up after 30 seconds, returning false.
    static bool waitForFile(const QString &fileName)
    {
        return QTest::qWaitFor([&] { return QFile::exists(fileName); }, 30000);
    }

    // Each test gets a fixture of its own, so both folders start empty and are removed afterwards.
    QTemporaryDir programs;
    QTemporaryDir work;
};

TEST_F(ProgramRunnerTest, ResolvesOnlyExecutablesDirectlyInTheProgramsFolder)
{
    const QString tradepump = programs.filePath(QStringLiteral("Tradepump"));
    const QString crunza = programs.filePath(QStringLiteral("Crunza"));
    // "OLDTOOL.exe" is found only at the second try, since no "OLDTOOL" exists without the suffix.
    // "notes" fails because it is not executable, "Images" because it is a folder, and "Inner"
    // because subfolders are not searched. The last row shows that even the correct full path is
    // refused.
    const struct
    {
        QString name;
        QString expected;
    } cases[] = {
        {"Tradepump", tradepump},
        {"tradepump", tradepump},
        {"TRADEPUMP.EXE", tradepump},
        {"Tradepump.exe", tradepump},
        {"crunza.Exe", crunza},
        {" Crunza ", crunza},
        {"OLDTOOL.exe", programs.filePath(QStringLiteral("Oldtool.exe"))},
        {"Billsheet", ""},
        {"true", ""},
        {"", ""},
        {"   ", ""},
        {".exe", ""},
        {"notes", ""},
        {"Images", ""},
        {"Inner", ""},
        {"sub/Inner", ""},
        {"sub\\Inner", ""},
        {"../Tradepump", ""},
        {"..", ""},
        {"Trade..pump", ""},
        {"/bin/true", ""},
        {tradepump, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProgramRunner::resolveProgram(c.name, folder()), c.expected) << c.name.toStdString();
}

TEST(ProgramRunnerResolve, NothingResolvesWithoutAProgramsFolder)
{
    // An empty folder must not turn into a search of the current folder or of the system's path.
    EXPECT_EQ(ProgramRunner::resolveProgram(QStringLiteral("true"), QString()), QString());
}

TEST(ProgramRunnerSplit, SplitsOnBlanksAndKeepsQuotedWordsWhole)
{
    // The rows cover runs of blanks, which make no empty words, a tab as separator, and a pair of
    // quotes with nothing between them, which does make one.
    const struct
    {
        QString commandLine;
        QStringList words;
    } cases[] = {
        {"Tradepump", {"Tradepump"}},
        {"Crunza a /till/HARVESTER /till/harvester.zip", {"Crunza", "a", "/till/HARVESTER", "/till/harvester.zip"}},
        {"Crunza e \"/my folder/harvester.zip\" /tmp", {"Crunza", "e", "/my folder/harvester.zip", "/tmp"}},
        {"\"Print Module\" rcttmpSale.ini", {"Print Module", "rcttmpSale.ini"}},
        {"  a   b  ", {"a", "b"}},
        {"a\tb", {"a", "b"}},
        {"a \"\" b", {"a", "", "b"}},
        {"a\"b c\"d", {"ab cd"}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProgramRunner::splitCommandLine(c.commandLine), c.words) << c.commandLine.toStdString();
}

TEST_F(ProgramRunnerTest, WaitsForTheProgramAndPassesItsArgumentsAndFolder)
{
    const QString record = out("record.txt");
    // The record path is quoted because the temporary folder's path might hold a blank.
    const QString commandLine = QStringLiteral("tradepump record \"%1\" one \"two words\"").arg(record);
    ASSERT_TRUE(ProgramRunner::runProgram(commandLine, work.path(), true, folder()));
    const QStringList lines = readLines(record);  // there already: the run waited for the end
    // One line for the working folder and one for each of the two arguments; "two words" has to
    // arrive as a single one.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(canonical(lines[0]), canonical(work.path()));
    EXPECT_EQ(lines.mid(1), (QStringList{"one", "two words"}));
}

TEST_F(ProgramRunnerTest, FolderZeroInheritsTheCallersFolder)
{
    const QString record = out("record.txt");
    ASSERT_TRUE(ProgramRunner::runProgram(QStringLiteral("Tradepump record ") + record, QStringLiteral("0"), true, folder()));
    const QStringList lines = readLines(record);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(canonical(lines[0]), canonical(QDir::currentPath()));
}

TEST_F(ProgramRunnerTest, ArgumentListIsPassedAsGiven)
{
    const QString record = out("record.txt");
    // Quotes, a dollar sign and a semicolon would be changed by a shell, and the empty last
    // argument would be lost if the list were joined and split again.
    const QStringList arguments = {"record", record, "say \"hi\"", "$HOME", "a;b", ""};
    ASSERT_TRUE(ProgramRunner::runProgram(QStringLiteral("Crunza"), arguments, QStringLiteral("0"), true, folder()));
    // The record starts with the folder, and the list with the mode and the file name, so one line
    // is skipped on one side and two entries on the other.
    EXPECT_EQ(readLines(record).mid(1), arguments.mid(2));
}

TEST_F(ProgramRunnerTest, WithoutWaitReturnsWhileTheProgramRuns)
{
    const QString go = out("go");
    const QString done = out("done.txt");
    ASSERT_TRUE(ProgramRunner::runProgram(QStringLiteral("Tradepump waitfor %1 %2").arg(go, done), work.path(), false, folder()));
    EXPECT_FALSE(QFile::exists(done));  // it cannot finish before we say go
    // Only now can the helper end. Had the call above waited for it, the helper would have given
    // up after its minute and written another text.
    touch(go);
    ASSERT_TRUE(waitForFile(done));
    EXPECT_EQ(readLines(done), QStringList{QStringLiteral("done")});
}

TEST_F(ProgramRunnerTest, WhileWaitingTheCallersEventsStillRun)
{
    // The program only ends when the go file appears, and only our timer creates it: the run
    // can only return "done" if the caller's events were handled during the wait.
    const QString go = out("go");
    const QString done = out("done.txt");
    // A timer of zero milliseconds still needs a running event loop, so it fires during the wait
    // inside runProgram and not before.
    QTimer::singleShot(0, [&] { touch(go); });
    ASSERT_TRUE(ProgramRunner::runProgram(QStringLiteral("Tradepump waitfor %1 %2").arg(go, done), QStringLiteral("0"), true, folder()));
    EXPECT_EQ(readLines(done), QStringList{QStringLiteral("done")});
}

TEST_F(ProgramRunnerTest, FailedStartsReturnFalse)
{
    const QString missingFolder = work.filePath(QStringLiteral("no such folder"));
    // The first five rows fail while the name is looked up. The last one names a valid program and
    // fails only at the start, as its working folder does not exist.
    const struct
    {
        QString commandLine;
        QString workingFolder;
    } cases[] = {
        {"Billsheet", "0"},
        {"", "0"},
        {"../Tradepump exit 0", "0"},
        {"/bin/true", "0"},
        {"notes", "0"},
        {"Tradepump exit 0", missingFolder},
    };
    for (const auto &c : cases) {
        // Both ways of starting have to report the failure, since the detached start takes a
        // different path through the code.
        for (bool wait : {true, false}) {
            EXPECT_FALSE(ProgramRunner::runProgram(c.commandLine, c.workingFolder, wait, folder()))
                << c.commandLine.toStdString() << " in " << c.workingFolder.toStdString() << " wait " << wait;
        }
    }
}

TEST_F(ProgramRunnerTest, ProgramThatFailsStillCountsAsStarted)
{
    // The exit code 3 is not passed on; runProgram only tells whether the program started.
    EXPECT_TRUE(ProgramRunner::runProgram(QStringLiteral("Tradepump exit 3"), QStringLiteral("0"), true, folder()));
}

TEST_F(ProgramRunnerTest, OpenStartsABareProgramNameWithoutWaiting)
{
    const QString go = out("go");
    const QString done = out("done.txt");
    ASSERT_TRUE(ProgramRunner::openProgram(QStringLiteral("CRUNZA.exe"), {"waitfor", go, done}, folder()));
    // The helper cannot write this file before the go file exists, so its absence shows that the
    // call did not wait.
    EXPECT_FALSE(QFile::exists(done));
    touch(go);
    EXPECT_TRUE(waitForFile(done));

    EXPECT_FALSE(ProgramRunner::openProgram(QStringLiteral("Layoutbench"), {}, folder()));
    EXPECT_FALSE(ProgramRunner::openProgram(QStringLiteral("sub/Inner"), {}, folder()));
}

TEST_F(ProgramRunnerTest, RunWithTimeoutReportsHowTheRunEnded)
{
    // The limit of ten minutes is far above what the helper needs, so a slow machine does not turn
    // this run into a time-out.
    const ProgramRunner::Result finished =
        ProgramRunner::runProgramWithTimeout(QStringLiteral("Tradepump"), {"exit", "7"}, QStringLiteral("0"), 600000, folder());
    EXPECT_EQ(finished.outcome, ProgramRunner::Outcome::Finished);
    EXPECT_EQ(finished.exitCode, 7);

    // The go file never appears, so only the time-out can end this run.
    const ProgramRunner::Result timedOut = ProgramRunner::runProgramWithTimeout(
        QStringLiteral("Tradepump"), {"waitfor", out("never"), out("done.txt")}, QStringLiteral("0"), 100, folder());
    // The helper would wait for up to a minute, so the limit of 100 milliseconds passes first and
    // the helper is killed.
    EXPECT_EQ(timedOut.outcome, ProgramRunner::Outcome::TimedOut);

    const ProgramRunner::Result notStarted =
        ProgramRunner::runProgramWithTimeout(QStringLiteral("Printmod"), {}, QStringLiteral("0"), 1000, folder());
    EXPECT_EQ(notStarted.outcome, ProgramRunner::Outcome::NotStarted);
}

TEST_F(ProgramRunnerTest, RunForResultTellsTheExitCodeAndWhyItFailed)
{
    const ProgramRunner::Result refused = ProgramRunner::runProgramForResult(
        QStringLiteral("Crunza.exe"), {"refuse", "the archive is damaged"}, QStringLiteral("0"), folder());
    EXPECT_EQ(refused.outcome, ProgramRunner::Outcome::Finished);
    EXPECT_EQ(refused.exitCode, 1);
    // The helper writes a line feed after the text; the result is trimmed, so the comparison is
    // without it.
    EXPECT_EQ(refused.errorOutput, "the archive is damaged");

    const ProgramRunner::Result done =
        ProgramRunner::runProgramForResult(QStringLiteral("Crunza"), {"exit", "0"}, QStringLiteral("0"), folder());
    EXPECT_EQ(done.exitCode, 0);
    EXPECT_TRUE(done.errorOutput.isEmpty());

    // An unknown name is told apart from a program that ran and failed by the outcome, not by the
    // exit code.
    EXPECT_EQ(ProgramRunner::runProgramForResult(QStringLiteral("Printmod"), {}, QStringLiteral("0"), folder()).outcome,
              ProgramRunner::Outcome::NotStarted);
}

} // namespace
