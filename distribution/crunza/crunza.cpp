#include "distribution/crunza/crunzacommandline.h"
#include "distribution/crunza/mainform.h"
#include "platform/files/fileaccess.h"

#include <QApplication>

#include <cstdio>

// Crunza a <folder> <archive> packs the folder's files; Crunza e <archive> <folder> unpacks.
// Exit code 0 when the work was done (or nothing was asked), 1 when it failed; why it failed
// goes to the standard error output.
int main(int argc, char **argv)
{
    // Taken before Qt looks at the command line, so that no path is read as a Qt option.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // POS and Harvester start Crunza unattended; without a display it draws off screen
    // instead of failing to start.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // What it packs and unpacks is the master data, the staff's passwords among it: the
    // archive and the unpacked tables are for the account that runs it only.
    FileAccess::ownerOnlyFromNowOn();

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Crunza"));

    TMainForm form(CrunzaCommandLine::fromProgramArguments(arguments));
    QObject::connect(
        &form, &TMainForm::finished, &application,
        [&form] {
            if (!form.message().isEmpty())
                std::fprintf(stderr, "Crunza: %s\n", qPrintable(form.message()));
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    form.show();
    application.exec();
    return form.exitCode();
}
