#pragma once

#include "platform/messages/messages.h"
#include "testsupport/programdata.h"
#include "till/foundation/dmdb.h"
#include "till/foundation/dmhws.h"
#include "till/foundation/peripheraldevices.h"
#include "till/sale/formpos.h"
#include "till/sale/posstartup.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// The till of the tests that drive the real sale screen, and the base of their fixtures: its
// own PROGRAMDATA (a temporary folder, or a demo shop's), POS's outside world recorded instead
// of done (programs started, the end of POS), every message and modal form going to a script.
// The data modules and the screen are made by the test (makeDataModules, startPos, signOn) and
// taken down before the outside world and PROGRAMDATA come back.
class DemoTill
{
public:
    DemoTill();
    virtual ~DemoTill();
    DemoTill(const DemoTill &) = delete;
    DemoTill &operator=(const DemoTill &) = delete;

    // The till of a demo shop made in folder (its PROGRAMDATA) in place of the temporary one.
    void useProgramData(const QString &folder);

    // SetupPOS.ini of branch 1, till 2, with the further [Till] lines and the [Hardware] lines given.
    void writeSettings(const QByteArray &hardware = "HWEnabled=0\r\n", const QByteArray &till = QByteArray());
    // The till's database DATARETAIL with the demo shop's rows.
    void createDemoDatabase();
    void makeDataModules(std::unique_ptr<PeripheralDevices> devices = nullptr);
    // Makes the sale screen, starts it and paints it: the sign-on follows the first paint.
    void startPos();
    // The cashier signs on and declares the float: the answers are queued, then POS starts
    // (making the data modules when the test has not). The script is cleared afterwards.
    void signOn(const QString &user = QStringLiteral("TOM"), const QString &password = QStringLiteral("2222"),
                const QString &floatAmount = QStringLiteral("50"));

    // The screen and the data modules go (also at the end); a fixture whose folders end before
    // this object calls it first.
    void takeDown();

    // Types digits on the sale screen's keypad.
    void keyIn(const QString &digits);
    // Keys the amount and presses Cash; the change dialog is accepted and the receipts dialog
    // closed.
    void tenderCash(const QString &amount);

    // The modal forms asked for since the cashier signed on.
    QStringList dialogsSinceSignOn() const { return messages.dialogsAsked().mid(dialogsBefore); }

    QString root;         // the till root, "<PROGRAMDATA>/Quorlan/briskopos/"
    QStringList started;  // "<program> in <folder>" for each program POS started
    int endRequests = 0;
    int dialogsBefore = 0;
    ScriptedMessages messages;
    std::unique_ptr<TDMHWS> hws;
    std::unique_ptr<Till::TDMDB> db;
    std::unique_ptr<TFormPOS> form;

private:
    std::unique_ptr<ScopedProgramData> m_programData;
    PosOutside m_savedOutside;
};
