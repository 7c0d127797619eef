#pragma once

#include "till/sale/dataupdate/masterdataupdate.h"

#include <QString>
#include <functional>
#include <memory>

class SingleInstance;
class TDMHWS;
namespace Till { class TDMDB; }

// What POS asks of the world outside the program. The program starts Tradepump, ends and keeps
// a second POS out through these; tests put recorders and names of their own in their place.
struct PosOutside
{
    // The name only one running POS may hold.
    QString instanceName = QStringLiteral("Brisko POS");
    // Starts a program by its bare name from folder, not waiting; the result is not looked at.
    std::function<bool(const QString &program, const QString &folder)> startProgram;
    // Asks the application to end once control is back in its event loop.
    std::function<void()> endProgram;

    static PosOutside &current();
    static PosOutside defaults();
};

// POS's start-up without a screen: one POS per till, the settings and peripherals, the
// master-data update, the company and branch for the receipts, the card terminal, Tradepump,
// and the flag files POS leaves for Tradepump. Each step returns what the sale screen shows;
// none of them knows the screen.
//
// The order (run by the sale screen): ClaimSingleInstance, LoadPOSSetup, UpdateFromPoll when
// the screen is made; at its first showing ConnectLocalDB, LoadCompanyInfo, StartCardTerminal
// and StartTradepump. The update copies the branch's own prices into PRODUCTS itself
// (GFIsBSPrice) before it uses up the delivery, so a till that ends in between never loses them.
class PosStartup
{
public:
    // What the settings gave the screen.
    struct Setup
    {
        QString branchText = QStringLiteral("1");
        QString tillText = QStringLiteral("1");
        bool peripheralsStarted = false;
    };

    PosStartup(TDMHWS &hws, Till::TDMDB &db);
    ~PosStartup();

    // False when another POS runs on this till. The name stays taken until POS ends.
    bool ClaimSingleInstance();
    // The settings (a till without them goes on with the defaults), the data module's copy of
    // them and the peripherals. A failure is logged and shown; the till then runs without
    // peripherals.
    Setup LoadPOSSetup();
    // A waiting master-data delivery, applied before the local database is opened. NotApplied:
    // the cashier was told, and the till goes on with the data it had.
    TMasterDataUpdate::Result UpdateFromPoll();
    // Opens the till's own database; false when it could not be (the message was shown).
    bool ConnectLocalDB();
    // The receipt header's company and branch texts into the till's hardware module.
    // Unreadable texts stay as far as they were read; the receipts still print.
    void LoadCompanyInfo(const QString &branchText);
    void StartCardTerminal();
    void StartTradepump();

    // The work folder's flag files for Tradepump. SetSyncFlag logs a failure, and shows it when
    // the till could not be marked idle (the sales would never be copied).
    void SetSyncFlag(bool idle);
    // Tells Tradepump that POS has ended; a failure must not keep POS from ending.
    void WriteExitFlag();

private:
    QString workFolder() const;

    TDMHWS &m_hws;
    Till::TDMDB &m_db;
    std::unique_ptr<SingleInstance> m_instance;
};
