// POS, the till program. Until the sale screen arrives it runs the till's start-up (settings,
// log, folders, peripherals, local database), signs a cashier on and ends.
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/formlogin.h"
#include "till/foundation/tillmessagepresenter.h"
#ifdef POS_WITH_PERIPHERALS
#include "till/foundation/peripherals/tillperipheraldevices.h"
#endif

#include <QApplication>

#include <exception>

namespace {

// The start-up as the sale screen will run it, then one sign-on.
int runTill()
{
    TDMHWS hws;
#ifdef POS_WITH_PERIPHERALS
    hws.SetPeripheralDevices(std::make_unique<TillPeripheralDevices>());
#endif
    TDMDB db(hws);

    // Without settings the till goes on with the defaults, as on the old system.
    hws.InitSettings();
    hws.LoadSettings();
    db.SetSetup(hws.Settings.get());
    hws.StartPeripherals();
    hws.WriteLog(QStringLiteral("UsePeripherals: ") + (hws.Settings->HWEnabled ? QStringLiteral("1") : QStringLiteral("0")),
                 false);

    int exitCode = 0;
    if (db.ConnectLocalDB()) {
        TFormLogin login(db);
        login.Execute();
    } else {
        exitCode = 1;
    }
    hws.ShowDisplayClock();
    return exitCode;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("POS"));
    TillMessagePresenter messages;
    // Anything that escapes the till is shown before the program ends.
    try {
        return runTill();
    } catch (const std::exception &exception) {
        Messages::show(QString::fromUtf8(exception.what()), QApplication::applicationFilePath(), MessageKind::Error);
    } catch (...) {
        Messages::show(QString(), QApplication::applicationFilePath(), MessageKind::Error);
    }
    return 1;
}
