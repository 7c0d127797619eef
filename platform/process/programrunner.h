#pragma once

#include "platform/files/paths.h"

#include <QString>
#include <QStringList>

// Starts the system's other programs. A program is named by its bare file name and is only ever
// found directly inside the programs' folder, so no name coming from a settings file or a
// command line can start anything else. Programs are started by their full path with an
// argument list, never through a shell.
class ProgramRunner
{
public:
    // The full path of the executable file called name (ignoring case, a trailing ".exe"
    // dropped) directly inside programsFolder; empty when there is none or when name is
    // empty or holds a path ("/", "\", "..").
    static QString resolveProgram(const QString &name, const QString &programsFolder = Paths::programsFolder());

    // The words of a command line: separated by blanks, a "..." word may hold blanks; the
    // quotes are dropped ("" is an empty word).
    static QStringList splitCommandLine(const QString &commandLine);

    // Starts the program named by the first word of commandLine with the other words as its
    // arguments. workingFolder "0" (or empty) lets it inherit the caller's current folder. With
    // wait, returns only when the program has ended; meanwhile the caller's windows go on
    // painting and its timers run, but user input is held back until the program has ended.
    // Returns whether the program started; nothing is shown or logged when it did not.
    static bool runProgram(const QString &commandLine, const QString &workingFolder, bool wait,
                           const QString &programsFolder = Paths::programsFolder());
    static bool runProgram(const QString &name, const QStringList &arguments, const QString &workingFolder,
                           bool wait, const QString &programsFolder = Paths::programsFolder());

    // Opens a program by its bare name, as a shell would: started on its own, never waited for.
    // Callers do not report a failure; the result is there for tests.
    static bool openProgram(const QString &name, const QStringList &arguments = {},
                            const QString &programsFolder = Paths::programsFolder());

    enum class Outcome { NotStarted, Finished, TimedOut };
    struct Result
    {
        Outcome outcome = Outcome::NotStarted;
        int exitCode = -1;  // the program's exit code when Finished (normally, not crashed)
        QString errorOutput;  // what it wrote to its error output, when the call collects it
    };

    // Like runProgram with wait, but tells how the program ended and collects what it wrote to
    // its error output (a helper's reason for refusing), so the caller can log it.
    static Result runProgramForResult(const QString &name, const QStringList &arguments,
                                      const QString &workingFolder,
                                      const QString &programsFolder = Paths::programsFolder());

    // Like runProgram with wait, but gives up after timeoutMs: a program still running then is
    // ended, so a hung helper cannot hold the caller for ever.
    static Result runProgramWithTimeout(const QString &name, const QStringList &arguments,
                                        const QString &workingFolder, int timeoutMs,
                                        const QString &programsFolder = Paths::programsFolder());

private:
    // Starts and waits, for at most timeoutMs when above 0.
    static Result runAndWait(const QString &name, const QStringList &arguments, const QString &workingFolder,
                             int timeoutMs, bool collectErrors, const QString &programsFolder);
};
