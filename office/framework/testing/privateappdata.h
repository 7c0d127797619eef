#pragma once

#include "testsupport/programdata.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// Gives one test its own common application-data folder (PROGRAMDATA), so tests that run at the
// same time never share SetupMUBO.ini, user.txt or the logs; the earlier folder comes back at
// the end.
class PrivateAppData
{
public:
    // The back-office data folder, with a trailing "/".
    QString dataFolder() const { return m_folder.officeFolder(); }

    // Writes SetupMUBO.ini (making the data folder).
    void writeSettings(const QByteArray &text) const { writeFile(QStringLiteral("SetupMUBO.ini"), text); }

    // Owner-only, whatever the umask, as the back office makes the files of its data folder:
    // a user.txt others may write is refused.
    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QDir().mkpath(dataFolder());
        QFile file(dataFolder() + name);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(bytes);
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }

private:
    ScopedProgramData m_folder;
};
