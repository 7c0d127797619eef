/*
 * Turns the four settings values into the place a session connects to, and words that place for
 * messages. fromSettings picks the kind of database and hands its parts to embedded or server,
 * which leave the other kind's fields at their defaults. Nothing here connects or reports bad
 * input: an unusable port is carried on as 0.
 */
#include "platform/db/dbconnectionsettings.h"

#include "platform/files/paths.h"

#include <QRegularExpression>

DbConnectionSettings DbConnectionSettings::embedded(const QString &folder)
{
    DbConnectionSettings settings;
    settings.embeddedFolder = Paths::fromSettings(folder);
    return settings;
}

DbConnectionSettings DbConnectionSettings::server(const QString &host, int port,
                                                  const QString &databaseName,
                                                  const QString &userName, const QString &password)
{
    DbConnectionSettings settings;
    settings.host = host;
    settings.port = port;
    settings.databaseName = databaseName;
    settings.userName = userName;
    settings.password = password;
    return settings;
}

DbConnectionSettings DbConnectionSettings::fromSettings(const QString &dbHost, const QString &dbName,
                                                        const QString &dbUser,
                                                        const QString &dbPassword)
{
    const QString host = dbHost.trimmed();
    // QDir::isAbsolutePath would also take ":..." (a Qt resource) and so an IPv6 address.
    if (Paths::fromSettings(host).startsWith(u'/'))
        return embedded(Paths::join(host, dbName.trimmed()));

    QString hostName = host;
    int port = defaultPort;
    // "::1" has its first colon at 0 and its last at 1, so it stays whole and keeps the default
    // port.
    const int colon = host.lastIndexOf(u':');
    // One colon separates a port; more colons are an IPv6 address without a port.
    if (colon >= 0 && host.indexOf(u':') == colon) {
        hostName = host.left(colon);
        bool ok = false;
        port = host.mid(colon + 1).toInt(&ok);
        // "backoffice:", "backoffice:port" and "backoffice:70000" all end here, with the host name
        // still cut off before the colon.
        if (!ok || port <= 0 || port > 65535)
            port = 0;
    }
    // The login is passed on untrimmed, since a blank may belong to a password.
    return server(hostName, port, dbName.trimmed(), dbUser, dbPassword);
}

QString DbConnectionSettings::description() const
{
    if (isEmbedded())
        return QStringLiteral("embedded database %1").arg(embeddedFolder);
    return QStringLiteral("database %1 on %2:%3")
        .arg(databaseName, host.isEmpty() ? QStringLiteral("localhost") : host)
        .arg(port);
}

QString DbConnectionSettings::withoutLogin(const QString &text) const
{
    const QString hidden = QStringLiteral("********");
    QString result = text;
    // The password goes first: with user "data" and password "data-77", blanking the user first
    // would leave "-77" readable. An empty search text would match between all characters, hence
    // the check.
    if (!password.isEmpty())
        result.replace(password, hidden);
    if (!userName.isEmpty()) {
        // As a word only, so a user "data" leaves "database" alone.
        const QRegularExpression user(QStringLiteral("(?<![A-Za-z0-9_])") + QRegularExpression::escape(userName)
                                      + QStringLiteral("(?![A-Za-z0-9_])"));
        result.replace(user, hidden);
    }
    return result;
}
