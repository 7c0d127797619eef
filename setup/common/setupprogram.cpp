#include "setup/common/setupprogram.h"

#include "platform/messages/unattendedmessages.h"
#include "setup/common/dmdb.h"
#include "setup/common/setupanswers.h"
#include "setup/common/setupform.h"

#include <QApplication>

int runSetupProgram(int argc, char **argv, const QString &programName,
                    const std::function<std::unique_ptr<SetupForm>(const QStringList &, Setup::TDMDB &)> &makeForm)
{
    // Taken before Qt looks at the command line.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    UnattendedRun::useOffscreenWithoutDisplay();

    QApplication application(argc, argv);
    QApplication::setApplicationName(programName);

    std::unique_ptr<UnattendedMessages> unattended;
    if (SetupAnswers::isLoad(arguments))
        unattended = std::make_unique<UnattendedMessages>(programName, UnattendedMessages::Boxes::WhenOnScreen);

    Setup::TDMDB dm;
    const std::unique_ptr<SetupForm> form = makeForm(arguments, dm);
    form->show();
    application.exec();
    return form->exitCode();
}
