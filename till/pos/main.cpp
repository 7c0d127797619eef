// POS, the till program: the data modules, then the sale screen, which runs the till's start-up
// (single instance, settings, log, folders, peripherals, master-data update, local database),
// signs cashiers on and rings up sales until a login is cancelled.
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/peripherals/tillperipheraldevices.h"
#include "till/foundation/tillmessagepresenter.h"
#include "till/endofday/formxread.h"
#include "till/endofday/formzread.h"
#include "till/journal/formjournal.h"
#include "till/sale/posstartup.h"
#include "till/sale/tillfloat.h"
#include "till/sale/formpos.h"

#include <QApplication>

#include <exception>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("POS"));
    TillMessagePresenter messages;
    // Anything that escapes the till is shown before the program ends.
    try {
        TDMHWS hws;
        hws.SetPeripheralDevices(std::make_unique<TillPeripheralDevices>());
        Till::TDMDB db(hws);
        TFormPOS pos;
        // The manager menu's end-of-day windows.
        pos.ManagerMenuWindows.openJournal = [&hws, &db](QWidget *parent) { TFormJournal::Execute(hws, db, parent); };
        pos.ManagerMenuWindows.openXRead = [&hws, &db](QWidget *parent) { runXRead(hws, db, parent); };
        pos.ManagerMenuWindows.runZRead = [&hws, &db](QWidget *parent) {
            ZReadOutside outside;
            outside.openingFloat = TillFloat(db.SessionLocal).GetFloat();
            outside.endProgram = [] { PosOutside::current().endProgram(); };
            return runZRead(hws, db, outside, parent);
        };
        pos.FinishStoppedZRead = [&hws, &db] { return finishStoppedZRead(hws, db, ZReadOutside()); };
        // A second POS ends here without showing the screen.
        if (!pos.Start())
            return 0;
        return app.exec();
    } catch (const std::exception &exception) {
        Messages::show(QString::fromUtf8(exception.what()), QApplication::applicationFilePath(), MessageKind::Error);
    } catch (...) {
        Messages::show(QString(), QApplication::applicationFilePath(), MessageKind::Error);
    }
    return 1;
}
