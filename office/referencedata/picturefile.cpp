#include "office/referencedata/picturefile.h"

#include <QFile>
#include <QSaveFile>

bool PictureFile::replace(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
    return false;
}

bool PictureFile::remove(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.exists() || file.remove())
        return true;
    *error = QStringLiteral("Cannot delete \"%1\": %2").arg(path, file.errorString());
    return false;
}
