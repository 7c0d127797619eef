#include "setup/common/serversetup.h"

#include "platform/db/dbcatalog.h"
#include "platform/db/dbconnectionsettings.h"
#include "platform/db/dberror.h"
#include "platform/db/dbquery.h"
#include "setup/common/databasesetup.h"
#include "setup/common/dmdb.h"

namespace {

DbConnectionSettings serverDatabase(const ServerSetupRequest &request, const QString &name)
{
    return DbConnectionSettings::fromSettings(request.server.trimmed(), name, request.user, request.password);
}

QString label(const QString &name)
{
    return QStringLiteral("Database %1").arg(name);
}

} // namespace

SetupOutcome ServerSetup::run(const ServerSetupRequest &request)
{
    SetupOutcome outcome;
    if (request.server.trimmed().isEmpty()) {
        outcome.warn(QStringLiteral("Please enter the database server."));
        return outcome;
    }
    if (request.user.trimmed().isEmpty()) {
        outcome.warn(QStringLiteral("Please enter the database user."));
        return outcome;
    }
    const DbConnectionSettings maintenance = serverDatabase(request, request.maintenanceDatabase);
    if (maintenance.isEmbedded()) {
        outcome.warn(QStringLiteral("The database server is a host name or address, followed by \":port\" "
                                    "when the port is not %1.")
                         .arg(DbConnectionSettings::defaultPort));
        return outcome;
    }

    // Make or check the databases on the maintenance connection.
    if (!m_dm.SrcConnect(maintenance)) {
        outcome.fail(m_dm.LastError);
        m_dm.SrcDisconnect();
        return outcome;
    }
    const QStringList names = {request.liveDatabase, request.trainingDatabase};
    QStringList problems;
    for (const QString &name : names) {
        const QString problem = prepareDatabase(name);
        if (!problem.isEmpty())
            problems.append(label(name) + QStringLiteral(": ") + problem);
    }
    m_dm.SrcDisconnect();
    if (!problems.isEmpty()) {
        outcome.fail(problems.join(u'\n'));
        return outcome;
    }

    QString schemaProblem;
    const std::optional<SchemaLoader> schema = DatabaseSetup::loadSchema(request.sqlFile, schemaProblem);
    for (const QString &name : names) {
        if (!schema)
            problems.append(label(name) + QStringLiteral(": ") + schemaProblem);
        else
            problems += DatabaseSetup::setUp(m_dm, label(name), serverDatabase(request, name), *schema);
    }
    if (!problems.isEmpty())
        outcome.fail(problems.join(u'\n'));
    outcome.setComplete(problems.isEmpty());
    return outcome;
}

QString ServerSetup::prepareDatabase(const QString &name)
{
    // The names are the program's own, never input; still only a plain name goes into the text.
    if (!DbCatalog::isIdentifier(name))
        return QStringLiteral("not a valid database name");
    try {
        DbQuery existing(m_dm.DBSessionSRC,
                         QStringLiteral("SELECT datname AS NAME, datcollate AS COLLATE_NAME,"
                                        " pg_encoding_to_char(encoding) AS ENCODING_NAME FROM pg_database"
                                        " WHERE lower(datname) = lower(:NAME) ORDER BY datname"));
        existing.bindValue(QStringLiteral(":NAME"), name);
        existing.open();
        QString otherCase;
        for (; !existing.eof(); existing.next()) {
            const QString found = existing.text(QStringLiteral("NAME"));
            if (found != name) {
                otherCase = found;
                continue;
            }
            // The programs store text in UTF-8; SQL_ASCII would keep any bytes and sort them as C
            // does, so the collation alone does not tell.
            const QString encoding = existing.text(QStringLiteral("ENCODING_NAME"));
            if (encoding != QLatin1String("UTF8"))
                return QStringLiteral("its encoding is %1, not UTF8; it was not used").arg(encoding);
            const QString collation = existing.text(QStringLiteral("COLLATE_NAME"));
            if (collation != QLatin1String("C"))
                return QStringLiteral("its collation is %1, not C; it was not used").arg(collation);
            return QString();
        }
        if (!otherCase.isEmpty())
            return QStringLiteral("the server has a database \"%1\" whose name differs only in letter case; "
                                  "it was not used")
                .arg(otherCase);
        m_dm.DBSessionSRC.execute(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8'"
                                                 " LC_COLLATE 'C' LC_CTYPE 'C'")
                                      .arg(name));
        return QString();
    } catch (const DbError &error) {
        return error.message();
    }
}
