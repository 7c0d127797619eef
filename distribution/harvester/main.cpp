#include "distribution/harvester/form1.h"
#include "distribution/harvester/taskmessages.h"
#include "office/framework/officeapplication.h"

#include <QApplication>

#include <optional>

// Harvester sends the master data to the tills. "Harvester task" runs unattended (from cron):
// no message waits for anybody, and the exit code tells how the run went (see TForm1).
int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const bool task = Harvester::TForm1::IsTaskRun(arguments);
    // The scheduler has no display: the window is then drawn off screen.
    if (task && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication application(argc, argv);
    OfficeApplication office(Office::TDMDB::GlimraMultiClient);
    std::optional<TaskMessages> taskMessages;
    if (task)
        taskMessages.emplace([](const QString &text) { Office::DMDB->WriteLog(text, true); });
    Harvester::TForm1 form(arguments);
    if (OfficeProgramEnding())
        return task ? Harvester::TForm1::ExitRefused : 0;
    form.show();
    const int result = application.exec();
    return task ? form.ExitCode() : result;
}
