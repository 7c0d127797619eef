#pragma once

#include <QList>
#include <QSet>
#include <QStringList>
#include <QString>
#include <functional>

// How the back office starts other programs. The default goes to ProgramRunner, which finds a
// bare program name only inside the programs' folder, so a program that is not there is simply
// not started. Tests install a ScriptedLauncher to see which program would start, with which
// arguments, and whether the caller would wait.
class ProgramLauncher
{
public:
    virtual ~ProgramLauncher() = default;

    // A command line whose first word is a bare program name; workingFolder "0" = inherit.
    virtual bool runProgram(const QString &commandLine, const QString &workingFolder, bool wait) = 0;
    // The shell's "open" of a bare program name: never waited for, failure not reported.
    virtual bool openProgram(const QString &name) = 0;
    // Starts a program by its bare name with an argument list, not waited for: each argument
    // arrives whole, blanks and quotes included. Failure not reported.
    virtual bool startDetached(const QString &name, const QStringList &arguments) = 0;
    // Whether the programs' folder holds the program.
    virtual bool programExists(const QString &name) const = 0;

    static ProgramLauncher &current();
    // Installs a launcher (not owned); nullptr restores the default.
    static void install(ProgramLauncher *launcher);
};

// Records every start instead of starting anything; installs itself while alive.
class ScriptedLauncher : public ProgramLauncher
{
public:
    enum class How { Run, Open, Detached };
    struct Start
    {
        How how = How::Run;
        QString commandLine;
        QString workingFolder;  // empty for Open
        bool wait = false;
        bool started = false;  // false: the program is not in the programs' folder
        QStringList arguments;  // Detached only; commandLine then holds the name
    };

    // programsPresent: the names programExists answers true for (ignoring case); a start of
    // any other program fails as it would for a missing file.
    explicit ScriptedLauncher(const QStringList &programsPresent = {});
    ~ScriptedLauncher() override;
    ScriptedLauncher(const ScriptedLauncher &) = delete;
    ScriptedLauncher &operator=(const ScriptedLauncher &) = delete;

    bool runProgram(const QString &commandLine, const QString &workingFolder, bool wait) override;
    bool openProgram(const QString &name) override;
    bool startDetached(const QString &name, const QStringList &arguments) override;
    bool programExists(const QString &name) const override;

    // Called while a run with wait "runs", before it returns (to look at files meanwhile).
    void setWhileWaiting(std::function<void(const Start &)> action) { m_whileWaiting = std::move(action); }

    const QList<Start> &starts() const { return m_starts; }
    void clear() { m_starts.clear(); }

private:
    QSet<QString> m_present;
    QList<Start> m_starts;
    std::function<void(const Start &)> m_whileWaiting;
    ProgramLauncher *m_previous = nullptr;
};
