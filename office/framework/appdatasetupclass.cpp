#include "office/framework/appdatasetupclass.h"

#include "platform/files/paths.h"

#include <QFileInfo>

bool TAppDataSetupClass::Prepare()
{
    AppDataPath = GetSpecialFolder(SpecialFolder::CommonAppData);
    if (!AppDataPath.endsWith(u'/'))
        AppDataPath += u'/';
    return QFileInfo(AppDataPath).isDir();
}

QString TAppDataSetupClass::GetSpecialFolder(SpecialFolder folder)
{
    switch (folder) {
    case SpecialFolder::CommonAppData:
        return Paths::commonAppDataFolder();
    }
    return QString();
}
