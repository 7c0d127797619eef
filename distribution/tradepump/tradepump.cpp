// Tradepump: copies the till's new sale lines to the back office while the till is idle.
// Started by POS without arguments; one instance per till.

#include "distribution/tradepump/formtradepump.h"
#include "platform/messages/messages.h"
#include "platform/process/singleinstance.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tradepump"));
    Messages::setApplicationTitle(TFormTradepump::Title());

    // A second start only brings the running one's strip up, and leaves no trace of its own.
    SingleInstance instance(TFormTradepump::InstanceKey(), TFormTradepump::InstanceFolder());
    if (!instance.isFirstInstance()) {
        instance.askRunningInstanceToShow();
        return 0;
    }

    // The strip shows only once a cycle could not reach the back office; only the exit flag or
    // its exit picture end the program.
    app.setQuitOnLastWindowClosed(false);
    TFormTradepump form;
    if (!form.Start())
        return 0;
    QObject::connect(&instance, &SingleInstance::showRequested, &form, &TFormTradepump::ShowBannerIfLost);
    QObject::connect(&form, &TFormTradepump::terminateRequested, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    return app.exec();
}
