#include "office/framework/productpictures.h"

#include "platform/files/folderindex.h"
#include "platform/files/paths.h"
#include "platform/files/picturefile.h"
#include "platform/files/replacingwriter.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QBuffer>

ProductPictures::ProductPictures(const QString &imagesFolder) : m_folder(imagesFolder) {}

bool ProductPictures::isBareFileName(const QString &name)
{
    // A drive-relative name ("C:x.jpg") is not bare either.
    return FolderIndex::isPlainName(name) && !name.contains(QLatin1Char(':'));
}

QString ProductPictures::pathOf(const QString &name) const
{
    if (!isBareFileName(name))
        return QString();
    return Paths::findCaseInsensitive(m_folder, name);
}

QImage ProductPictures::read(const QString &name) const
{
    const QString path = pathOf(name);
    return path.isEmpty() ? QImage() : PictureFile::read(path);
}

bool ProductPictures::showIn(QLabel *image, const QString &plu) const
{
    const QImage picture = pictureOf(plu);
    if (!picture.isNull())
        image->setPixmap(QPixmap::fromImage(picture));
    image->setVisible(!picture.isNull());
    return !picture.isNull();
}

QImage ProductPictures::readChosen(const QString &path, QString *error)
{
    QString why;
    const QImage picture = PictureFile::read(path, &why);
    if (picture.isNull())
        *error = QStringLiteral("The picture \"%1\" cannot be loaded: %2").arg(path, why.mid(path.size() + 2));
    return picture;
}

bool ProductPictures::write(const QString &plu, const QImage &picture, QString *error) const
{
    const QString path = Paths::join(m_folder, fileNameFor(plu));
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QString why = path + QStringLiteral(": not a picture that can be saved as JPEG");
    if (picture.save(&bytes, "JPG") && ReplacingWriter().write(path, bytes.data(), &why))
        return true;
    *error = QStringLiteral("The picture \"%1\" cannot be written: %2").arg(path, why.mid(path.size() + 2));
    return false;
}

bool ProductPictures::remove(const QString &name, QString *error) const
{
    if (name.isEmpty())
        return true;
    if (!isBareFileName(name)) {
        *error = QStringLiteral("The picture name \"%1\" is not a file of the images folder: nothing was deleted.").arg(name);
        return false;
    }
    const QString path = pathOf(name);
    if (path.isEmpty())
        return true;
    QFile file(path);
    if (file.remove())
        return true;
    *error = QStringLiteral("The picture \"%1\" cannot be deleted: %2").arg(path, file.errorString());
    return false;
}
