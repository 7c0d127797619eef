/*
 * Turns a program name into a full path, sets up a QProcess for it and starts it, either on its
 * own or with a wait for its end. The command line form of runProgram only splits its text and
 * passes the words to the form with a list. The forms that report a Result share runAndWait.
 * Waiting uses a local event loop, so it needs the application object, and the caller's timers and
 * other handlers can run before the call returns.
 */
#include "platform/process/programrunner.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace {

const QString ExeSuffix = QStringLiteral(".exe");

// A process set up as the system starts its programs: by full path and argument list, no
// input, output where the caller's output goes, in the given folder or the caller's own.
void prepare(QProcess &process, const QString &path, const QStringList &arguments, const QString &workingFolder)
{
    process.setProgram(path);
    process.setArguments(arguments);
    if (workingFolder != QLatin1String("0"))
        process.setWorkingDirectory(workingFolder);
    // A program that tries to read input gets end of file at once instead of taking the caller's
    // input or waiting for it.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
}

// Waits for the started process to end while the caller's windows go on painting. User input
// stays queued meanwhile, so nothing can be clicked twice while the other program runs.
// Returns false when timeoutMs (when above zero) passed first.
bool waitForEnd(QProcess &process, int timeoutMs)
{
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    bool timedOut = false;
    QTimer timer;
    if (timeoutMs > 0) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        timer.start(timeoutMs);
    }
    // The process may have ended before finished was connected. No signal would come then and the
    // loop would never quit, so it is entered only while the process is still running.
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return !timedOut;
}

} // namespace

QString ProgramRunner::resolveProgram(const QString &name, const QString &programsFolder)
{
    QString fileName = name.trimmed();
    // Refused before any file is looked up, so a name cannot lead out of the folder. This also
    // rejects ".." in the middle, as in "Trade..pump".
    if (fileName.isEmpty() || programsFolder.isEmpty() || fileName.contains(QLatin1Char('/'))
        || fileName.contains(QLatin1Char('\\')) || fileName.contains(QLatin1String("..")))
        return QString();
    // The programs were "Name.exe" on the old platform; here they carry no suffix (a file
    // that still does is found too).
    QStringList candidates{fileName};
    // The name without the suffix is tried first: "Tradepump.exe" looks for "Tradepump" and then
    // for "Tradepump.exe". For ".exe" alone the first candidate is empty and is skipped below.
    if (fileName.endsWith(ExeSuffix, Qt::CaseInsensitive))
        candidates.prepend(fileName.chopped(ExeSuffix.size()));
    for (const QString &candidate : candidates) {
        if (candidate.isEmpty())
            continue;
        const QFileInfo info(Paths::findCaseInsensitive(programsFolder, candidate));
        // A folder can be found under the name as well, and folders usually count as executable,
        // so both checks are needed.
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return QString();
}

QStringList ProgramRunner::splitCommandLine(const QString &commandLine)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    // Quotes switch the meaning of blanks but do not end a word, so a"b c"d becomes the single
    // word ab cd. inWord is kept apart from the text because a word may be empty. A quote that is
    // never closed runs to the end of the line.
    for (const QChar c : commandLine) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;  // "" is a word of its own, even when empty
        } else if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word.append(c);
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

bool ProgramRunner::runProgram(const QString &commandLine, const QString &workingFolder, bool wait,
                               const QString &programsFolder)
{
    QStringList words = splitCommandLine(commandLine);
    if (words.isEmpty())
        return false;
    const QString name = words.takeFirst();
    return runProgram(name, words, workingFolder, wait, programsFolder);
}

bool ProgramRunner::runProgram(const QString &name, const QStringList &arguments, const QString &workingFolder,
                               bool wait, const QString &programsFolder)
{
    const QString path = resolveProgram(name, programsFolder);
    if (path.isEmpty())
        return false;
    QProcess process;
    prepare(process, path, arguments, workingFolder);
    // A detached program does not depend on the local QProcess object, which is destroyed on
    // return.
    if (!wait)
        return process.startDetached();
    process.start();
    // Without a time limit; false means the start itself failed, for instance because the working
    // folder does not exist.
    if (!process.waitForStarted(-1))
        return false;
    // Zero means no limit. How the program ended is ignored: true only says that it started.
    waitForEnd(process, 0);
    return true;
}

bool ProgramRunner::openProgram(const QString &name, const QStringList &arguments, const QString &programsFolder)
{
    return runProgram(name, arguments, QStringLiteral("0"), false, programsFolder);
}

ProgramRunner::Result ProgramRunner::runProgramWithTimeout(const QString &name, const QStringList &arguments,
                                                           const QString &workingFolder, int timeoutMs,
                                                           const QString &programsFolder)
{
    return runAndWait(name, arguments, workingFolder, timeoutMs, false, programsFolder);
}

ProgramRunner::Result ProgramRunner::runProgramForResult(const QString &name, const QStringList &arguments,
                                                         const QString &workingFolder,
                                                         const QString &programsFolder)
{
    return runAndWait(name, arguments, workingFolder, 0, true, programsFolder);
}

ProgramRunner::Result ProgramRunner::runAndWait(const QString &name, const QStringList &arguments,
                                                const QString &workingFolder, int timeoutMs, bool collectErrors,
                                                const QString &programsFolder)
{
    Result result;
    const QString path = resolveProgram(name, programsFolder);
    if (path.isEmpty())
        return result;
    QProcess process;
    prepare(process, path, arguments, workingFolder);
    // Replaces the mode set by prepare and must come before the start. Normal output still goes to
    // the caller's output, while error output is held in the QProcess to be read at the end.
    if (collectErrors)
        process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process.start();
    if (!process.waitForStarted(-1))
        return result;
    // After the kill the process is waited for, so it is gone before the QProcess object is
    // destroyed. The exit code stays -1.
    if (!waitForEnd(process, timeoutMs)) {
        process.kill();
        process.waitForFinished(-1);
        result.outcome = Outcome::TimedOut;
        return result;
    }
    result.outcome = Outcome::Finished;
    if (collectErrors)
        result.errorOutput = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // After a crash the outcome is still Finished but the exit code stays -1, which lets the
    // caller tell it from a normal end.
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}
