#pragma once

#include "office/framework/appdatasetupclass.h"

#include <QString>

template <class Settings>
class SettingsTable;

// The back-office settings over SetupMUBO.ini in <common app data>/Quorlan/BriskoBO/.
// Every field holds its default from construction on; Load overwrites them from the file
// (a missing key, or a number key that holds no integer, keeps the current value).
// Only the launcher writes the file back (the training switch).
class TBOSetupClass : public TAppDataSetupClass
{
public:
    // The login of the database server when the file names none. A default only: the file's
    // DBUser and DBPassword always win, and neither is ever logged or shown.
    static const QString DefaultDBUser;
    static const QString DefaultDBPassword;

    static const QString LiveDatabaseName;      // "DATARETAIL"
    static const QString TrainingDatabaseName;  // "DATARETAILTRAIN"

    TBOSetupClass();

    // Every key of SetupMUBO.ini: section, key, field and default.
    static const SettingsTable<TBOSetupClass> &Table();

    void SetDefaults();
    // DataPath and IniFileName under the common app-data folder; creates DataPath when
    // missing. Returns whether DataPath exists.
    bool Prepare() override;
    // Reads SetupMUBO.ini; false when the file is missing or cannot be used (LoadProblem then
    // says why). DBName is always set from the training switch afterwards.
    bool Load();
    QString LoadProblem;  // "Settings file <path> is a FIFO, not a file", ...; empty otherwise
    // Set when the file holds the database password and other accounts may read it; the
    // program starts, and tells the user.
    QString SecretWarning;
    void SetDatabaseName();
    // Writes back the keys the launcher owns (not DBUser and DBPassword) and keeps every other
    // line of the file; false on the first write that fails.
    bool Save();

    QString GetDataPath() const { return DataPath; }
    // DBSharePath followed directly by "Images/": the product pictures and Logo.jpg.
    QString GetImagesPath() const;

    QString DataPath;
    QString IniFileName;
    QString DBHost;
    QString DBSharePath;
    QString DBName;
    bool DBUseInternet = false;
    int LOBranchID = 0;
    bool LOUseImages = false;
    bool LOUseTrain = false;
    bool LOUseBSPrice = true;
    bool PFMakeTickets = true;
    bool PFPriceCalc = true;
    bool OrdBGMakeLabels = true;
    QString DBUser;
    QString DBPassword;
};
