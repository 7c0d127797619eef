#pragma once

#include <QString>

class TBOSetupClass;

// Backwing's training mode: switched on in the settings file, after which Backwing restarts on
// the training database; switched off again when Backwing closes, which restarts it on the live
// one. A settings file that cannot be saved leaves the mode as it was and is reported: a
// restart would otherwise claim a mode the file does not hold.
class TrainingMode
{
public:
    static const QString BackwingProgram;  // "Backwing"

    explicit TrainingMode(TBOSetupClass &settings);

    // Switches training on and saves; false with the message to show when it could not be saved.
    bool SwitchOn(QString *message);

    enum class CloseOutcome {
        Live,          // not in training: nothing to do
        SwitchedOff,   // saved as live: restart
        NotSwitchedOff // the file could not be saved (message set): close without restarting
    };
    CloseOutcome SwitchOffAtClose(QString *message);

    // Starts Backwing afresh through the program launcher.
    static void Restart();

private:
    TBOSetupClass &m_settings;
};
