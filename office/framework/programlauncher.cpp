#include "office/framework/programlauncher.h"

#include "platform/process/programrunner.h"

namespace {

class SystemLauncher : public ProgramLauncher
{
public:
    bool runProgram(const QString &commandLine, const QString &workingFolder, bool wait) override
    {
        return ProgramRunner::runProgram(commandLine, workingFolder, wait);
    }
    bool openProgram(const QString &name) override { return ProgramRunner::openProgram(name); }
    bool startDetached(const QString &name, const QStringList &arguments) override
    {
        return ProgramRunner::openProgram(name, arguments);
    }
    bool programExists(const QString &name) const override
    {
        return !ProgramRunner::resolveProgram(name).isEmpty();
    }
};

SystemLauncher &systemLauncher()
{
    static SystemLauncher launcher;
    return launcher;
}

ProgramLauncher *installed = nullptr;

// The program's name as the runner would look it up: the first word, no ".exe", any case.
QString programKey(const QString &commandLine)
{
    const QStringList words = ProgramRunner::splitCommandLine(commandLine);
    QString name = words.isEmpty() ? QString() : words.first().toLower();
    if (name.endsWith(QLatin1String(".exe")))
        name.chop(4);
    return name;
}

} // namespace

ProgramLauncher &ProgramLauncher::current()
{
    return installed ? *installed : systemLauncher();
}

void ProgramLauncher::install(ProgramLauncher *launcher)
{
    installed = launcher;
}

ScriptedLauncher::ScriptedLauncher(const QStringList &programsPresent)
    : m_previous(&ProgramLauncher::current())
{
    for (const QString &name : programsPresent)
        m_present.insert(programKey(name));
    ProgramLauncher::install(this);
}

ScriptedLauncher::~ScriptedLauncher()
{
    ProgramLauncher::install(m_previous);
}

bool ScriptedLauncher::runProgram(const QString &commandLine, const QString &workingFolder, bool wait)
{
    const bool started = programExists(commandLine);
    const Start start{How::Run, commandLine, workingFolder, wait, started, {}};
    m_starts.append(start);
    if (started && wait && m_whileWaiting)
        m_whileWaiting(start);
    return started;
}

bool ScriptedLauncher::openProgram(const QString &name)
{
    const bool started = programExists(name);
    m_starts.append({How::Open, name, QString(), false, started, {}});
    return started;
}

bool ScriptedLauncher::startDetached(const QString &name, const QStringList &arguments)
{
    const bool started = programExists(name);
    m_starts.append({How::Detached, name, QString(), false, started, arguments});
    return started;
}

bool ScriptedLauncher::programExists(const QString &name) const
{
    return m_present.contains(programKey(name));
}
