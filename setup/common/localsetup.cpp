#include "setup/common/localsetup.h"

#include "platform/db/dbconnectionsettings.h"
#include "setup/common/databasesetup.h"
#include "setup/common/dmdb.h"

#include <QPair>

SetupOutcome LocalSetup::run(LocalSetupRequest &request)
{
    SetupOutcome outcome;
    if (request.liveFolder.isEmpty()) {
        outcome.warn(QStringLiteral("Please select a live database directory."));
        return outcome;
    }
    if (request.temporaryFolder.isEmpty()) {
        outcome.warn(QStringLiteral("Please select a temporary directory."));
        return outcome;
    }
    if (request.sqlFile.isEmpty()) {
        outcome.warn(QStringLiteral("Please select a SQL file."));
        return outcome;
    }
    request.liveFolder = SetupOutcome::withTrailingSlash(request.liveFolder);
    request.temporaryFolder = SetupOutcome::withTrailingSlash(request.temporaryFolder);

    // The connection test.
    const bool connected = m_dm.SrcConnect(request.temporaryFolder);
    m_dm.SrcDisconnect();
    if (!connected) {
        outcome.fail(m_dm.LastError);
        return outcome;
    }

    QList<QPair<QString, QString>> databases = {
        {QStringLiteral("Live database %1").arg(request.liveFolder), request.liveFolder}};
    if (!request.trainingFolder.isEmpty())
        databases.append({QStringLiteral("Training database %1").arg(request.trainingFolder), request.trainingFolder});

    QStringList problems;
    QString schemaProblem;
    const std::optional<SchemaLoader> schema = DatabaseSetup::loadSchema(request.sqlFile, schemaProblem);
    if (!schema) {
        for (const auto &[label, folder] : databases)
            problems.append(label + QStringLiteral(": ") + schemaProblem);
    } else if (!m_dm.SrcConnect(request.temporaryFolder)) {
        problems.append(m_dm.LastError);
    } else {
        for (const auto &[label, folder] : databases)
            problems += DatabaseSetup::setUp(m_dm, label, DbConnectionSettings::embedded(folder), *schema);
    }
    m_dm.SrcDisconnect();

    if (!problems.isEmpty())
        outcome.fail(problems.join(u'\n'));
    outcome.setComplete(problems.isEmpty());
    return outcome;
}
