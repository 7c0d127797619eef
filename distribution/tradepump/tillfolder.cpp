#include "distribution/tradepump/tillfolder.h"

#include "platform/files/codepage1252.h"
#include "platform/db/dbsession.h"
#include "platform/db/schemaloader.h"
#include "platform/files/inifile.h"
#include "till/foundation/syncflags.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

TillFolder::TillFolder() : m_programData(m_dir.filePath(QStringLiteral("programdata")))
{
    QDir().mkpath(root());
}

TillFolder::~TillFolder() = default;

QString TillFolder::root() const
{
    return m_programData.tillRoot();
}

QString TillFolder::path(const QString &name) const
{
    return root() + name;
}

QString TillFolder::scratch(const QString &name) const
{
    return m_dir.filePath(name);
}

void TillFolder::setSetting(const QString &section, const QString &key, const QString &value)
{
    IniFile(path(QStringLiteral("SetupPOS.ini"))).writeString(section, key, value);
}

void TillFolder::createTillDatabase()
{
    DbSession::createEmbeddedDatabase(path(QStringLiteral("DATARETAIL")));
    DbSession session;
    session.connect(tillDatabase());
    SchemaLoader(SchemaLoader::findSchemaFile()).createTables(session);
}

DbConnectionSettings TillFolder::tillDatabase() const
{
    return DbConnectionSettings::embedded(path(QStringLiteral("DATARETAIL")));
}

DbConnectionSettings TillFolder::createEmbeddedBackOffice(const QString &folder)
{
    const QString database = QDir(folder).filePath(QStringLiteral("DATARETAIL"));
    DbSession::createEmbeddedDatabase(database);
    DbSession session;
    session.connect(DbConnectionSettings::embedded(database));
    SchemaLoader(SchemaLoader::findSchemaFile()).createTables(session);
    return DbConnectionSettings::embedded(database);
}

void TillFolder::prepareTill(int branch, int pos)
{
    setSetting(QStringLiteral("Till"), QStringLiteral("TillBranchID"), QString::number(branch));
    if (pos != NoTillNumber)
        setSetting(QStringLiteral("Till"), QStringLiteral("TillPOSID"), QString::number(pos));
    createTillDatabase();
    setIdle(true);
    QDir().mkpath(path(QStringLiteral("logs/tradepump")));
}

void TillFolder::setIdle(bool idle)
{
    SyncFlags(root()).SetIdle(idle);
}

void TillFolder::createExitFlag()
{
    SyncFlags(root()).WriteExitFlag();
}

bool TillFolder::exitFlagExists() const
{
    return SyncFlags(root()).ExitFlagExists();
}

QStringList TillFolder::logFiles() const
{
    const QDir folder(path(QStringLiteral("logs/tradepump")));
    QStringList files;
    for (const QString &name : folder.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name))
        files.append(folder.filePath(name));
    return files;
}

QStringList TillFolder::logEntries() const
{
    static const QRegularExpression stamped(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} - (.*)$"));
    QStringList entries;
    for (const QString &fileName : logFiles()) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = CodePage1252::decodeFile(file.readAll());
        for (const QString &line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch match = stamped.match(line);
            entries.append(match.hasMatch() ? match.captured(1) : QStringLiteral("UNSTAMPED: ") + line);
        }
    }
    return entries;
}
