#include "distribution/harvester/form1.h"
#include "office/framework/officeapplication.h"
#include "platform/messages/unattendedmessages.h"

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
    if (task)
        UnattendedRun::useOffscreenWithoutDisplay();

    QApplication application(argc, argv);
    OfficeApplication office(Office::TDMDB::GlimraMultiClient);
    // Nobody is there to close a box: each message goes to the standard error output, and a
    // question is answered No. ShowMsg has logged its text already; the plain system box (with a
    // caption) has not, so its text goes to the daily log too.
    std::optional<UnattendedMessages> taskMessages;
    if (task)
        taskMessages.emplace(QStringLiteral("Harvester"), UnattendedMessages::Boxes::Never,
                             [](const MessageRequest &request) {
                                 if (!request.caption.isEmpty())
                                     Office::DMDB->WriteLog(request.text, true);
                             });
    Harvester::TForm1 form(arguments);
    if (OfficeProgramEnding())
        return task ? Harvester::TForm1::ExitRefused : 0;
    FitToScreen(form, ScreenRoom());
    form.show();
    const int result = application.exec();
    return task ? form.ExitCode() : result;
}
