#include "platform/files/picturefile.h"

#include "platform/files/regularfile.h"
#include "platform/files/replacingwriter.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

QByteArray PictureFile::readBytes(const QString &path, QString *error)
{
    const RegularFile::Result file = RegularFile::read(path, Limit);
    if (!file.ok() && error)
        *error = file.reason;
    return file.data;
}

QImage PictureFile::read(const QString &path, QString *error, const char *format)
{
    return decode(path, format, QSize(), error);
}

QImage PictureFile::readScaled(const QString &path, const QSize &size, QString *error)
{
    return decode(path, nullptr, size, error);
}

QImage PictureFile::decode(const QString &path, const char *format, const QSize &size, QString *error)
{
    const RegularFile::Result file = RegularFile::read(path, Limit);
    if (!file.ok()) {
        if (error)
            *error = file.reason;
        return QImage();
    }
    QBuffer bytes;
    bytes.setData(file.data);
    bytes.open(QIODevice::ReadOnly);
    QImageReader reader(&bytes, format);
    if (format)
        reader.setDecideFormatFromContent(false);
    if (size.isValid())
        reader.setScaledSize(size);
    const QImage picture = reader.read();
    if (picture.isNull() && error)
        *error = path + QStringLiteral(": ") + reader.errorString();
    return picture;
}

bool PictureFile::replace(const QString &path, const QByteArray &bytes, QString *error)
{
    QString why;
    if (ReplacingWriter().write(path, bytes, &why))
        return true;
    *error = QStringLiteral("Cannot write %1").arg(why);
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
