// EndOfDayViewer, a developer tool: opens the till's X read or Z read on the till of
// PROGRAMDATA (a demo shop's, say) as the manager menu would, without the sale screen.
//     EndOfDayViewer xread | zread
#include "till/endofday/formxread.h"
#include "till/endofday/formzread.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/peripherals/tillperipheraldevices.h"
#include "till/foundation/tillmessagepresenter.h"
#include "till/sale/tillfloat.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (which != QStringLiteral("xread") && which != QStringLiteral("zread")) {
        std::fprintf(stderr, "Usage: EndOfDayViewer xread|zread\n");
        return 2;
    }
    TillMessagePresenter messages;
    TDMHWS hws;
    hws.SetPeripheralDevices(std::make_unique<TillPeripheralDevices>());
    if (!hws.InitSettings() || !hws.LoadSettings())
        return 1;
    hws.StartPeripherals();
    Till::TDMDB db(hws);
    db.SetSetup(hws.Settings.get());
    if (!db.ConnectLocalDB())
        return 1;
    db.FirstName = QStringLiteral("VIEWER");
    if (which == QStringLiteral("xread"))
        return runXRead(hws, db) ? 0 : 1;
    ZReadOutside outside;
    outside.openingFloat = TillFloat(db.SessionLocal).GetFloat();
    outside.endProgram = [] { QCoreApplication::exit(1); };
    return runZRead(hws, db, outside) ? 0 : 1;
}
