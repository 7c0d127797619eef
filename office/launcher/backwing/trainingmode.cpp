#include "office/launcher/backwing/trainingmode.h"

#include "office/framework/bosetupclass.h"
#include "office/framework/programlauncher.h"

const QString TrainingMode::BackwingProgram = QStringLiteral("Backwing");

TrainingMode::TrainingMode(TBOSetupClass &settings)
    : m_settings(settings)
{
}

bool TrainingMode::SwitchOn(QString *message)
{
    m_settings.LOUseTrain = true;
    if (m_settings.Save())
        return true;
    m_settings.LOUseTrain = false;
    m_settings.SetDatabaseName();
    if (message)
        *message = QStringLiteral("Training mode could not be switched on: the settings file could not be saved.\n")
            + m_settings.IniFileName;
    return false;
}

TrainingMode::CloseOutcome TrainingMode::SwitchOffAtClose(QString *message)
{
    if (!m_settings.LOUseTrain)
        return CloseOutcome::Live;
    m_settings.LOUseTrain = false;
    if (m_settings.Save())
        return CloseOutcome::SwitchedOff;
    if (message)
        *message = QStringLiteral("Training mode could not be switched off: the settings file could not be "
                                  "saved.\nBackwing closes without restarting.\n")
            + m_settings.IniFileName;
    return CloseOutcome::NotSwitchedOff;
}

void TrainingMode::Restart()
{
    ProgramLauncher::current().openProgram(BackwingProgram);
}
