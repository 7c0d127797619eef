#pragma once

#include <QString>

// Where a session connects: an embedded database (a folder holding "database.sqlite") or a
// PostgreSQL server. Built by the programs from their settings values DBHost, DBName, DBUser and
// DBPassword.
struct DbConnectionSettings
{
    static constexpr int defaultPort = 5432;

    QString embeddedFolder;  // set: an embedded database in this folder; the rest is unused
    QString host;
    int port = defaultPort;  // 0 when DBHost named a port that is no number
    QString databaseName;
    QString userName;
    QString password;

    bool isEmbedded() const { return !embeddedFolder.isEmpty(); }

    static DbConnectionSettings embedded(const QString &folder);
    static DbConnectionSettings server(const QString &host, int port, const QString &databaseName,
                                       const QString &userName, const QString &password);

    // DBHost is "host" or "host:port" of the PostgreSQL server; an absolute folder path instead
    // names the folder that holds the embedded database DBName (<DBHost>/<DBName>/).
    static DbConnectionSettings fromSettings(const QString &dbHost, const QString &dbName,
                                             const QString &dbUser, const QString &dbPassword);

    // For messages and logs: where, never who. Holds neither the user nor the password.
    QString description() const;
    // text with the user name and the password of these settings blanked out, for a server's
    // own error texts ("... for user \"<user>\"").
    QString withoutLogin(const QString &text) const;
};
