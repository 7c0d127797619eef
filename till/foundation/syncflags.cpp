#include "till/foundation/syncflags.h"

#include "platform/files/paths.h"
#include "platform/files/replacingwriter.h"

#include <QFile>

const QString SyncFlags::IdleFileName = QStringLiteral("receipt.txt");
const QString SyncFlags::ExitFileName = QStringLiteral("xExitTradepump.txt");

SyncFlags::SyncFlags(const QString &workFolder)
    : m_workFolder(workFolder)
{
}

QString SyncFlags::idleFile() const
{
    return Paths::join(m_workFolder, IdleFileName);
}

QString SyncFlags::exitFile() const
{
    return Paths::join(m_workFolder, ExitFileName);
}

bool SyncFlags::SetIdle(bool idle, QString *error)
{
    if (!idle) {
        QFile file(idleFile());
        if (!file.exists() || file.remove())
            return true;
        if (error)
            *error = file.errorString();
        return false;
    }
    // Written whole under another name and then renamed, so Tradepump never meets half a file.
    return ReplacingWriter().write(idleFile(), "syncok\r\n", error);
}

bool SyncFlags::WriteExitFlag()
{
    QFile file(exitFile());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool SyncFlags::IsIdle() const
{
    return QFile::exists(idleFile());
}

bool SyncFlags::ExitFlagExists() const
{
    return QFile::exists(exitFile());
}

void SyncFlags::RemoveExitFlag()
{
    QFile::remove(exitFile());
}
