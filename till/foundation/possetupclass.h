#pragma once

#include "core/money.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class IniSnapshot;
template <class Settings>
class SettingsTable;

// The till's machine settings from SetupPOS.ini in the till root folder
// (<common application data>/Quorlan/briskopos/), and every folder the till derives from that
// root. POS keeps exactly one, owned by TDMHWS; the sales sync reads the same file through the
// same class. SetupPOS.ini is installation data: nothing here writes it.
//
// The fields hold the defaults from construction on; ReadSetup overwrites them from the file.
// Other parts of the till read the fields directly (and change HWEnabled and PrtDelay during
// start-up). Folder paths use "/" and end with "/".
class TPOSSetupClass
{
public:
    TPOSSetupClass();

    // Every key of SetupPOS.ini: section, key, field and default.
    static const SettingsTable<TPOSSetupClass> &Table();

    // Every key field back to its default; Loaded false.
    void SetDefaults();

    // Sets RootPath and IniFileName; true when the root folder exists. The folder is never
    // created here: its existence is what tells the till that settings are available.
    bool InitPaths();

    // Reads SetupPOS.ini; returns Loaded. A missing file leaves every field as it was (and
    // does not apply the training switch); a file that cannot be used (a folder, FIFO, link or
    // device in its place, no read right, too large, binary data or UTF-16 text) returns false
    // too. After a false return ReadProblem names the file and what is wrong with it. A file
    // that is there but cannot be used, and a value the till's identity or money depends on that
    // is out of range (the default is then used), leave a text for the user in StartUpWarnings.
    bool ReadSetup();
    bool IsLoaded() const { return Loaded; }

    // DBName follows the training switch; in training the training work folder is created.
    void ApplyTrainingMode();

    QString GetDataPath() const;    // work folder: root, or root + "training/" in training
    QString GetDBDataPath() const;  // the local database folder: root + DBName + "/"
    QString GetPollPath() const;    // root + "HARVESTER/": incoming master data
    QString GetImagesPath() const;  // root + "Images/": logos and product pictures

    // The common application-data folder ending in "/"; "/" alone when there is none.
    static QString GetSpecialFolderPath();
    // The till's root folder, "<common application data>/Quorlan/briskopos/" (RootPath).
    static QString TillRootFolder();

    static QString DefaultDBUser();
    static QString DefaultDBPassword();

    // ": POS runs on the defaults KEY=value, ...": every setting in use but the database login,
    // for the log line after a failed ReadSetup.
    QString DefaultsNote() const;

    QString RootPath;
    QString IniFileName;
    bool Loaded = false;
    QString ReadProblem;  // "Settings file <path> is missing", ...; empty after a good read
    // What the user is told at start-up: the file, the key and the value, and what POS uses.
    QStringList StartUpWarnings;
    // PDQTypeID as the file gave it when it names no card terminal: no card payment is taken.
    QString UnknownCardTerminal;
    // Why card payments cannot be taken; empty when they can.
    QString CardPaymentRefusal() const;
    // Why the till's branch and till numbers are the defaults rather than its own (its settings
    // file damaged, or a number in it out of range); empty when they are its own. Such a till
    // would number its notes and sales as another till's.
    QString IdentityProblem;
    // Why no credit note or gift voucher is issued or redeemed at this till (it runs on the
    // default identity); empty when they are.
    QString PaperMoneyRefusal() const;

    int TillBranchID = 1;
    int TillPOSID = 1;
    bool TillIsTrain = false;

    QString PrtCOMPort;
    int PrtBaudRate = 0;
    int PrtDelay = 0;
    int PrtParity = 0;
    QString DisCOMPort;
    int DisBaudRate = 0;
    int DisParity = 0;
    bool DrwUse = false;
    bool DrwWaitClosed = false;
    bool TSHasTouch = false;
    bool HWEnabled = false;
    QString StdPrtExeName;

    QString DBHost;
    QString DBSharePath;
    QString DBName;
    bool DBUseInternet = false;

    int LSDelay = 0;

    // The most a master-data delivery may expand to when unpacked, in MiB ([Poll]).
    int PollMaxUnpackMB = 4096;

    // The largest amount one tender key takes ([Till] TenderLimit); more is a keying error.
    static Money DefaultTenderLimit();  // 999999.99
    Money TenderLimit = DefaultTenderLimit();

    bool GFIsBSPrice = false;
    bool GFIsAllowTransfer = false;
    bool GFIsRemSuspend = false;
    bool GFStockFindItem = false;

    bool RctPrtEuro = false;
    bool RctPrtStaffSname = false;

    int PDQTypeID = 0;
    QString PDQComPort;
    bool PDQHasCashBack = false;
    int PDQeftposMerchID = 0;

    // Never written to the log or shown.
    QString DBUser;
    QString DBPassword;

private:
    void checkValues(const IniSnapshot &ini);
};
