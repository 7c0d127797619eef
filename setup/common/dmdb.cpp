#include "setup/common/dmdb.h"

#include "platform/db/dberror.h"
#include "platform/files/paths.h"
#include "setup/common/setupoutcome.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace Setup {

TDMDB::TDMDB() : m_programFolder(SetupOutcome::withTrailingSlash(Paths::programsFolder())) {}

void TDMDB::SetProgramFolder(const QString &folder)
{
    m_programFolder = SetupOutcome::withTrailingSlash(folder);
}

TDMDB::~TDMDB()
{
    SrcDisconnect();
}

bool TDMDB::SrcConnect(const QString &temporaryFolder)
{
    SrcDisconnect();
    try {
        const QString folder = Paths::fromSettings(temporaryFolder);
        if (!Paths::ensureFolder(folder))
            throw DbError(DbError::Kind::Other, QStringLiteral("Cannot create the temporary folder %1").arg(folder));
        QTemporaryFile probe(Paths::join(folder, QStringLiteral("dbsetup-XXXXXX.tmp")));
        if (!probe.open())
            throw DbError(DbError::Kind::Other,
                          QStringLiteral("Cannot write in the temporary folder %1: %2").arg(folder, probe.errorString()));
        return true;
    } catch (const std::exception &exception) {
        SetLastError(exception, QStringLiteral("TDMDB::SrcConnect"));
        return false;
    }
}

bool TDMDB::SrcConnect(const DbConnectionSettings &maintenanceDatabase)
{
    SrcDisconnect();
    try {
        DBSessionSRC.connect(maintenanceDatabase);
        return true;
    } catch (const std::exception &exception) {
        SetLastError(exception, QStringLiteral("TDMDB::SrcConnect"));
        return false;
    }
}

void TDMDB::SrcDisconnect()
{
    FreeDatabase();
    DBSessionSRC.disconnect();
}

bool TDMDB::GetDatabase(const DbConnectionSettings &database)
{
    FreeDatabase();
    try {
        if (database.isEmbedded()) {
            const QString folder = Paths::fromSettings(database.embeddedFolder);
            if (!QFileInfo(folder).isDir())
                throw DbError(DbError::Kind::Other, QStringLiteral("The database folder does not exist: %1").arg(folder));
            DbSession::createEmbeddedDatabase(folder);
        }
        DBDatabaseSRC.connect(database);
        return true;
    } catch (const std::exception &exception) {
        SetLastError(exception, QStringLiteral("TDMDB::GetDatabase"));
        return false;
    }
}

void TDMDB::FreeDatabase()
{
    DBDatabaseSRC.disconnect();
}

bool TDMDB::RunSQL(const SchemaLoader &schema, SchemaSetupReport &report)
{
    try {
        report = SchemaSetup::apply(DBDatabaseSRC, schema);
        return true;
    } catch (const std::exception &exception) {
        SetLastError(exception, QStringLiteral("TDMDB::mQuery"));
        return false;
    }
}

QString TDMDB::GetTempFolder()
{
    const QString folder = SetupOutcome::withTrailingSlash(Paths::join(QDir::tempPath(), QStringLiteral("dbsetup")));
    QDir().mkdir(folder);
    return folder;
}

void TDMDB::SetLastError(const std::exception &exception, const QString &label)
{
    const auto *error = dynamic_cast<const DbError *>(&exception);
    LastError = label + QStringLiteral(": ") + (error ? error->message() : QString::fromLocal8Bit(exception.what()));
}

} // namespace Setup
