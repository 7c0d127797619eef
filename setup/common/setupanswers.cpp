#include "setup/common/setupanswers.h"

#include "platform/files/fileaccess.h"
#include "platform/files/inifile.h"
#include "platform/files/paths.h"

namespace {

bool argumentIs(const QStringList &arguments, int index, const QString &value)
{
    return arguments.size() > index && arguments.at(index).trimmed().toLower() == value;
}

} // namespace

bool SetupAnswers::isLoad(const QStringList &arguments)
{
    return argumentIs(arguments, 0, QStringLiteral("-load"));
}

bool SetupAnswers::isSilent(const QStringList &arguments)
{
    return argumentIs(arguments, 1, QStringLiteral("-silent"));
}

bool SetupAnswers::readLocal(const QString &programFolder, LocalSetupRequest &request)
{
    const IniFile ini(Paths::join(programFolder, localFileName));
    if (!ini.exists())
        return false;
    request.liveFolder = ini.readString(QStringLiteral("database"), QStringLiteral("dataretail"), QString());
    request.trainingFolder = ini.readString(QStringLiteral("database"), QStringLiteral("datatrain"), QString());
    request.sqlFile = ini.readString(QStringLiteral("sql"), QStringLiteral("file"), QString());
    return true;
}

bool SetupAnswers::readServer(const QString &programFolder, ServerSetupRequest &request, QString &refusal)
{
    const QString fileName = Paths::join(programFolder, serverFileName);
    const IniFile ini(fileName);
    if (!ini.exists())
        return false;
    const QString section = QStringLiteral("server");
    const QString readable = ini.valueExists(section, QStringLiteral("password"))
                                 ? FileAccess::readableSecret(fileName, QStringLiteral("server password"))
                                 : QString();
    if (!readable.isEmpty()) {
        refusal = readable + QStringLiteral(", then run the setup again.");
        return false;
    }
    request.server = ini.readString(section, QStringLiteral("host"), request.server);
    request.user = ini.readString(section, QStringLiteral("user"), request.user);
    request.password = ini.readString(section, QStringLiteral("password"), request.password);
    request.sqlFile = ini.readString(QStringLiteral("sql"), QStringLiteral("file"), QString());
    return true;
}

QString SetupAnswers::missingFileText(const QString &programFolder, const QString &fileName)
{
    return QStringLiteral("The answer file %1 was not found; nothing was set up.").arg(Paths::join(programFolder, fileName));
}

QString SetupAnswers::noLiveFolderText(const QString &programFolder)
{
    return QStringLiteral("The answer file %1 names no live database folder ([database] dataretail); nothing was set up.")
        .arg(Paths::join(programFolder, localFileName));
}
