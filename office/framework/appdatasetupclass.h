#pragma once

#include <QString>

// Finds the machine's common application-data folder, under which the settings of the
// system's programs live.
class TAppDataSetupClass
{
public:
    enum class SpecialFolder { CommonAppData };

    TAppDataSetupClass() = default;
    virtual ~TAppDataSetupClass() = default;

    // AppDataPath = the common application-data folder with a trailing "/"; whether it exists.
    virtual bool Prepare();

    // The path of a special folder; empty when the system cannot give it.
    static QString GetSpecialFolder(SpecialFolder folder);
    QString GetAppDataPath() const { return AppDataPath; }

    QString AppDataPath;
};
