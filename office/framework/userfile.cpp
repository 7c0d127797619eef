#include "office/framework/userfile.h"

#include "platform/files/paths.h"
#include "platform/files/privatefile.h"

#include <QFile>
#include <QFileInfo>

UserFile::UserFile(const QString &dataPath)
    : m_fileName(Paths::join(dataPath, QStringLiteral("user.txt")))
{
}

bool UserFile::write(const QString &userName, const QString &staffId, QString *errorText)
{
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Removed first so that the new file is made with owner-only rights from its first byte,
    // whatever rights an earlier file had.
    QFile::remove(m_fileName);
    QFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly)) {
        *errorText = QStringLiteral("Cannot create file \"%1\". %2").arg(m_fileName, file.errorString());
        return false;
    }
    const QByteArray text = (userName + QStringLiteral("\r\n") + staffId + QStringLiteral("\r\n")).toLatin1();
    if (file.write(text) != text.size() || !file.flush()) {
        *errorText = QStringLiteral("Cannot write file \"%1\". %2").arg(m_fileName, file.errorString());
        file.close();
        QFile::remove(m_fileName);
        return false;
    }
    return true;
}

bool UserFile::read(Contents *contents, QString *errorText) const
{
    *contents = Contents();
    // Bounded, never through a link or a FIFO, and only a file of this user that no one else
    // may write: the file decides who the program runs as.
    const RegularFile::Result file = PrivateFile::read(m_fileName, MaxSize);
    if (!file.ok()) {
        contents->refused = file.status != RegularFile::Status::Missing;
        *errorText = contents->refused ? QStringLiteral("The sign-on file \"%1\" is not trusted: %2.").arg(m_fileName, file.why)
                                       : QStringLiteral("Cannot open file \"%1\". %2").arg(m_fileName, file.why);
        return false;
    }
    QString text = QString::fromLatin1(file.data);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    if (text.endsWith(u'\n'))
        lines.removeLast();  // the end of the last line, not an empty line of its own
    if (!lines.isEmpty()) {
        contents->userName = lines.at(0);
        contents->lines = 1;
    }
    if (lines.size() >= 2) {
        contents->staffId = lines.at(1);
        contents->lines = 2;
    }
    if (contents->lines < 2) {
        *errorText = QStringLiteral("Read beyond end of file \"%1\"").arg(m_fileName);
        return false;
    }
    return true;
}

bool UserFile::present() const
{
    const QFileInfo entry(m_fileName);
    return entry.exists() || entry.isSymLink();
}

void UserFile::remove() const
{
    QFile::remove(m_fileName);
}
